/*
 * Decides which imported settings are kept. filter() passes a setting only when its key is in the
 * keys() table, valid() finds the type the table gives it, and sane() finds its size or range
 * acceptable. The Problem messages shared with the staging code are also made here; these
 * functions return the Problem and leave the throwing to the caller.
 */
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::SetupFile {
namespace {

// A number may be stored as an integer or a real, so both are accepted.
bool isNumber(const Value& value) { return value.is<std::int64_t>() || value.is<double>(); }

// Order and length count: 15, 5 matches the preset {15, 5} but 5, 15 does not. An element without
// a number compares unequal, so it fails too.
bool sameNumbers(const Value::Array& values, const std::vector<std::int64_t>& preset) {
    if (values.size() != preset.size()) return false;
    for (std::size_t i = 0; i < preset.size(); ++i) {
        if (values[i].number() != static_cast<double>(preset[i])) return false;
    }
    return true;
}

// Limits for single numeric settings; a key not named here only has to be finite. NaN fails every
// comparison used here, and infinity fails the ranges, so the named keys need no separate test for
// them.
bool saneNumber(std::string_view key, double number) {
    if (key == "focus.goal") return number == 0 || number == 15 || number == 25 || number == 50;
    // Used as a whole step from 0 up to, but not including, weatherScaleCount: 1.0 passes and 1.5
    // does not.
    if (key == "weatherSize") return number == std::floor(number) && number >= 0 && number < weatherScaleCount;
    if (key == "weatherLat") return std::fabs(number) <= 90;
    if (key == "weatherLon") return std::fabs(number) <= 180;
    return std::isfinite(number);
}

}  // namespace

// Lists are compared whole, so {5} and {10} are accepted but {5, 10} is not.
const std::vector<std::vector<std::int64_t>>& calendarLeadPresets() {
    static const std::vector<std::vector<std::int64_t>> presets = {{5}, {10}, {15, 5}, {30, 10}};
    return presets;
}

// The table of settings that may be imported, built once on first use. A setting missing here is
// dropped by filter(), so a new one has to be added under the kind it is stored as.
const std::map<std::string, Kind, std::less<>>& keys() {
    static const auto table = [] {
        std::map<std::string, Kind, std::less<>> result;
        const auto add = [&result](Kind kind, std::initializer_list<const char*> names) {
            // emplace keeps the first entry, so a name listed under two kinds would keep the
            // earlier one.
            for (const char* name : names) result.emplace(name, kind);
        };
        add(Kind::boolean, {"showCPUPercent", "friendSounds", "settingsTextLarge", "expandDetails", "cursorBuddy",
                            "cursorBuddyPlay", "cursorBuddyCry", "quickAskSound", "quickAskShowAvatar",
                            "play.twoPlayer", "macDownloads", "macTrash", "macBusy", "friends.dance",
                            "weatherOnTop", "weatherShowTemp", "weatherChatter", "weatherSeasonal", "focus.menuBar",
                            "focus.menuEmoji", "focus.sound", "assistant.voice", "assistant.aiNudges",
                            "assistant.fortuneMorning"});
        add(Kind::string, {"character", "customCharacterID", "catID", "originalID", "renderStyle", "palette",
                           "motionLevel", "cursorBuddySize", "cursorBuddyBoost", "quickAskTheme", "quickAskTextSize",
                           "quickAskMotion", "play.p2Character", "weatherTheme", "weatherCity", "weatherTimeZone",
                           "focus.theme", "focus.size", "assistant.persona", "assistant.nudges"});
        add(Kind::number, {"cursorBuddyCryVolume", "weatherSize", "weatherLat", "weatherLon", "weatherX", "weatherY",
                           "focus.goal"});
        add(Kind::data, {"profile", "characterColors", "catLooks", "outfits", "hiddenCharacters", "motionPrefs",
                         "hangingFriends", "meadowFriends", "desktopRug", "desktopClones", "folderFriends",
                         "desktopToys", "assistant.workHours", "petState", "sponsor.gifts"});
        add(Kind::ints, {"assistant.calendarLeads"});
        add(Kind::stringMap, {"assistant.lines"});
        return result;
    }();
    return table;
}

Problem bad() { return Problem(tessel::L("브램블윅 설정 파일이 아니거나 망가진 파일이에요.")); }
Problem notAllowed() { return Problem(tessel::L("파일 안에 들어 있으면 안 되는 항목이 있어서 가져오지 않았어요.")); }
// The 300MB is fixed wording, while the limit itself is passed to inspect() and stage(), so the
// two have to be changed together.
Problem tooBig() { return Problem(tessel::L("너무 커요. 설정 파일에는 300MB까지만 담을 수 있어요.")); }
Problem fromNewerProgram() {
    return Problem(tessel::L("더 새 브램블윅에서 만든 파일이에요. 앱을 업데이트한 뒤 다시 가져와 주세요."));
}
Problem couldNotProcess() { return Problem(tessel::L("파일을 처리하지 못했어요.")); }

// The restored flag tells a handler whether the old folders are back in place, without reading the
// message.
SwapFailed::SwapFailed(bool wasRestored)
    : std::runtime_error(wasRestored ? "the folder swap stopped and was undone"
                                     : "the folder swap stopped and could not be undone"),
      restored(wasRestored) {}

Dirs Dirs::app() { return Dirs{platform::files::dataFolder()}; }

// Checks the type only, with no conversion; sizes and ranges are left to sane(). An empty list or
// map passes, since no element is of the wrong type.
bool valid(const Value& value, Kind kind) {
    switch (kind) {
        case Kind::boolean: return value.is<bool>();
        case Kind::string: return value.is<std::string>();
        case Kind::number: return isNumber(value);
        case Kind::data: return value.is<Value::Data>();
        case Kind::ints: {
            const auto* array = value.get<Value::Array>();
            if (!array) return false;
            for (const auto& element : *array) {
                if (!isNumber(element)) return false;
            }
            return true;
        }
        case Kind::stringMap: {
            const auto* dictionary = value.get<Value::Dictionary>();
            if (!dictionary) return false;
            for (const auto& [name, element] : *dictionary) {
                if (!element.is<std::string>()) return false;
            }
            return true;
        }
    }
    return false;
}

// Looks for numbers that are not finite or lie beyond 1e12 either way, at any depth; 1e12 itself
// passes. Text, Booleans and null are not looked at. The explicit stack keeps deep nesting from
// using up the call stack.
bool tame(const nlohmann::json& json) {
    std::vector<const nlohmann::json*> pending = {&json};
    while (!pending.empty()) {
        const nlohmann::json& value = *pending.back();
        pending.pop_back();
        if (value.is_number()) {
            const double number = value.get<double>();
            if (!std::isfinite(number) || std::fabs(number) > 1e12) return false;
        } else if (value.is_structured()) {
            for (const auto& element : value) pending.push_back(&element);
        }
    }
    return true;
}

// Checks size and range by the type the value holds. It expects valid() to have matched that type
// to the key already.
bool sane(std::string_view key, const Value& value) {
    if (const auto* data = value.get<Value::Data>()) {
        // The size is checked before parsing, so oversized data costs no parse.
        if (data->size() > maxSettingBytes) return false;
        const auto [parsed, tooDeep] = tessel::jsondepth::parse(*data);
        // Data that does not parse as JSON is accepted on its size alone; the order keeps a
        // discarded result away from tame().
        return !tooDeep && (parsed.is_discarded() || tame(parsed));
    }
    if (const auto* text = value.get<std::string>()) return text->size() <= maxSettingBytes;
    if (const auto* dictionary = value.get<Value::Dictionary>()) {
        std::size_t total = 0;
        for (const auto& [name, element] : *dictionary) {
            const auto* text = element.get<std::string>();
            // Names count as well as texts, so many short lines reach the limit as surely as one
            // long one. Stopping inside the loop avoids adding up the rest.
            total += name.size() + (text ? text->size() : 0);
            if (total > maxSettingBytes) return false;
        }
        return true;
    }
    if (const auto* array = value.get<Value::Array>()) {
        // An empty list passes valid() but is refused here, because no preset is empty.
        if (key != "assistant.calendarLeads") return true;
        for (const auto& preset : calendarLeadPresets()) {
            if (sameNumbers(*array, preset)) return true;
        }
        return false;
    }
    if (const auto number = value.number()) return saneNumber(key, *number);
    return true;
}

Settings filter(const Settings& settings) {
    Settings kept;
    for (const auto& [key, value] : settings) {
        const auto entry = keys().find(key);
        // The order matters: the entry may be read only once the key is known to be in the table,
        // and sane() relies on the type being right.
        if (entry != keys().end() && valid(value, entry->second) && sane(key, value)) kept.emplace(key, value);
    }
    return kept;
}

}  // namespace kettlemoor::SetupFile
