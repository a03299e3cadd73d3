/*
 * Holds the fixed tables behind the pet's missions, stages, gauges and events, and turns a
 * PetState into JSON text and back. json writes the members in a set order with dates moved to the
 * stored epoch, and decode undoes this through one small reader per kind of value. decode starts
 * from a freshly constructed pet and replaces each member that reads well, so a damaged or absent
 * member costs only itself. Only the update time is required. A change to what json writes needs a
 * matching reader.
 */
#include "Kettlemoor/Pet/PetState.hpp"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/PetRoom/PetCatalog.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// json stores these words for counts and finished missions, and reading looks kinds up by the
// stored word, so a renamed one would no longer match existing saves.
std::string_view rawValue(PetMissionKind kind) {
    switch (kind) {
        case PetMissionKind::breaks: return "breaks";
        case PetMissionKind::feed: return "feed";
        case PetMissionKind::cleaner: return "cleaner";
        case PetMissionKind::pet: return "pet";
        case PetMissionKind::focus: return "focus";
        case PetMissionKind::wash: return "wash";
        case PetMissionKind::speedTest: return "speedTest";
    }
    return "breaks";
}

std::string title(PetMissionKind kind) {
    const auto text = [&]() -> std::string_view {
        switch (kind) {
            case PetMissionKind::breaks: return "쉬는 시간 %lld번 갖기";
            case PetMissionKind::feed: return "밥 %lld번 주기";
            case PetMissionKind::cleaner: return "클리너 %lld번 돌리기";
            case PetMissionKind::pet: return "쓰다듬기 %lld번";
            case PetMissionKind::focus: return "25분 집중 %lld번";
            case PetMissionKind::wash: return "씻기기 %lld번";
            case PetMissionKind::speedTest: return "인터넷 속도 %lld번 재기";
        }
        return "";
    }();
    // The number in the text comes from goal, the same function that decides when the mission is
    // done, so the two cannot disagree.
    return tessel::L(text, goal(kind));
}

// How often the action must happen in one day; PetState::count compares the day's tally with it.
std::int64_t goal(PetMissionKind kind) {
    switch (kind) {
        case PetMissionKind::breaks: return 3;
        case PetMissionKind::feed: return 2;
        case PetMissionKind::pet: return 3;
        case PetMissionKind::cleaner:
        case PetMissionKind::focus:
        case PetMissionKind::wash:
        case PetMissionKind::speedTest: return 1;
    }
    return 1;
}

// Coins only; the 5 experience points for a finished mission are added by PetState::count.
std::int64_t reward(PetMissionKind kind) {
    switch (kind) {
        case PetMissionKind::breaks: return 15;
        case PetMissionKind::cleaner:
        case PetMissionKind::focus: return 20;
        case PetMissionKind::feed:
        case PetMissionKind::pet:
        case PetMissionKind::wash:
        case PetMissionKind::speedTest: return 10;
    }
    return 10;
}

// Picks the day's missions from the day number alone, so nothing about the choice has to be
// stored. Steps of two through the list give three different kinds; with seven kinds, day 5 takes
// places 5, 0 and 2. With a list of four, the third would repeat the first. The order of the list
// decides which missions share a day.
std::array<PetMissionKind, 3> missions(std::int64_t day) {
    const auto& all = tessel::allCases<PetMissionKind>();
    const std::int64_t count = static_cast<std::int64_t>(all.size());
    // % keeps the sign of the day, so the second step lifts a negative result into range: with
    // seven kinds, day -1 gives -1, then 6.
    const std::int64_t i = ((day % count) + count) % count;
    return {all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>((i + 2) % count)],
            all[static_cast<std::size_t>((i + 4) % count)]};
}

// Tested from the highest threshold down, so the first match is the right one: 4 is baby, 5 to 14
// ribbon, 15 to 29 flowers, 30 and up crown.
PetStage petStage(std::int64_t level) {
    if (level >= 30) return PetStage::crown;
    if (level >= 15) return PetStage::flowers;
    if (level >= 5) return PetStage::ribbon;
    return PetStage::baby;
}

std::string title(PetStage stage) {
    switch (stage) {
        case PetStage::baby: return tessel::L("아기");
        case PetStage::ribbon: return tessel::L("리본");
        case PetStage::flowers: return tessel::L("꽃 화관");
        case PetStage::crown: return tessel::L("왕관");
    }
    return {};
}

std::string_view rawValue(PetGauge gauge) {
    switch (gauge) {
        case PetGauge::food: return "food";
        case PetGauge::mood: return "mood";
        case PetGauge::energy: return "energy";
        case PetGauge::clean: return "clean";
    }
    return "food";
}

std::string title(PetGauge gauge) {
    switch (gauge) {
        case PetGauge::food: return tessel::L("배부름");
        case PetGauge::mood: return tessel::L("기분");
        case PetGauge::energy: return tessel::L("기운");
        case PetGauge::clean: return tessel::L("청결");
    }
    return {};
}

// The names follow the order of the variant's alternatives, since index() picks the entry.
// Reordering or inserting an alternative means doing the same here. A surplus name does not
// compile, but a missing one leaves an empty name at the end.
std::string_view PetEvent::name() const {
    static constexpr std::array<std::string_view, std::variant_size_v<Value>> names{
        "attended", "levelUp", "evolved", "missionDone", "focusDone",
        "hungry",   "wentAway", "cameHome", "restDone",  "eyeRest"};
    return names[value.index()];
}

// A new pet owns the starter items and has the bed in slot 3, the first floor slot. Setting
// today's number here keeps the first advance on the same day from treating it as a day change.
// decode also builds on this state.
PetState::PetState(double now, const LocalCalendar& calendar)
    : updated(now), lastCare(now), owned(PetCatalog::starterItems()), slots{{{}, {}, {}, "bed", {}, {}}} {
    today.day = calendar.dayNumber(now);
}

// MARK: - Stored form

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The stored dates count from 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDate = 978'307'200.0;

std::optional<double> readNumber(const Json& json) {
    // Whole and fractional numbers both pass; a number written as text does not.
    if (!json.is_number()) return std::nullopt;
    return json.get<double>();
}

// A whole number that fits in 64 signed bits; 3.0 reads as 3, 3.5 and "3" do not read.
std::optional<std::int64_t> readInteger(const Json& json) {
    // Tested first because is_number_integer is also true for unsigned values, and reading one
    // above the signed maximum directly would turn it into a wrong number.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (json.is_number_float()) {
        const double value = json.get<double>();
        // Below 9.0e15 a double still holds each whole number exactly and the cast cannot
        // overflow. NaN fails the first comparison and infinity the second.
        if (std::trunc(value) == value && std::fabs(value) < 9.0e15) return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

// Turns a stored date into seconds since 1970, the form the rest of the state uses; json subtracts
// the same constant.
std::optional<double> readDate(const Json& json) {
    const auto seconds = readNumber(json);
    if (!seconds) return std::nullopt;
    return *seconds + kReferenceDate;
}

std::optional<PetMissionKind> readMissionKind(const Json& json) {
    if (!json.is_string()) return std::nullopt;
    return tessel::fromRawValue<PetMissionKind>(json.get_ref<const std::string&>());
}

std::optional<std::int64_t> readIntegerKey(std::string_view key) {
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!key.empty() && key.front() == '+') key.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // The whole key must be used up: "12" and "-5" read, "12a" does not, nor does a number too
    // large for 64 bits.
    if (error != std::errc() || end != key.data() + key.size() || key.empty()) return std::nullopt;
    return value;
}

// Readers of one member each: they give nothing when the member has the wrong shape.

std::optional<std::set<std::string>> readStringSet(const Json& json) {
    if (!json.is_array()) return std::nullopt;
    std::set<std::string> strings;
    for (const auto& element : json) {
        // One element of another type refuses the whole list, and take then keeps the set already
        // there. Repeated strings merge.
        if (!element.is_string()) return std::nullopt;
        strings.insert(element.get<std::string>());
    }
    return strings;
}

// Padded with empty slots, or cut, to the slot count.
std::optional<std::array<std::optional<std::string>, PetState::slotCount>> readSlotList(const Json& json) {
    if (!json.is_array()) return std::nullopt;
    std::array<std::optional<std::string>, PetState::slotCount> slots{};
    std::size_t index = 0;
    for (const auto& element : json) {
        // Checked for each element, even those past the last slot, so one number anywhere refuses
        // the list.
        if (!element.is_null() && !element.is_string()) return std::nullopt;
        if (index < slots.size() && element.is_string()) slots[index] = element.get<std::string>();
        // Empty slots advance the index as well, so each item returns to the position it was saved
        // from.
        ++index;
    }
    return slots;
}

std::optional<std::map<std::int64_t, std::int64_t>> readFocusLog(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    std::map<std::int64_t, std::int64_t> log;
    for (const auto& [key, value] : json.items()) {
        const auto day = readIntegerKey(key);
        const auto count = readInteger(value);
        // A single unreadable day or count refuses the whole log rather than giving a partial one.
        if (!day || !count) return std::nullopt;
        log[*day] = *count;
    }
    return log;
}

std::optional<PetFocus> readFocus(const Json& json) {
    // Both members must exist before they are looked up: operator[] on a const object must not be
    // given a missing key.
    if (!json.is_object() || !json.contains("mode") || !json.contains("endsAt")) return std::nullopt;
    const auto& mode = json["mode"];
    const auto endsAt = readDate(json["endsAt"]);
    if (!endsAt || !mode.is_string()) return std::nullopt;
    if (mode == "work") return PetFocus{PetFocus::Mode::work, *endsAt};
    if (mode == "rest") return PetFocus{PetFocus::Mode::rest, *endsAt};
    return std::nullopt;
}

// An entry lacking a member, or with one of the wrong kind, is left out; the others stay.
std::optional<std::vector<PetDiaryEntry>> readDiary(const Json& json) {
    if (!json.is_array()) return std::nullopt;
    std::vector<PetDiaryEntry> entries;
    for (const auto& element : json) {
        if (!element.is_object() || !element.contains("day") || !element.contains("date") ||
            !element.contains("text")) {
            continue;
        }
        const auto day = readInteger(element["day"]);
        const auto when = readDate(element["date"]);
        const auto& text = element["text"];
        if (!day || !when || !text.is_string()) continue;
        entries.push_back({*day, *when, text.get<std::string>()});
    }
    return entries;
}

// Accepts two shapes: the array of alternating kind and count that json writes, and an object from
// kind to count.
std::map<PetMissionKind, std::int64_t> readCounts(const Json& json) {
    std::map<PetMissionKind, std::int64_t> result;
    if (json.is_array()) {
        // Alternating kind and count, read up to the first pair that is not a text and a whole number.
        for (std::size_t i = 0; i + 1 < json.size(); i += 2) {
            const auto count = readInteger(json[i + 1]);
            if (!json[i].is_string() || !count) break;
            // An unknown kind is passed over together with its count. From ["feed", 2, "x", 1,
            // "wash"] only feed 2 is kept, since the last word has no partner.
            if (const auto kind = readMissionKind(json[i])) result[*kind] = *count;
        }
        return result;
    }
    if (!json.is_object()) return result;
    for (const auto& [key, value] : json.items()) {
        const auto count = readInteger(value);
        // Stricter than the array form: one bad count empties the result instead of keeping what
        // was read before it.
        if (!count) return {};
        if (const auto kind = tessel::fromRawValue<PetMissionKind>(key)) result[*kind] = *count;
    }
    return result;
}

std::set<PetMissionKind> readDone(const Json& json) {
    std::set<PetMissionKind> result;
    if (!json.is_array()) return result;
    for (const auto& element : json) {
        // An element that is not text discards the whole set, while text naming no known kind is
        // just skipped.
        if (!element.is_string()) return {};
        if (const auto kind = readMissionKind(element)) result.insert(*kind);
    }
    return result;
}

std::optional<PetDay> readDay(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    PetDay result;
    if (json.contains("day")) {
        const auto dayNumber = readInteger(json["day"]);
        // An unreadable day number refuses the whole of today, so its counts are not credited to
        // some other day. decode then keeps the day it derived from the update time.
        if (!dayNumber) return std::nullopt;
        result.day = *dayNumber;
    }
    // A missing or unreadable counter becomes 0 and leaves the rest of the day intact.
    const auto counter = [&](const char* key) {
        return json.contains(key) ? readInteger(json[key]).value_or(0) : 0;
    };
    result.coins = counter("coins");
    result.levelUps = counter("levelUps");
    result.bonus = counter("bonus");
    if (json.contains("done")) result.done = readDone(json["done"]);
    if (json.contains("counts")) result.counts = readCounts(json["counts"]);
    return result;
}

// Replaces target with the member read by reader, when the member is present and reads.
template <class T, class Reader>
void take(const Json& object, const char* key, T& target, Reader reader) {
    // The target keeps its value both when the key is absent and when the reader refuses, so the
    // defaults set before decode's calls matter.
    const auto found = object.find(key);
    if (found == object.end()) return;
    if (auto value = reader(*found)) target = std::move(*value);
}

std::optional<bool> readBoolean(const Json& json) {
    if (!json.is_boolean()) return std::nullopt;
    return json.get<bool>();
}

std::optional<std::string> readString(const Json& json) {
    if (!json.is_string()) return std::nullopt;
    return json.get<std::string>();
}

}  // namespace

// Writes compact JSON with the members in the order they are assigned here. Optional members are
// left out when empty, and decode reads that absence as empty again.
std::string PetState::json() const {
    OrderedJson out;
    out["food"] = food;
    out["mood"] = mood;
    out["energy"] = energy;
    out["clean"] = clean;
    out["level"] = level;
    out["xp"] = xp;
    out["coins"] = coins;
    out["updated"] = updated - kReferenceDate;
    out["lastCare"] = lastCare - kReferenceDate;
    if (awaySince) out["awaySince"] = *awaySince - kReferenceDate;
    out["adopted"] = adopted;
    out["wallpaper"] = wallpaper;
    out["floor"] = floor;
    out["owned"] = owned;
    // ordered_json keeps its members in a vector, so adding another key to out can move this
    // array. The reference is good only until then, which is why the array is filled right away;
    // the arrays below follow the same rule.
    auto& slotArray = out["slots"] = OrderedJson::array();
    // An empty slot is written as null to hold its place.
    for (const auto& slot : slots) slotArray.push_back(slot ? OrderedJson(*slot) : OrderedJson());

    OrderedJson todayJson;
    todayJson["day"] = today.day;
    // One flat list, kind then count, which is the array form readCounts takes in pairs.
    auto& countArray = todayJson["counts"] = OrderedJson::array();
    for (const auto& [kind, count] : today.counts) {
        countArray.push_back(rawValue(kind));
        countArray.push_back(count);
    }
    auto& doneArray = todayJson["done"] = OrderedJson::array();
    for (const auto kind : today.done) doneArray.push_back(rawValue(kind));
    todayJson["coins"] = today.coins;
    todayJson["levelUps"] = today.levelUps;
    todayJson["bonus"] = today.bonus;
    out["today"] = std::move(todayJson);

    auto& diaryArray = out["diary"] = OrderedJson::array();
    for (const auto& entry : diary) {
        diaryArray.push_back({{"day", entry.day}, {"date", entry.date - kReferenceDate}, {"text", entry.text}});
    }
    auto& log = out["focusLog"] = OrderedJson::object();
    // JSON keys are text, so the day number is written as digits and parsed back by
    // readIntegerKey.
    for (const auto& [logDay, count] : focusLog) log[std::to_string(logDay)] = count;
    out["attendStreak"] = attendStreak;
    if (lastAttendDay) out["lastAttendDay"] = *lastAttendDay;
    if (focus) {
        out["focus"] = {{"mode", focus->mode == PetFocus::Mode::work ? "work" : "rest"},
                        {"endsAt", focus->endsAt - kReferenceDate}};
    }
    out["eyeRest"] = eyeRest;
    if (activeSince) out["activeSince"] = *activeSince - kReferenceDate;
    out["resting"] = resting;
    out["hungryNoted"] = hungryNoted;
    // No indentation, and text stays UTF-8 instead of being escaped. Bytes that are not valid
    // UTF-8 are replaced; the default handler would throw and nothing would be saved.
    return out.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// Gives nothing when the text is not a JSON object or has no readable update time. Any other
// damage leaves a usable pet.
std::optional<PetState> PetState::decode(std::string_view text, const LocalCalendar& calendar) {
    const Json json = tessel::jsondepth::parse(text).value;
    if (!json.is_object()) return std::nullopt;
    const auto found = json.find("updated");
    if (found == json.end()) return std::nullopt;
    const auto updatedDate = readDate(*found);
    if (!updatedDate) return std::nullopt;

    // The saved update time stands in for now, so a missing lastCare becomes that moment and a
    // missing today gets that date's day number. The next advance then counts the time since the
    // save.
    PetState state(*updatedDate, calendar);
    take(json, "food", state.food, readNumber);
    take(json, "mood", state.mood, readNumber);
    take(json, "energy", state.energy, readNumber);
    take(json, "clean", state.clean, readNumber);
    take(json, "level", state.level, readInteger);
    take(json, "xp", state.xp, readInteger);
    take(json, "coins", state.coins, readInteger);
    take(json, "lastCare", state.lastCare, readDate);
    // The target is optional and starts empty, so a save without this member means the pet is at
    // home.
    take(json, "awaySince", state.awaySince, readDate);
    take(json, "adopted", state.adopted, readBoolean);
    take(json, "wallpaper", state.wallpaper, readString);
    take(json, "floor", state.floor, readString);
    take(json, "owned", state.owned, readStringSet);
    // A readable list replaces the default wholly, so a room saved empty stays empty; without one
    // the starter bed is back in its slot.
    take(json, "slots", state.slots, readSlotList);
    take(json, "today", state.today, readDay);
    take(json, "diary", state.diary, readDiary);
    take(json, "focusLog", state.focusLog, readFocusLog);
    take(json, "attendStreak", state.attendStreak, readInteger);
    take(json, "lastAttendDay", state.lastAttendDay, readInteger);
    take(json, "focus", state.focus, readFocus);
    take(json, "eyeRest", state.eyeRest, readBoolean);
    take(json, "activeSince", state.activeSince, readDate);
    take(json, "resting", state.resting, readBoolean);
    take(json, "hungryNoted", state.hungryNoted, readBoolean);
    return state;
}

}  // namespace kettlemoor
