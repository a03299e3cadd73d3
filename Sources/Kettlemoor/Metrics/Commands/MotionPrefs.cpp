/*
 * Converts the motion settings to and from JSON and keeps them in the settings store. Conversion
 * is nested: the preferences convert three entries, and each entry its choice and frequency. The
 * readers report bad input by throwing, and load() turns those exceptions into the defaults.
 */
#include "Kettlemoor/Metrics/Commands/MotionPrefs.hpp"

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {

// The kind becomes the single key of an object, as in {"off":{}}; a motion carries its value one
// level down, under "_0". extraMotion() may be dereferenced there because it is filled for exactly
// that kind.
void to_json(nlohmann::json& json, const MotionChoice& choice) {
    switch (choice.kind()) {
    case MotionChoice::Kind::standard: json = {{"standard", nlohmann::json::object()}}; break;
    case MotionChoice::Kind::off: json = {{"off", nlohmann::json::object()}}; break;
    case MotionChoice::Kind::motion: json = {{"motion", {{"_0", *choice.extraMotion()}}}}; break;
    }
}

void from_json(const nlohmann::json& json, MotionChoice& choice) {
    // Counts the known keys. A non-object counts 0 and {"standard":{},"off":{}} counts 2, so both
    // are refused; an unknown key beside one known key is ignored.
    int cases = 0;
    for (const char* name : {"standard", "off", "motion"}) cases += json.is_object() && json.contains(name) ? 1 : 0;
    if (cases != 1) throw nlohmann::json::type_error::create(302, "Invalid number of keys found, expected one.", &json);
    if (json.contains("standard")) {
        if (!json["standard"].is_object()) throw nlohmann::json::type_error::create(302, "standard is no object", &json);
        choice = MotionChoice::standard();
    } else if (json.contains("off")) {
        if (!json["off"].is_object()) throw nlohmann::json::type_error::create(302, "off is no object", &json);
        choice = MotionChoice::off();
    } else {
        // at() throws on a missing key, so an incomplete motion is refused like the other
        // malformed forms.
        choice = MotionChoice::motion(json.at("motion").at("_0").get<tessel::ExtraMotion>());
    }
}

void to_json(nlohmann::json& json, const MotionPrefs::Entry& entry) {
    json = {{"choice", entry.choice}, {"frequency", entry.frequency}};
}

void from_json(const nlohmann::json& json, MotionPrefs::Entry& entry) {
    entry.choice = json.at("choice").get<MotionChoice>();
    entry.frequency = json.at("frequency").get<MotionFrequency>();
}

void to_json(nlohmann::json& json, const MotionPrefs& prefs) {
    json = {{"lowBattery", prefs.lowBattery}, {"charging", prefs.charging}, {"busy", prefs.busy}};
}

void from_json(const nlohmann::json& json, MotionPrefs& prefs) {
    prefs.lowBattery = json.at("lowBattery").get<MotionPrefs::Entry>();
    prefs.charging = json.at("charging").get<MotionPrefs::Entry>();
    prefs.busy = json.at("busy").get<MotionPrefs::Entry>();
}

MotionPrefs MotionPrefs::load(const platform::SettingsStore& defaults) {
    const auto data = defaults.data(settingsKey);
    if (!data) return {};
    // Parsing and conversion share one try block, so an error in the last entry also discards the
    // entries already read and no half-filled result gets out.
    try {
        return tessel::jsondepth::parseOrThrow(*data).get<MotionPrefs>();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

void MotionPrefs::save(platform::SettingsStore& defaults) const {
    const std::string json = nlohmann::json(*this).dump();
    defaults.set(settingsKey, platform::SettingsValue::Data(json.begin(), json.end()));
}

}  // namespace kettlemoor
