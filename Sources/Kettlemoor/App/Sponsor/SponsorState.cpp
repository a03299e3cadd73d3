/*
 * Turns the sponsor record into JSON text and back, and restarts its daily counters when the day
 * moves on. encoded() and decoded() must agree on the key names and on the date offset, which
 * storedDate() and dateFrom() apply in opposite directions. Reading goes through small typed
 * helpers that answer none for a missing or mistyped key, so decoded() can fall back to a default
 * for that field alone. The last-shown dates and the statistics are instead taken whole or dropped
 * whole.
 */
#include "Kettlemoor/App/Sponsor/SponsorState.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Release/ManifestFields.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using Date = SponsorState::Date;

// Stored dates count from 2001-01-01 00:00:00 UTC.
constexpr double storedEpochSince1970 = 978'307'200;

// One minute into 2001 is 978307260 seconds since 1970 and is stored as 60; earlier dates come out
// negative.
json storedDate(Date date) { return date.secondsSince1970 - storedEpochSince1970; }

std::optional<Date> dateFrom(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double seconds = value.get<double>();
    // JSON has no infinity or NaN and nlohmann would write either as null, which the next read
    // could not take as a date.
    if (!std::isfinite(seconds)) return std::nullopt;
    return Date{seconds + storedEpochSince1970};
}

// The pointer leads into object, so it holds only while that object lives unchanged; null when the
// key is absent.
const json* find(const json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A field that optionalInteger() rejects with a FieldError counts as absent, so one bad number
// does not fail the whole record.
std::optional<std::int64_t> integerAt(const json& object, std::string_view key) {
    try {
        return manifestfields::optionalInteger(object, key);
    } catch (const manifestfields::FieldError&) {
        return std::nullopt;
    }
}

std::optional<bool> booleanAt(const json& object, std::string_view key) {
    const json* value = find(object, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::string> stringAt(const json& object, std::string_view key) {
    const json* value = find(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<Date> dateAt(const json& object, std::string_view key) {
    const json* value = find(object, key);
    return value ? dateFrom(*value) : std::nullopt;
}

// All entries or none.
std::map<std::string, Date, std::less<>> lastShownFrom(const json* value) {
    std::map<std::string, Date, std::less<>> shown;
    if (!value || !value->is_object()) return shown;
    for (const auto& [id, when] : value->items()) {
        const auto date = dateFrom(when);
        // Drops the dates already read as well. With an empty map SponsorRules::pick() sees every
        // card as never brought and starts again from the first.
        if (!date) return {};
        shown.emplace(id, *date);
    }
    return shown;
}

// All four counters or none.
SponsorStats statsFrom(const json* value) {
    if (!value || !value->is_object()) return {};
    const auto offers = integerAt(*value, "offers"), opens = integerAt(*value, "opens"),
               completes = integerAt(*value, "completes"), clicks = integerAt(*value, "clicks");
    if (!offers || !opens || !completes || !clicks) return {};
    // Filled by position, so the order must follow the fields of SponsorStats; all four share one
    // type, and a swap would still compile.
    return {*offers, *opens, *completes, *clicks};
}

}  // namespace

// This text goes into the stored record, and decoded() compares against the same "sometimes", so
// the two must change together.
std::string_view rawValue(SponsorFrequency frequency) {
    return frequency == SponsorFrequency::sometimes ? "sometimes" : "normal";
}

std::string label(SponsorFrequency frequency) {
    return tessel::L(frequency == SponsorFrequency::sometimes ? "가끔" : "보통");
}

bool SponsorState::roll(const std::string& today) {
    // Comparing text works because zero-padded "YYYY-MM-DD" sorts by date: "2024-09-30" comes
    // before "2024-10-01". An empty stored day sorts before any real one, so a fresh record rolls
    // at once, while an empty today changes nothing.
    if (!(day < today)) return false;
    day = today;
    offersToday = 0;
    rewardsToday = 0;
    return true;
}

std::string SponsorState::encoded() const {
    // ordered_json keeps the keys in the order they are added; plain json would sort them by name.
    nlohmann::ordered_json object;
    object["on"] = on;
    object["frequency"] = rawValue(frequency);
    if (firstSeen) object["firstSeen"] = storedDate(*firstSeen);
    object["introduced"] = introduced;
    object["day"] = day;
    object["offersToday"] = offersToday;
    object["rewardsToday"] = rewardsToday;
    object["stoppedDay"] = stoppedDay;
    if (lastOfferAt) object["lastOfferAt"] = storedDate(*lastOfferAt);
    object["ignoredStreak"] = ignoredStreak;
    object["backoff"] = backoff;
    // Made an object explicitly, so that an empty map is written as {} and not as null.
    auto shown = nlohmann::ordered_json::object();
    for (const auto& [id, when] : lastShown) shown[id] = storedDate(when);
    object["lastShown"] = std::move(shown);
    object["stats"] = {{"offers", stats.offers}, {"opens", stats.opens}, {"completes", stats.completes},
                       {"clicks", stats.clicks}};
    return object.dump();
}

std::optional<SponsorState> SponsorState::decoded(std::string_view bytes) {
    const json object = tessel::jsondepth::parse(bytes).value;
    if (object.is_discarded() || !object.is_object()) return std::nullopt;

    SponsorState state;
    state.on = booleanAt(object, "on").value_or(true);
    // An optional without a value equals no text, so a missing, mistyped or unknown frequency ends
    // up as normal.
    state.frequency = stringAt(object, "frequency") == "sometimes" ? SponsorFrequency::sometimes
                                                                   : SponsorFrequency::normal;
    state.firstSeen = dateAt(object, "firstSeen");
    state.introduced = booleanAt(object, "introduced").value_or(false);
    state.day = stringAt(object, "day").value_or("");
    state.offersToday = integerAt(object, "offersToday").value_or(0);
    state.rewardsToday = integerAt(object, "rewardsToday").value_or(0);
    state.stoppedDay = stringAt(object, "stoppedDay").value_or("");
    state.lastOfferAt = dateAt(object, "lastOfferAt");
    state.ignoredStreak = integerAt(object, "ignoredStreak").value_or(0);
    // Holds the range whatever was stored: 9 becomes 5 and -2 becomes 0.
    state.backoff = std::clamp<std::int64_t>(integerAt(object, "backoff").value_or(0), 0, maxBackoff);
    state.lastShown = lastShownFrom(find(object, "lastShown"));
    state.stats = statsFrom(find(object, "stats"));
    return state;
}

}  // namespace kettlemoor
