#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Services/Text/Particle.hpp"

// Korean speech levels: the rules that put a text into casual (banmal) or polite (haeyo) speech,
// word by word, and the choice of a particle by a word's final consonant.
namespace kettlemoor {

namespace Endings {
// rule(word, sentenceStart, next character or none) gives the rewritten word; words inside
// quotation marks are never passed to it.
using Rule = std::function<std::u32string(const std::u32string&, bool, std::optional<char32_t>)>;
std::string rewrite(std::string_view text, const Rule& rule);
}  // namespace Endings

namespace Banmal {
bool brightVowel(char32_t c);
char32_t addRieul(char32_t c);
std::u32string fixWord(const std::u32string& word, bool sentenceStart, std::optional<char32_t> next);
std::string fix(std::string_view text);
}  // namespace Banmal

namespace Jondaet {
std::optional<std::u32string> haeyo(const std::u32string& word);
std::u32string fixWord(const std::u32string& word, bool sentenceStart, std::optional<char32_t> next);
std::string fix(std::string_view text);
}  // namespace Jondaet

namespace AssistantPrompt {
// A terse state phrase ("메모리 넉넉함") as a spoken sentence in the persona's level.
std::string natural(std::string_view text, bool polite);
}  // namespace AssistantPrompt

}  // namespace kettlemoor
