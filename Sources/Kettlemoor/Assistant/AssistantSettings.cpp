/*
 * Loads and saves the assistant's options through codecs, each pairing a read from the settings
 * store with a write back to it. The constructor binds one codec to each key, so every value is
 * read while the object is being built. Work hours travel as JSON bytes, nudge frequency as a word
 * and the mute time as a date. Input that cannot be decoded turns into a default instead of an
 * error, and the nudge default depends on which other keys the store already holds.
 */
#include "Kettlemoor/Assistant/AssistantSettings.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Assistant/TextDictionaryCodec.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor {
namespace {

std::string_view rawValue(WorkSchedule::Greet greet) {
    switch (greet) {
    case WorkSchedule::Greet::morning: return "morning";
    case WorkSchedule::Greet::lunch: return "lunch";
    case WorkSchedule::Greet::leave: return "leave";
    }
    return "morning";
}

// Compares against rawValue, so the spellings live in one place. The match is exact: "lunch" is
// found, "Lunch" is not. A new kind has to join this list too, or its stored name makes the whole
// schedule unreadable.
std::optional<WorkSchedule::Greet> greetNamed(std::string_view text) {
    for (const auto greet : {WorkSchedule::Greet::morning, WorkSchedule::Greet::lunch, WorkSchedule::Greet::leave}) {
        if (rawValue(greet) == text) return greet;
    }
    return std::nullopt;
}

// All five keys are required; a missing or mistyped key, or a reminder that names no kind, makes
// the whole value unreadable.
std::optional<WorkSchedule> decodeWorkHours(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    WorkSchedule hours;
    const std::array<std::pair<const char*, int*>, 3> fields{{{"start", &hours.start}, {"lunch", &hours.lunch}, {"end", &hours.end}}};
    for (const auto& [key, field] : fields) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        const auto minutes = it->get<std::int64_t>();
        // Checked while still 64 bits wide, because the cast below would change a number such as
        // 3000000000 that does not fit an int.
        if (minutes < INT32_MIN || minutes > INT32_MAX) return std::nullopt;
        *field = int(minutes);
    }
    const auto days = json.find("days");
    const auto greet = json.find("greet");
    if (days == json.end() || !days->is_array() || greet == json.end() || !greet->is_array()) return std::nullopt;
    // Whatever days a default WorkSchedule starts with are dropped, so the set ends up with the
    // stored days alone.
    hours.days.clear();
    for (const auto& day : *days) {
        if (!day.is_number_integer()) return std::nullopt;
        const auto number = day.get<std::int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
        hours.days.insert(int(number));
    }
    for (const auto& kind : *greet) {
        // The is_string test must come first, since get<std::string>() throws on any other JSON
        // type.
        const auto found = kind.is_string() ? greetNamed(kind.get<std::string>()) : std::nullopt;
        if (!found) return std::nullopt;
        hours.greet.insert(*found);
    }
    return hours;
}

Setting<WorkSchedule>::Codec workHoursCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto data = store.data(key);
            if (!data) return WorkSchedule{};
            // The final false turns parse exceptions off. Broken text gives a discarded value,
            // which is not an object, so decodeWorkHours refuses it and the default schedule is
            // used.
            const auto parsed = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
            return decodeWorkHours(parsed).value_or(WorkSchedule{});
        },
        [](platform::SettingsStore& store, std::string_view key, const WorkSchedule& hours) {
            nlohmann::json greet = nlohmann::json::array();
            // Kinds are stored by name rather than by enumerator number, so reordering the enum
            // leaves saved schedules readable.
            for (const auto kind : hours.greet) greet.push_back(rawValue(kind));
            const nlohmann::json json{{"start", hours.start}, {"lunch", hours.lunch}, {"end", hours.end},
                                      {"days", hours.days}, {"greet", greet}};
            const std::string text = json.dump();
            store.set(key, platform::SettingsValue::Data(text.begin(), text.end()));
        },
    };
}

Setting<NudgeFrequency>::Codec nudgesCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto text = store.string(key);
            const auto found = text ? tessel::fromRawValue<NudgeFrequency>(*text) : std::nullopt;
            // Reached for a missing key and for an unknown word alike. The store is passed along
            // because the default depends on its other keys.
            return found.value_or(AssistantSettings::firstNudges(store));
        },
        [](platform::SettingsStore& store, std::string_view key, const NudgeFrequency& frequency) {
            // The Greet overload in this unnamed namespace hides the outer rawValue from ordinary
            // lookup; this call still finds it through the namespace of its argument's type.
            store.set(key, std::string(rawValue(frequency)));
        },
    };
}

Setting<std::optional<double>>::Codec dateCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) -> std::optional<double> {
            const auto stored = store.value(key);
            // The pointer looks into stored, which therefore has to stay alive until the seconds
            // are returned. A value of any other type counts as no date.
            const auto* date = stored ? stored->get<platform::SettingsValue::Date>() : nullptr;
            if (!date) return std::nullopt;
            return date->secondsSince1970;
        },
        [](platform::SettingsStore& store, std::string_view key, const std::optional<double>& moment) {
            if (moment) {
                store.set(key, platform::SettingsValue::Date{*moment});
            } else {
                store.remove(key);
            }
        },
    };
}

}  // namespace

// These words are what nudgesCodec and the constructor put in the store, so they must stay stable
// across releases, unlike the translated text from label.
std::string_view rawValue(NudgeFrequency frequency) {
    switch (frequency) {
    case NudgeFrequency::off: return "off";
    case NudgeFrequency::rarely: return "rarely";
    case NudgeFrequency::normal: return "normal";
    case NudgeFrequency::often: return "often";
    }
    return "off";
}

std::string label(NudgeFrequency frequency) {
    switch (frequency) {
    case NudgeFrequency::off: return tessel::L("끄기");
    case NudgeFrequency::rarely: return tessel::L("가끔");
    case NudgeFrequency::normal: return tessel::L("보통");
    case NudgeFrequency::often: return tessel::L("자주");
    }
    return tessel::L("끄기");
}

// One marker key is enough and its value is not looked at: a store holding just "profile" gives
// off, an empty one gives rarely. It is static because nudgesCodec calls it while the
// AssistantSettings object is still under construction.
NudgeFrequency AssistantSettings::firstNudges(const platform::SettingsStore& defaults) {
    constexpr std::array upgradeMarkers{"claudeTokenCleared", "character", "profile"};
    const bool upgraded = std::any_of(upgradeMarkers.begin(), upgradeMarkers.end(),
                                      [&](const char* key) { return defaults.has(key); });
    return upgraded ? NudgeFrequency::off : NudgeFrequency::rarely;
}

// The store must not be null, as it is dereferenced at once. Members are built in declaration
// order, so willChange and defaults_ have to stay declared ahead of the settings that use them.
AssistantSettings::AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      persona(*defaults_, "assistant.persona", codec::enumeration<tessel::PersonaStyle>(), willChange),
      voice(*defaults_, "assistant.voice", codec::lenientSwitch(), willChange),
      lines(*defaults_, "assistant.lines", codec::textDictionary(), willChange),
      nudges(*defaults_, "assistant.nudges", nudgesCodec(), willChange),
      aiNudges(*defaults_, "assistant.aiNudges", codec::strictSwitch(true), willChange),
      fortuneMorning(*defaults_, "assistant.fortuneMorning", codec::lenientSwitch(), willChange),
      mutedUntil(*defaults_, "assistant.mutedUntil", dateCodec(), willChange),
      workHours(*defaults_, "assistant.workHours", workHoursCodec(), willChange) {
    // A first run (or an unreadable choice) keeps the frequency it was given.
    const auto stored = defaults_->string(nudges.key());
    // Saving the choice now fixes it: a marker key that appears later would otherwise turn rarely
    // into off at the next start. The write goes straight to the store, not through an assignment
    // to nudges.
    if (!stored || !tessel::fromRawValue<NudgeFrequency>(*stored)) defaults_->set(nudges.key(), std::string(rawValue(nudges.get())));
}

AssistantSettings& AssistantSettings::shared() {
    static AssistantSettings settings(AppDefaults::store());
    return settings;
}

}  // namespace kettlemoor
