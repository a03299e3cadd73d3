// Agent/Cards holds approval cards: frozen acts, pending store, audit log, executor.
#include "Kettlemoor/Agent/Cards/ActionJSON.hpp"

#include <array>
#include <utility>

#include "Kettlemoor/Agent/Cards/CardJSON.hpp"

namespace kettlemoor::cardjson {

using nlohmann::json;

namespace {

constexpr std::array<std::pair<Provenance, std::string_view>, 5> provenances{{
    {Provenance::ownerWords, "ownerWords"},
    {Provenance::contact, "contact"},
    {Provenance::pointedMail, "pointedMail"},
    {Provenance::ownerProfile, "ownerProfile"},
    {Provenance::untrusted, "untrusted"},
}};

constexpr std::array<std::pair<ShopStore, std::string_view>, 2> shopStores{{
    {ShopStore::naver, "naver"},
    {ShopStore::coupang, "coupang"},
}};

template <class E, std::size_t N>
E caseNamed(const std::array<std::pair<E, std::string_view>, N>& table, const std::string& name) {
    for (const auto& [entry, entryName] : table)
        if (entryName == name) return entry;
    throw CardFormatError("unknown case \"" + name + "\"");
}

// ---- reading

std::optional<std::int64_t> optionalInteger(const json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return integer(object, key);
}

std::vector<Recipient> recipients(const json& object, std::string_view key) {
    const auto& list = member(object, key);
    if (!list.is_array()) throw CardFormatError("\"" + std::string(key) + "\" is not a list");
    std::vector<Recipient> result;
    for (const auto& item : list)
        result.push_back({optionalText(item, "name"), text(item, "address"),
                          caseNamed(provenances, text(item, "provenance"))});
    return result;
}

MailDraft mail(const json& object) {
    return {optionalText(object, "accountID"), recipients(object, "to"), recipients(object, "cc"),
            text(object, "subject"), text(object, "body")};
}


AgentAction::EventAdd eventAdd(const json& value) {
    const auto& d = member(value, "_0");
    return {{text(d, "title"), date(member(d, "start")), date(member(d, "end")), optionalText(d, "location"),
             optionalText(d, "notes"), boolean(d, "fromOwnerWords")}};
}

AgentAction::ReminderAdd reminderAdd(const json& value) {
    const auto& d = member(value, "_0");
    return {{text(d, "title"), optionalDate(d, "due"), optionalText(d, "notes"), boolean(d, "fromOwnerWords")}};
}

AgentAction::FlightSearch flightSearch(const json& value) {
    const auto& q = member(value, "_0");
    return {{text(q, "from"), text(q, "to"), date(member(q, "depart")), optionalDate(q, "returnDate"),
             integer(q, "adults"), optionalText(q, "airline")}};
}

AgentAction::GoalCreate goalCreate(const json& value) {
    const auto& g = member(value, "_0");
    return {{text(g, "title"), goalKind(member(g, "kind")), integer(g, "everyMinutes")}};
}

AgentAction::ShopSearch shopSearch(const json& value) {
    const auto store = optionalText(value, "store");
    return {text(value, "query"), store ? std::optional(caseNamed(shopStores, *store)) : std::nullopt};
}

AgentAction::Web webStep(const json& value) {
    const auto& s = member(value, "_0");
    const auto kindName = text(s, "kind");
    const auto kind = webStepKind(kindName);
    if (!kind) throw CardFormatError("unknown case \"" + kindName + "\"");
    std::optional<bool> submit;
    if (const auto found = s.find("submit"); found != s.end() && !found->is_null()) submit = boolean(s, "submit");
    return {{*kind, text(s, "pageURL"), text(s, "label"), optionalText(s, "ref"), optionalText(s, "signature"),
             optionalText(s, "value"), text(s, "why"), submit}};
}

}  // namespace

json actionJSON(const AgentAction& action) { return action.toJSON(dateText); }

AgentAction action(const json& value) {
    const auto [name, body] =
        oneCase(value, {"eventAdd", "reminderAdd", "reminderDone", "mailSend", "mailReply", "messagePrepare",
                        "kakaoPrepare", "shopSearch", "flightSearch", "goalCreate", "memoryAdd", "undo",
                        "messageSend", "webStep"});
    if (name == "eventAdd") return {eventAdd(body)};
    if (name == "reminderAdd") return {reminderAdd(body)};
    if (name == "reminderDone") return {AgentAction::ReminderDone{text(body, "id"), text(body, "title")}};
    if (name == "mailSend") return {AgentAction::MailSend{mail(member(body, "_0"))}};
    if (name == "mailReply") return {AgentAction::MailReply{mail(member(body, "_0")), text(body, "inReplyTo")}};
    if (name == "messagePrepare") return {AgentAction::MessagePrepare{recipients(body, "to"), text(body, "body")}};
    if (name == "kakaoPrepare") return {AgentAction::KakaoPrepare{text(body, "body")}};
    if (name == "shopSearch") return {shopSearch(body)};
    if (name == "flightSearch") return {flightSearch(body)};
    if (name == "goalCreate") return {goalCreate(body)};
    if (name == "memoryAdd") return {AgentAction::MemoryAdd{text(body, "key"), text(body, "value")}};
    if (name == "undo") return {AgentAction::Undo{text(body, "actionID")}};
    if (name == "messageSend") return {AgentAction::MessageSend{recipients(body, "to"), text(body, "body")}};
    return {webStep(body)};
}

json goalKindJSON(const std::variant<PriceWatch, AgentGoal>& kind) {
    if (const auto* watch = std::get_if<PriceWatch>(&kind)) {
        json payload = {{"query", watch->query}};
        if (watch->target) payload["target"] = *watch->target;
        if (watch->dropPercent) payload["dropPercent"] = *watch->dropPercent;
        return {{"priceWatch", payload}};
    }
    return {{"agent", {{"prompt", std::get<AgentGoal>(kind).prompt}}}};
}

std::variant<PriceWatch, AgentGoal> goalKind(const json& object) {
    const auto [name, value] = oneCase(object, {"priceWatch", "agent"});
    if (name == "agent") return AgentGoal{text(value, "prompt")};
    return PriceWatch{text(value, "query"), optionalInteger(value, "target"), optionalInteger(value, "dropPercent")};
}

}  // namespace kettlemoor::cardjson
