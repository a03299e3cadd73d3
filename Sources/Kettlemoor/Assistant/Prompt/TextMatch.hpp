#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

// The text forms and tests every keyword rule of the assistant uses: lower case, the form without
// white space, plain containment, and ICU regular expressions over UTF-8 text.
namespace kettlemoor::textmatch {

using Words = std::vector<std::string_view>;

std::string lower(std::string_view text);
// Every Unicode white-space character removed.
std::string compact(std::string_view text);
bool contains(std::string_view text, std::string_view part);
bool containsAny(std::string_view text, const Words& words);
// Whether an English word stands in text as a whole word or its plural: no Latin letter or
// digit right before it, none right after it or after its "s". Other scripts count as breaks,
// so a Korean particle may follow.
bool containsWord(std::string_view text, std::string_view word);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
bool endsWithAny(std::string_view text, const Words& suffixes);
std::string replacingAll(std::string text, std::string_view from, std::string_view to);
// Spaces and tabs removed at both ends (line breaks stay).
std::string trimmedBlanks(std::string_view text);
std::size_t characters(std::string_view text);
bool isHangulSyllable(char32_t c);

struct Match {
    std::size_t begin = 0;  // byte offsets into the searched text
    std::size_t end = 0;
    std::vector<std::optional<std::string>> groups;  // group 0 is the whole match
};

// A compiled ICU regular expression. A search that runs into ICU's step limit counts as no
// match, so hostile input cannot stall the caller.
class Pattern {
public:
    explicit Pattern(std::string_view regex);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    bool found(std::string_view text) const;
    std::optional<Match> first(std::string_view text) const;
    std::vector<Match> all(std::string_view text) const;
    // ICU replacement syntax: $1 is the first group.
    std::string replacingAll(std::string_view text, std::string_view replacement) const;

private:
    std::vector<Match> search(std::string_view text, std::size_t limit) const;
    std::unique_ptr<icu::RegexPattern> pattern_;
};

}  // namespace kettlemoor::textmatch
