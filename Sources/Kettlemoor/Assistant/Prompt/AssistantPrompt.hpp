#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Assistant/Intents/AssistantIntent.hpp"
#include "Kettlemoor/Services/Text/Undash.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {
struct ChatRequest;
}

namespace kettlemoor::AssistantPrompt {

// Text tidying.

using kettlemoor::undash;
// A model reply as one line of plain sentences: no markdown, list markers, short bracketed or
// starred stage directions, or emoji.
std::string plain(std::string_view text);
// Looping or repetitive output that must not be shown at all.
bool degenerate(std::string_view text);
// The form exact comparisons use: lower case, no white space, none of , . ? ! ~
std::string squeeze(std::string_view text);

// Prompt composition.

// The longest answer, in characters, of a normal and of a strong engine.
int maxAnswer();
int strongAnswer();
// What every prompt to a model says of the user's language, so that the model answers in it: a
// rule line for the instructions, and a block for the prompt.
std::string languageRule(tessel::Language language);
std::string languageBlock(tessel::Language language);
// The system instructions: who the character is and how it answers, in the user's language.
std::string instructions(const tessel::Persona& persona, bool strong, tessel::Language language);
// The material of one request in labelled blocks, ending with the user's language and question.
std::string compose(const ChatRequest& request);
// The moment in the interface's language: year, month, day, weekday, time of day.
std::string nowLine(double secondsSince1970);
std::vector<std::string> scheduleLines(const ChatRequest& request);
std::optional<std::string> examples(AssistantIntent intent, bool polite);

// Reply clean-up. An empty result means the reply is unusable.
std::string clean(std::string_view reply, const tessel::Persona& persona, int max, const ChatRequest* request);
std::vector<std::string> split(std::string_view text);
bool same(std::string_view a, std::string_view b);
std::vector<std::string> finished(const std::vector<std::string>& sentences, bool polite);
bool parrots(std::string_view sentence, std::string_view question);
bool echoes(std::string_view sentence, std::string_view question, bool more);
std::string clip(std::string_view text, int max);

}  // namespace kettlemoor::AssistantPrompt
