#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"

#include <nlohmann/json.hpp>
#include <unicode/calendar.h>

#include "Kettlemoor/Assistant/Intents/MacTopic.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"

namespace kettlemoor {

void to_json(nlohmann::json& json, const ChatTurn& turn) { json = {{"user", turn.user}, {"reply", turn.reply}}; }

void from_json(const nlohmann::json& json, ChatTurn& turn) {
    turn.user = json.at("user").get<std::string>();
    turn.reply = json.at("reply").get<std::string>();
}

std::optional<std::string> ChatRequest::previous() const {
    if (history.empty()) return std::nullopt;
    return history.back().user;
}

AssistantIntent ChatRequest::resolvedIntent() const {
    if (intent) return *intent;
    const auto before = previous();
    return assistantintent::route(question, !history.empty(),
                                  before ? std::optional<std::string_view>(*before) : std::nullopt);
}

InboxQuery ChatRequest::inboxQuery() const {
    auto before = previous();
    if (before && assistantintent::route(*before, false, std::nullopt) != AssistantIntent::inbox) before.reset();
    return InboxQuery::parse(question, before, now, *driftcalendar::current());
}

std::string ChatRequest::macQuestion() const {
    if (!mactopic::asked(question).empty()) return question;
    if (mactopic::mentions(question)) return "내 맥 " + question;
    if (const auto before = previous()) return *before + " " + question;
    return question;
}

std::pair<std::vector<std::string>, std::vector<std::string>> ChatRequest::focused() const {
    if (resolvedIntent() != AssistantIntent::mac) return {};
    return mactopic::focus(facts, hints, mactopic::asked(macQuestion()));
}

}  // namespace kettlemoor
