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
std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [entry, name] : table)
        if (entry == value) return name;
    return "";
}

template <class E, std::size_t N>
E caseNamed(const std::array<std::pair<E, std::string_view>, N>& table, const std::string& name) {
    for (const auto& [entry, entryName] : table)
        if (entryName == name) return entry;
    throw CardFormatError("unknown case \"" + name + "\"");
}

// ---- writing

template <class T>
void putOptional(json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = *value;
}

void putOptionalDate(json& object, const char* key, const std::optional<AgentDate>& value) {
    if (value) object[key] = dateText(*value);
}

json recipientsJSON(const std::vector<Recipient>& list) {
    json array = json::array();
    for (const auto& recipient : list) {
        json item = {{"address", recipient.address}, {"provenance", nameOf(provenances, recipient.provenance)}};
        putOptional(item, "name", recipient.name);
        array.push_back(std::move(item));
    }
    return array;
}

json mailJSON(const MailDraft& draft) {
    json object = {{"to", recipientsJSON(draft.to)}, {"cc", recipientsJSON(draft.cc)}, {"subject", draft.subject},
                   {"body", draft.body}};
    putOptional(object, "accountID", draft.accountID);
    return object;
}

struct Writer {
    json operator()(const AgentAction::EventAdd& a) const {
        const auto& d = a.draft;
        json object = {{"title", d.title}, {"start", dateText(d.start)}, {"end", dateText(d.end)},
                       {"fromOwnerWords", d.fromOwnerWords}};
        putOptional(object, "location", d.location);
        putOptional(object, "notes", d.notes);
        return {{"eventAdd", {{"_0", object}}}};
    }
    json operator()(const AgentAction::ReminderAdd& a) const {
        const auto& d = a.draft;
        json object = {{"title", d.title}, {"fromOwnerWords", d.fromOwnerWords}};
        putOptionalDate(object, "due", d.due);
        putOptional(object, "notes", d.notes);
        return {{"reminderAdd", {{"_0", object}}}};
    }
    json operator()(const AgentAction::ReminderDone& a) const {
        return {{"reminderDone", {{"id", a.id}, {"title", a.title}}}};
    }
    json operator()(const AgentAction::MailSend& a) const { return {{"mailSend", {{"_0", mailJSON(a.draft)}}}}; }
    json operator()(const AgentAction::MailReply& a) const {
        return {{"mailReply", {{"_0", mailJSON(a.draft)}, {"inReplyTo", a.inReplyTo}}}};
    }
    json operator()(const AgentAction::MessagePrepare& a) const {
        return {{"messagePrepare", {{"to", recipientsJSON(a.to)}, {"body", a.body}}}};
    }
    json operator()(const AgentAction::KakaoPrepare& a) const { return {{"kakaoPrepare", {{"body", a.body}}}}; }
    json operator()(const AgentAction::ShopSearch& a) const {
        json object = {{"query", a.query}};
        if (a.store) object["store"] = nameOf(shopStores, *a.store);
        return {{"shopSearch", object}};
    }
    json operator()(const AgentAction::FlightSearch& a) const {
        const auto& q = a.query;
        json object = {{"from", q.from}, {"to", q.to}, {"depart", dateText(q.depart)}, {"adults", q.adults}};
        putOptionalDate(object, "returnDate", q.returnDate);
        putOptional(object, "airline", q.airline);
        return {{"flightSearch", {{"_0", object}}}};
    }
    json operator()(const AgentAction::GoalCreate& a) const {
        const auto& g = a.goal;
        json kind;
        if (const auto* watch = std::get_if<PriceWatch>(&g.kind)) {
            json payload = {{"query", watch->query}};
            putOptional(payload, "target", watch->target);
            putOptional(payload, "dropPercent", watch->dropPercent);
            kind = {{"priceWatch", payload}};
        } else {
            kind = {{"agent", {{"prompt", std::get<AgentGoal>(g.kind).prompt}}}};
        }
        return {{"goalCreate", {{"_0", {{"title", g.title}, {"kind", kind}, {"everyMinutes", g.everyMinutes}}}}}};
    }
    json operator()(const AgentAction::MemoryAdd& a) const { return {{"memoryAdd", {{"key", a.key}, {"value", a.value}}}}; }
    json operator()(const AgentAction::Undo& a) const { return {{"undo", {{"actionID", a.actionID}}}}; }
    json operator()(const AgentAction::MessageSend& a) const {
        return {{"messageSend", {{"to", recipientsJSON(a.to)}, {"body", a.body}}}};
    }
};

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

std::variant<PriceWatch, AgentGoal> goalKind(const json& object) {
    const auto [name, value] = oneCase(object, {"priceWatch", "agent"});
    if (name == "agent") return AgentGoal{text(value, "prompt")};
    return PriceWatch{text(value, "query"), optionalInteger(value, "target"), optionalInteger(value, "dropPercent")};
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

}  // namespace

json actionJSON(const AgentAction& action) { return std::visit(Writer{}, action.value); }

AgentAction action(const json& value) {
    const auto [name, body] =
        oneCase(value, {"eventAdd", "reminderAdd", "reminderDone", "mailSend", "mailReply", "messagePrepare",
                        "kakaoPrepare", "shopSearch", "flightSearch", "goalCreate", "memoryAdd", "undo",
                        "messageSend"});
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
    return {AgentAction::MessageSend{recipients(body, "to"), text(body, "body")}};
}

}  // namespace kettlemoor::cardjson
