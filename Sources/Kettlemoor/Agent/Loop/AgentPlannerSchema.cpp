/*
 * Builds the JSON schemas that describe an answer of the planner. The list of plannable kinds
 * feeds the allowed values of an action's type, and the action schema is nested in the answer
 * schema. Each is built once, on first use, and shared by reference.
 */
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"

namespace kettlemoor::AgentPlanner {

using nlohmann::json;

namespace {

json type(std::string_view name) { return {{"type", name}}; }

// Neither field is required, so a recipient may be a name alone, whose address is then looked up.
json recipientList() {
    return {{"type", "array"},
            {"items", {{"type", "object"}, {"properties", {{"name", type("string")}, {"address", type("string")}}}}}};
}

json choice(std::initializer_list<std::string_view> values) {
    json list = json::array();
    for (const auto value : values) list.push_back(value);
    return {{"type", "string"}, {"enum", list}};
}

}  // namespace

// Every kind of action but the web step. parse checks against this same list, so what the schema
// offers and what is accepted cannot drift apart.
const std::vector<AgentActionType>& plannable() {
    static const std::vector<AgentActionType> kinds = [] {
        auto all = allAgentActionTypes();
        std::erase(all, AgentActionType::webStep);
        return all;
    }();
    return kinds;
}

// Only the type is required. The fields of all kinds share one flat object, and which of them a
// kind needs is checked when the answer is read.
const json& actionSchema() {
    static const json schema = [] {
        json kinds = json::array();
        for (const auto kind : plannable()) kinds.push_back(rawValue(kind));
        json properties = {
            {"type", {{"type", "string"}, {"enum", kinds}}},
            {"to", recipientList()},
            {"cc", recipientList()},
            {"store", choice({"naver", "coupang"})},
            {"goal_kind", choice({"price_watch", "agent"})},
        };
        for (const char* key : {"subject", "account", "body", "title", "start", "end", "location", "notes", "due",
                                "reminder_id", "query", "from_airport", "to_airport", "depart", "return", "airline",
                                "prompt", "memory_key", "memory_value", "action_id"})
            properties[key] = type("string");
        for (const char* key : {"adults", "target_price", "drop_percent", "every_minutes"})
            properties[key] = type("integer");
        return json{{"type", "object"}, {"required", json::array({"type"})}, {"properties", properties}};
    }();
    return schema;
}

// Only say is required, so a plain reply without an act is a valid answer.
const json& schema() {
    static const json answer = {
        {"type", "object"},
        {"required", json::array({"say"})},
        {"properties",
         {{"say", type("string")}, {"ask", {{"type", "array"}, {"items", type("string")}}}, {"action", actionSchema()}}},
    };
    return answer;
}

}  // namespace kettlemoor::AgentPlanner
