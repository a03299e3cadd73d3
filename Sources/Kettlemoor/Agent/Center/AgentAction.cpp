/*
 * Gives the agent's acts their outside forms: fixed type names, keyed JSON, the lists of
 * recipients and texts that other code checks, and local dates. What an act holds is decided by
 * its variant: toJSON visits it with an Encoder that carries the chosen date writer, while the
 * list methods probe it for the cases they know. The text lists build on each other, scannedTexts
 * starting from outboundTexts, which takes a mail's names from recipients. Names are looked up by
 * enumerator number, so the tables here and the enumerations in the header must keep the same
 * order.
 */
#include "Kettlemoor/Agent/Center/AgentAction.hpp"

#include <ctime>

#include <fmt/format.h>

#include "Kettlemoor/Agent/Cards/ActionJSON.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

// Indexed by the number of the AgentActionType, so a new type needs its name at the same position.
// For example mailSend is number 3 and reads "mail_send".
constexpr std::string_view rawNames[] = {
    "event_add",     "reminder_add", "reminder_done", "mail_send",   "mail_reply",
    "message_prepare", "kakao_prepare", "shop_search", "flight_search", "goal_create",
    "memory_add",    "undo",         "message_send",  "web_step",
};

std::string_view rawValue(Provenance provenance) {
    switch (provenance) {
        case Provenance::ownerWords: return "ownerWords";
        case Provenance::contact: return "contact";
        case Provenance::pointedMail: return "pointedMail";
        case Provenance::ownerProfile: return "ownerProfile";
        case Provenance::untrusted: return "untrusted";
    }
    // Reached only by a number that is no enumerator; the switch has no default, so compilers can
    // warn when a new provenance lacks a name.
    return "";
}

template <class T>
void putOptional(json& object, const char* key, const std::optional<T>& value) {
    // An empty optional leaves the key out altogether instead of writing null, so a reader must
    // treat a missing key as no value.
    if (value) object[key] = *value;
}

using DateText = std::string (*)(AgentDate);

void putOptionalDate(json& object, const char* key, const std::optional<AgentDate>& value, DateText date) {
    if (value) object[key] = date(*value);
}

json recipients(const std::vector<Recipient>& list) {
    // Starts as an explicit array so that no recipients gives [] and not null, which a default
    // json would be.
    json array = json::array();
    for (const auto& recipient : list) {
        json item = {{"address", recipient.address}, {"provenance", rawValue(recipient.provenance)}};
        putOptional(item, "name", recipient.name);
        array.push_back(item);
    }
    return array;
}

json mail(const MailDraft& draft) {
    // Both recipient lists are written even when empty; only the account may be missing.
    json object = {{"to", recipients(draft.to)}, {"cc", recipients(draft.cc)}, {"subject", draft.subject},
                   {"body", draft.body}};
    putOptional(object, "accountID", draft.accountID);
    return object;
}

// Has one overload for each alternative of AgentAction's variant; std::visit does not compile when
// one is missing. Each overload returns an object with a single member named after the case. Acts
// built around a draft, query, goal or step put it under "_0", and the others write their fields
// directly.
struct Encoder {
    DateText date;
    json operator()(const AgentAction::EventAdd& a) const {
        const auto& d = a.draft;
        json object = {{"title", d.title}, {"start", date(d.start)}, {"end", date(d.end)},
                       {"fromOwnerWords", d.fromOwnerWords}};
        putOptional(object, "location", d.location);
        putOptional(object, "notes", d.notes);
        return {{"eventAdd", {{"_0", object}}}};
    }
    json operator()(const AgentAction::ReminderAdd& a) const {
        const auto& d = a.draft;
        json object = {{"title", d.title}, {"fromOwnerWords", d.fromOwnerWords}};
        putOptionalDate(object, "due", d.due, date);
        putOptional(object, "notes", d.notes);
        return {{"reminderAdd", {{"_0", object}}}};
    }
    json operator()(const AgentAction::ReminderDone& a) const {
        return {{"reminderDone", {{"id", a.id}, {"title", a.title}}}};
    }
    json operator()(const AgentAction::MailSend& a) const { return {{"mailSend", {{"_0", mail(a.draft)}}}}; }
    json operator()(const AgentAction::MailReply& a) const {
        // The answered message's id sits beside the draft, not inside it, so the draft has the
        // same form as in mailSend.
        return {{"mailReply", {{"_0", mail(a.draft)}, {"inReplyTo", a.inReplyTo}}}};
    }
    json operator()(const AgentAction::MessagePrepare& a) const {
        return {{"messagePrepare", {{"to", recipients(a.to)}, {"body", a.body}}}};
    }
    json operator()(const AgentAction::KakaoPrepare& a) const { return {{"kakaoPrepare", {{"body", a.body}}}}; }
    json operator()(const AgentAction::ShopSearch& a) const {
        json object = {{"query", a.query}};
        // Without a chosen store the key is left out. Every store other than naver is written as
        // coupang, so a third one needs its own branch.
        if (a.store) object["store"] = *a.store == ShopStore::naver ? "naver" : "coupang";
        return {{"shopSearch", object}};
    }
    json operator()(const AgentAction::FlightSearch& a) const {
        const auto& q = a.query;
        json object = {{"from", q.from}, {"to", q.to}, {"depart", date(q.depart)}, {"adults", q.adults}};
        putOptionalDate(object, "returnDate", q.returnDate, date);
        putOptional(object, "airline", q.airline);
        return {{"flightSearch", {{"_0", object}}}};
    }
    json operator()(const AgentAction::GoalCreate& a) const {
        const auto& g = a.goal;
        return {{"goalCreate",
                 {{"_0", {{"title", g.title}, {"kind", cardjson::goalKindJSON(g.kind)}, {"everyMinutes", g.everyMinutes}}}}}};
    }
    json operator()(const AgentAction::MemoryAdd& a) const {
        return {{"memoryAdd", {{"key", a.key}, {"value", a.value}}}};
    }
    json operator()(const AgentAction::Undo& a) const { return {{"undo", {{"actionID", a.actionID}}}}; }
    json operator()(const AgentAction::MessageSend& a) const {
        return {{"messageSend", {{"to", recipients(a.to)}, {"body", a.body}}}};
    }
    json operator()(const AgentAction::Web& a) const {
        const auto& s = a.step;
        json object = {{"kind", rawValue(s.kind)}, {"pageURL", s.pageURL}, {"label", s.label}, {"why", s.why}};
        putOptional(object, "ref", s.ref);
        putOptional(object, "signature", s.signature);
        putOptional(object, "value", s.value);
        // Three states survive here: no key when submit was not given, else true or false.
        putOptional(object, "submit", s.submit);
        return {{"webStep", {{"_0", object}}}};
    }
};

// In the order of WebStep::Kind, whose number is the index.
constexpr std::string_view webStepKinds[] = {"open", "click", "type", "select"};

}  // namespace

const std::vector<AgentActionType>& allAgentActionTypes() {
    static const std::vector<AgentActionType> types = [] {
        std::vector<AgentActionType> list;
        // Counts up to webStep, which must therefore stay the last enumerator: a type added after
        // it would be missing from this list and never be found by agentActionType.
        for (int i = 0; i <= static_cast<int>(AgentActionType::webStep); ++i) list.push_back(static_cast<AgentActionType>(i));
        return list;
    }();
    return types;
}

std::string_view rawValue(AgentActionType type) { return rawNames[static_cast<int>(type)]; }

// Compares the whole name exactly, case included: "undo" is found, "Undo" gives none.
std::optional<AgentActionType> agentActionType(std::string_view raw) {
    for (const auto type : allAgentActionTypes())
        if (rawValue(type) == raw) return type;
    return std::nullopt;
}

std::string_view rawValue(WebStep::Kind kind) { return webStepKinds[static_cast<int>(kind)]; }

std::optional<WebStep::Kind> webStepKind(std::string_view raw) {
    // The bound is the length of webStepKinds and has to grow with it.
    for (int i = 0; i < 4; ++i)
        if (webStepKinds[i] == raw) return static_cast<WebStep::Kind>(i);
    return std::nullopt;
}

// The prepare acts are not outbound here, although outboundTexts still returns their bodies.
bool isOutbound(AgentActionType type) {
    return type == AgentActionType::mailSend || type == AgentActionType::mailReply ||
           type == AgentActionType::messageSend;
}

std::vector<Recipient> AgentAction::recipients() const {
    if (const auto* a = std::get_if<MailSend>(&value)) {
        auto all = a->draft.to;
        // Copies follow the main recipients in their own order, and an address that stands in both
        // lists appears twice.
        all.insert(all.end(), a->draft.cc.begin(), a->draft.cc.end());
        return all;
    }
    if (const auto* a = std::get_if<MailReply>(&value)) {
        auto all = a->draft.to;
        all.insert(all.end(), a->draft.cc.begin(), a->draft.cc.end());
        return all;
    }
    if (const auto* a = std::get_if<MessagePrepare>(&value)) return a->to;
    if (const auto* a = std::get_if<MessageSend>(&value)) return a->to;
    // The other acts name no recipients; a KakaoTalk draft holds only its body.
    return {};
}

std::vector<std::string> AgentAction::outboundTexts() const {
    // Appends names only, never addresses. A mail "Lunch" with body "At noon?", to a recipient
    // named Mum and one without a name, gives "Lunch", "At noon?", "Mum".
    const auto withNames = [](std::vector<std::string> texts, const std::vector<Recipient>& recipients) {
        for (const auto& recipient : recipients)
            if (recipient.name) texts.push_back(*recipient.name);
        return texts;
    };
    if (const auto* a = std::get_if<MailSend>(&value)) return withNames({a->draft.subject, a->draft.body}, recipients());
    if (const auto* a = std::get_if<MailReply>(&value)) return withNames({a->draft.subject, a->draft.body}, recipients());
    if (const auto* a = std::get_if<MessagePrepare>(&value)) return withNames({a->body}, a->to);
    if (const auto* a = std::get_if<MessageSend>(&value)) return withNames({a->body}, a->to);
    if (const auto* a = std::get_if<KakaoPrepare>(&value)) return {a->body};
    return {};
}

std::vector<std::string> AgentAction::scannedTexts() const {
    // The acts handled below have no outbound texts, so nothing is listed twice.
    auto texts = outboundTexts();
    if (const auto* a = std::get_if<ShopSearch>(&value)) texts.push_back(a->query);
    if (const auto* a = std::get_if<GoalCreate>(&value)) {
        texts.push_back(a->goal.title);
        // A goal is either a price watch or a prompt, so exactly one of these two tests adds a
        // text.
        if (const auto* watch = std::get_if<PriceWatch>(&a->goal.kind)) texts.push_back(watch->query);
        if (const auto* goal = std::get_if<AgentGoal>(&a->goal.kind)) texts.push_back(goal->prompt);
    }
    if (const auto* a = std::get_if<MemoryAdd>(&value)) texts.insert(texts.end(), {a->key, a->value});
    return texts;
}

json AgentAction::toJSON() const { return toJSON(isoDate); }

// The same date writer serves every date in the act: an event's start and end, a reminder's due
// time, a flight's two days.
json AgentAction::toJSON(DateText date) const { return std::visit(Encoder{date}, value); }

std::string isoDate(AgentDate date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // Seconds east of UTC at that very moment, so daylight saving is already included.
    const long offset = local.tm_gmtoff;
    if (offset == 0) return std::string(text) + "Z";
    // The sign is taken off before dividing and written separately. An offset of -12600 seconds
    // becomes 210 minutes, then 3 and 30, and prints as -03:30.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    return fmt::format("{}{}{:02}:{:02}", text, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

AgentDate startOfDay(AgentDate moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out daylight saving for midnight itself. With the moment's own flag kept,
    // an afternoon on the day clocks go forward would give 23:00 of the day before.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace kettlemoor
