/*
 * Converts a card's state to and from a JSON object with a single key: the state's name, holding
 * an object with that state's data. Writing takes the name from the variant's index and the body
 * from a visitor; reading goes the other way, from the name to the matching alternative.
 * FrozenAction uses both directions for the "state" key of a stored card.
 */
#include "Kettlemoor/Agent/Cards/CardStateJSON.hpp"

#include "Kettlemoor/Agent/Cards/CardJSON.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

// In the order of the state's cases.
constexpr std::string_view names[] = {"proposed", "approved", "running",   "done",
                                      "failed",   "unknown",  "cancelled", "expired"};

struct Payload {
    json operator()(const CardState::Done& s) const {
        json object = {{"summary", s.summary}};
        if (s.undoID) object["undoID"] = *s.undoID;
        return object;
    }
    json operator()(const CardState::Failed& s) const { return {{"reason", s.reason}}; }
    json operator()(const CardState::Unknown& s) const { return {{"reason", s.reason}}; }
    // Takes the states that carry no data. Done, Failed and Unknown match their own overloads
    // exactly, and those win over a template.
    template <class Plain>
    json operator()(const Plain&) const {
        return json::object();
    }
};

}  // namespace

// The index is used unchecked, so a new alternative in the variant needs its name at the same
// position in the list.
std::string_view stateName(const CardState& state) { return names[state.value.index()]; }

bool isOpen(const CardState& state) {
    return std::holds_alternative<CardState::Proposed>(state.value) ||
           std::holds_alternative<CardState::Approved>(state.value) ||
           std::holds_alternative<CardState::Running>(state.value);
}

namespace cardjson {

json stateJSON(const CardState& state) {
    return {{std::string(stateName(state)), std::visit(Payload{}, state.value)}};
}

CardState state(const json& value) {
    const auto [name, body] = oneCase(value, {names[0], names[1], names[2], names[3], names[4], names[5], names[6], names[7]});
    // Applies to the states without data too: {"running": null} is refused, {"running": {}} is
    // read.
    if (!body.is_object()) throw CardFormatError("the state \"" + std::string(name) + "\" holds no object");
    if (name == "done") return {CardState::Done{text(body, "summary"), optionalText(body, "undoID")}};
    if (name == "failed") return {CardState::Failed{text(body, "reason")}};
    if (name == "unknown") return {CardState::Unknown{text(body, "reason")}};
    if (name == "approved") return {CardState::Approved{}};
    if (name == "running") return {CardState::Running{}};
    if (name == "cancelled") return {CardState::Cancelled{}};
    if (name == "expired") return {CardState::Expired{}};
    // Whatever matched no branch above is read as proposed, so a name added to the list needs a
    // branch of its own.
    return {CardState::Proposed{}};
}

}  // namespace cardjson

}  // namespace kettlemoor
