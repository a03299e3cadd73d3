// Agent/Goals holds goals and their store.
#include "Kettlemoor/Agent/Goals/Goal.hpp"

#include <cmath>

#include "Kettlemoor/Agent/Cards/ActionJSON.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {

using nlohmann::json;
using cardjson::CardFormatError;

namespace {

// The file's dates count from 2001-01-01 00:00:00 UTC.
constexpr double referenceDate = 978'307'200;

// Inverse of the addition in date: 978307260 in memory is written as 60. A moment before 2001
// gives a negative number, which reads back the same way.
json dateNumber(double date) { return date - referenceDate; }

// Reads a file date back into seconds since 1970. The number must be finite, since an infinite or
// NaN date could not be ordered against other dates.
double date(const json& object, std::string_view key) {
    const auto& value = cardjson::member(object, key);
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw CardFormatError("\"" + std::string(key) + "\" is not a date number");
    return value.get<double>() + referenceDate;
}

// A missing key and an explicit null both mean no date. A value of another type is not treated as
// absent: it goes on to date, which throws.
std::optional<double> optionalDate(const json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return date(object, key);
}

// Follows the same rule as optionalDate: absent or null gives no value, and anything else is left
// to cardjson::integer.
std::optional<std::int64_t> optionalInteger(const json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return cardjson::integer(object, key);
}

// Returns the canonical spelling, not the text as read. Ids are compared as plain strings and also
// name files, so two spellings of one UUID would otherwise count as two goals.
std::string uuid(const json& object, std::string_view key) {
    const auto raw = cardjson::text(object, key);
    const auto canonical = platform::canonicalUUID(raw);
    if (!canonical) throw CardFormatError("\"" + std::string(key) + "\" is not a UUID: " + raw);
    return *canonical;
}

// Writes a state as an object with one key, the name of the case, and the case's fields as its
// body. Active and Done have no fields but still write an empty object, because goalState rejects
// a body that is not an object.
struct StateJSON {
    json operator()(const GoalState::Active&) const { return {{"active", json::object()}}; }
    json operator()(const GoalState::Waiting& s) const { return {{"waiting", {{"cardID", s.cardID}}}}; }
    json operator()(const GoalState::Paused& s) const {
        json body = {{"reason", s.reason}};
        // An open-ended pause leaves the key out; optionalDate reads that back as no end time.
        if (s.until) body["until"] = dateNumber(*s.until);
        return {{"paused", body}};
    }
    json operator()(const GoalState::Done&) const { return {{"done", json::object()}}; }
};

// Reads what StateJSON writes, so a new case has to be added to both, and to the list of names
// here. A paused state needs its reason, while its end time may be absent.
GoalState goalState(const json& value) {
    const auto [name, body] = cardjson::oneCase(value, {"active", "waiting", "paused", "done"});
    if (!body.is_object()) throw CardFormatError("\"" + std::string(name) + "\" is not an object");
    if (name == "waiting") return {GoalState::Waiting{uuid(body, "cardID")}};
    if (name == "paused") return {GoalState::Paused{cardjson::text(body, "reason"), optionalDate(body, "until")}};
    if (name == "done") return {GoalState::Done{}};
    // "active" is the one listed name not compared above, so it falls through to here.
    return {GoalState::Active{}};
}

}  // namespace

// Every date passes through dateNumber, so memory and file keep their different starting points.
// The keys must stay in step with fromJSON, which reads the same names.
json Goal::toJSON() const {
    json checkInNumbers = json::array();
    for (const double checkIn : checkIns) checkInNumbers.push_back(dateNumber(checkIn));
    json object = {
        {"id", id},
        {"title", title},
        {"ownerWords", ownerWords},
        {"kind", cardjson::goalKindJSON(kind)},
        {"everyMinutes", everyMinutes},
        {"state", std::visit(StateJSON{}, state.value)},
        {"createdAt", dateNumber(createdAt)},
        {"nextRun", dateNumber(nextRun)},
        {"runsToday", runsToday},
        {"runsDay", runsDay},
        {"checkIns", checkInNumbers},
    };
    // The two optional fields are left out when empty instead of being written as null; fromJSON
    // accepts both forms.
    if (lastRun) object["lastRun"] = dateNumber(*lastRun);
    if (lastSeenLowest) object["lastSeenLowest"] = *lastSeenLowest;
    return object;
}

// Fills a local goal field by field, so an exception at any point discards it and the caller never
// sees a half-read goal. GoalStore::load relies on the CardFormatError to skip such a file.
Goal Goal::fromJSON(const json& value) {
    if (!value.is_object()) throw CardFormatError("a goal is not an object");
    Goal goal;
    goal.id = uuid(value, "id");
    goal.title = cardjson::text(value, "title");
    goal.ownerWords = cardjson::text(value, "ownerWords");
    goal.kind = cardjson::goalKind(cardjson::member(value, "kind"));
    goal.everyMinutes = cardjson::integer(value, "everyMinutes");
    goal.state = goalState(cardjson::member(value, "state"));
    goal.createdAt = date(value, "createdAt");
    goal.lastRun = optionalDate(value, "lastRun");
    goal.nextRun = date(value, "nextRun");
    goal.runsToday = cardjson::integer(value, "runsToday");
    goal.runsDay = cardjson::text(value, "runsDay");
    goal.lastSeenLowest = optionalInteger(value, "lastSeenLowest");
    const auto& checkIns = cardjson::member(value, "checkIns");
    if (!checkIns.is_array()) throw CardFormatError("\"checkIns\" is not a list");
    // The entries have no key of their own, so date cannot read them; the same number check and
    // shift are repeated here. One bad entry rejects the whole goal.
    for (const auto& checkIn : checkIns) {
        if (!checkIn.is_number() || !std::isfinite(checkIn.get<double>()))
            throw CardFormatError("a check-in is not a date number");
        goal.checkIns.push_back(checkIn.get<double>() + referenceDate);
    }
    return goal;
}

// The id goes into the path unchanged, so it must already be a canonical UUID. GoalStore::remove
// checks this before it deletes the file named here.
GoalNotes GoalNotes::of(const std::filesystem::path& root, const std::string& goalID) {
    return {root / (goalID + ".notes.md")};
}

namespace Goals {

std::string dayFormat(double date) { return WorkHours::day(date); }

}  // namespace Goals

}  // namespace kettlemoor
