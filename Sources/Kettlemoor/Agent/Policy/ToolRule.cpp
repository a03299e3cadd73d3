/*
 * Turns a standing rule into JSON and back, with its expiry kept as seconds since the start of
 * 2001. Reading throws a JSON exception on the first field that does not fit, so no half-read rule
 * is returned.
 */
#include "Kettlemoor/Agent/Policy/ToolRule.hpp"

#include <chrono>

#include "Platform/Uuid.hpp"

namespace kettlemoor {

namespace {

using nlohmann::json;

constexpr double referenceDate = 978'307'200.0;  // 2001-01-01 00:00:00 UTC in seconds since 1970

// Midnight UTC on 2 January 2001 gives 86,400; dates before 2001 give negative numbers.
double referenceSeconds(AgentDate date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count() - referenceDate;
}

AgentDate fromReferenceSeconds(double seconds) {
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(seconds + referenceDate)));
}

[[noreturn]] void unreadable(const json& value, const std::string& what) {
    throw json::other_error::create(501, "standing rule: " + what, &value);
}

}  // namespace

json ToolRule::toJSON() const {
    json object{{"id", id}, {"type", std::string(rawValue(type))}, {"target", target}, {"perDay", perDay}};
    if (expires) object["expires"] = referenceSeconds(*expires);
    return object;
}

ToolRule ToolRule::fromJSON(const json& value) {
    ToolRule rule;
    // Uses are looked up by comparing ids as strings, so the id is brought to one spelling here.
    const auto id = platform::canonicalUUID(value.at("id").get<std::string>());
    if (!id) unreadable(value, "the id is not a UUID");
    rule.id = *id;
    const auto type = agentActionType(value.at("type").get<std::string>());
    if (!type) unreadable(value, "unknown kind of act");
    rule.type = *type;
    rule.target = value.at("target").get<std::string>();
    const auto& perDay = value.at("perDay");
    // A number written as 3.0 is refused as well, because the library reads it as floating point.
    if (!perDay.is_number_integer()) unreadable(value, "perDay is not a whole number");
    rule.perDay = perDay.get<std::int64_t>();
    // A missing or null expiry both leave the field unset, matching toJSON, which leaves the key
    // out.
    if (const auto found = value.find("expires"); found != value.end() && !found->is_null()) {
        if (!found->is_number()) unreadable(value, "expires is not a date");
        rule.expires = fromReferenceSeconds(found->get<double>());
    }
    return rule;
}

}  // namespace kettlemoor
