#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantIntent.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxReport.hpp"
#include "Kettlemoor/Assistant/Prompt/WorkSchedule.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherNow.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// One remembered exchange of the conversation; JSON {"user", "reply"}, both required.
struct ChatTurn {
    std::string user;
    std::string reply;
    friend bool operator==(const ChatTurn&, const ChatTurn&) = default;
};

void to_json(nlohmann::json& json, const ChatTurn& turn);
void from_json(const nlohmann::json& json, ChatTurn& turn);

// The one value every chat engine receives, and the clean-up afterwards.
struct ChatRequest {
    tessel::Persona persona;
    std::string summary;             // folded earlier questions, joined by " / "
    std::vector<ChatTurn> history;   // oldest first
    std::vector<std::string> facts;  // live fact lines about the machine
    std::vector<std::string> hints;  // how to read them
    std::vector<std::string> personal;  // today's events; to-dos begin with "할 일:"
    std::string question;
    tessel::Language language = appLanguage();  // the user's, so the answer's
    int maxCharacters = 0;
    bool strong = false;
    std::optional<AssistantIntent> intent;  // none: the question is routed
    std::optional<InboxReport> inbox;       // the inbox material, when the caller has it
    bool calendarLinked = false;
    bool remindersLinked = false;
    std::optional<WorkSchedule> workHours;
    std::optional<WeatherNow> weather;  // fetched only for a weather question
    double now = 0;  // seconds since 1970

    friend bool operator==(const ChatRequest&, const ChatRequest&) = default;

    AssistantIntent resolvedIntent() const;
    // The question read as an inbox question, after the previous one when that was one too.
    InboxQuery inboxQuery() const;
    // The text in which machine topics are looked for.
    std::string macQuestion() const;
    // The facts and hints of the asked machine topics; both empty unless the intent is mac.
    std::pair<std::vector<std::string>, std::vector<std::string>> focused() const;

private:
    std::optional<std::string> previous() const;
};

}  // namespace kettlemoor
