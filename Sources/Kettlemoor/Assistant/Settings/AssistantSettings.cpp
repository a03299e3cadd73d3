// Assistant/Settings holds the assistant's settings, keyring settings, line overrides, nudges.
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Kettlemoor/Assistant/Settings/TextDictionaryCodec.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/SecretStore.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// These strings are the stored form of the greetings. Changing one makes a schedule saved with it
// unreadable as a whole, because decodeWorkHours rejects unknown names. The return after the
// switch serves values outside the named ones.
std::string_view rawValue(WorkSchedule::Greet greet) {
    switch (greet) {
    case WorkSchedule::Greet::morning: return "morning";
    case WorkSchedule::Greet::lunch: return "lunch";
    case WorkSchedule::Greet::leave: return "leave";
    }
    return "morning";
}

// Searches by comparing with rawValue, so both directions share one table of names. A new kind has
// to join this list too, or it could be written but not read back.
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
    // Pairs each key with the address of its member, so one loop checks and fills all three.
    const std::array<std::pair<const char*, int*>, 3> fields{{{"start", &hours.start}, {"lunch", &hours.lunch}, {"end", &hours.end}}};
    for (const auto& [key, field] : fields) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        // Read at 64 bits and compared before narrowing, so a number too large for int rejects the
        // value instead of being cut down.
        const auto minutes = it->get<std::int64_t>();
        if (minutes < INT32_MIN || minutes > INT32_MAX) return std::nullopt;
        *field = int(minutes);
    }
    const auto days = json.find("days");
    const auto greet = json.find("greet");
    if (days == json.end() || !days->is_array() || greet == json.end() || !greet->is_array()) return std::nullopt;
    // A fresh WorkSchedule already holds Monday to Friday. Without the clear, a stored [7] would
    // read as 2 to 7 instead of Saturday alone. An empty array is accepted and means no days.
    hours.days.clear();
    for (const auto& day : *days) {
        if (!day.is_number_integer()) return std::nullopt;
        const auto number = day.get<std::int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
        hours.days.insert(int(number));
    }
    for (const auto& kind : *greet) {
        // The type test has to come first: get<std::string> throws on a JSON value that is not a
        // string.
        const auto found = kind.is_string() ? greetNamed(kind.get<std::string>()) : std::nullopt;
        if (!found) return std::nullopt;
        hours.greet.insert(*found);
    }
    return hours;
}

// Keeps the schedule as JSON text in a data value. A missing key and an unreadable value both give
// the defaults of WorkSchedule: 540, 720 and 1080 minutes are 9:00, 12:00 and 18:00, and days 2 to
// 6 are Monday to Friday.
Setting<WorkSchedule>::Codec workHoursCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto data = store.data(key);
            if (!data) return WorkSchedule{};
            const auto parsed = tessel::jsondepth::parse(*data).value;
            return decodeWorkHours(parsed).value_or(WorkSchedule{});
        },
        [](platform::SettingsStore& store, std::string_view key, const WorkSchedule& hours) {
            nlohmann::json greet = nlohmann::json::array();
            // Written as names because decodeWorkHours accepts only strings here; the JSON library
            // would turn a plain enum into a number.
            for (const auto kind : hours.greet) greet.push_back(rawValue(kind));
            const nlohmann::json json{{"start", hours.start}, {"lunch", hours.lunch}, {"end", hours.end},
                                      {"days", hours.days}, {"greet", greet}};
            const std::string text = json.dump();
            store.set(key, platform::SettingsValue::Data(text.begin(), text.end()));
        },
    };
}

// The fallback is not a constant: for a missing or unknown text it asks firstNudges, which looks
// at other keys of the same store. The answer can therefore change as the store fills, until the
// constructor of AssistantSettings writes it down.
Setting<NudgeFrequency>::Codec nudgesCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto text = store.string(key);
            const auto found = text ? tessel::fromRawValue<NudgeFrequency>(*text) : std::nullopt;
            return found.value_or(AssistantSettings::firstNudges(store));
        },
        [](platform::SettingsStore& store, std::string_view key, const NudgeFrequency& frequency) {
            store.set(key, std::string(rawValue(frequency)));
        },
    };
}

// Holds an optional moment as a date value in seconds since 1970. "None" has no stored form of its
// own: writing it removes the key, and a missing key or a value of another type reads as none.
Setting<std::optional<double>>::Codec dateCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) -> std::optional<double> {
            const auto stored = store.value(key);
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

// Reads the list whole or not at all: one item that is no integer, or does not fit int, gives the
// fallback of ten minutes, so [15, "x"] reads as {10} and not {15}. An empty array counts as unset
// and gives {10} too. The order of the items is kept.
Setting<std::vector<int>>::Codec leadsCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const std::vector<int> fallback{10};
            const auto stored = store.value(key);
            const auto* array = stored ? stored->get<platform::SettingsValue::Array>() : nullptr;
            if (!array || array->empty()) return fallback;
            std::vector<int> minutes;
            for (const auto& item : *array) {
                const auto* number = item.get<std::int64_t>();
                if (!number || *number < INT32_MIN || *number > INT32_MAX) return fallback;
                minutes.push_back(int(*number));
            }
            return minutes;
        },
        [](platform::SettingsStore& store, std::string_view key, const std::vector<int>& minutes) {
            platform::SettingsValue::Array array;
            for (const int minute : minutes) array.emplace_back(std::int64_t{minute});
            store.set(key, std::move(array));
        },
    };
}

// Differs from leadsCodec in how it treats gaps. No array at all means every event, while an empty
// array is a real choice and means none.
Setting<std::set<PhoneEvent>>::Codec phoneEventsCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto& all = tessel::allCases<PhoneEvent>();
            const std::set<PhoneEvent> every(all.begin(), all.end());
            const auto stored = store.value(key);
            const auto* array = stored ? stored->get<platform::SettingsValue::Array>() : nullptr;
            if (!array) return every;
            std::set<PhoneEvent> events;
            for (const auto& item : *array) {
                const auto* text = item.get<std::string>();
                // An item that is not text makes the whole value count as unset, but an unknown
                // name is merely skipped below: ["hot", "other"] reads as hot alone.
                if (!text) return every;
                if (const auto event = tessel::fromRawValue<PhoneEvent>(*text)) events.insert(*event);
            }
            return events;
        },
        [](platform::SettingsStore& store, std::string_view key, const std::set<PhoneEvent>& events) {
            std::vector<std::string> texts;
            for (const auto event : events) texts.emplace_back(rawValue(event));
            // Sorting by name makes the stored array independent of the order of the enum, so the
            // same choice is always written the same way.
            std::sort(texts.begin(), texts.end());
            platform::SettingsValue::Array array(texts.begin(), texts.end());
            store.set(key, std::move(array));
        },
    };
}

// The phone items of the screenshot suites and tests: this object's memory, nothing more.
class MemorySecrets final : public platform::SecretStore {
public:
    std::optional<Secret> load(std::string_view service, std::string_view account) override {
        const auto found = items_.find(name(service, account));
        if (found == items_.end()) return std::nullopt;
        return found->second;
    }
    // The third argument is ignored, and storing under a name that exists replaces its value.
    // Nothing here can refuse, hence the fixed true.
    bool store(std::string_view service, std::string_view account, std::string_view, const Secret& value) override {
        items_[name(service, account)] = value;
        return true;
    }
    void remove(std::string_view service, std::string_view account) override { items_.erase(name(service, account)); }

private:
    // The line break keeps the two parts apart: without it, service "ab" with account "c" and
    // service "a" with account "bc" would share one entry.
    static std::string name(std::string_view service, std::string_view account) {
        return std::string(service) + '\n' + std::string(account);
    }
    std::map<std::string, Secret> items_;
};

// The three phone items share this service name and differ by account. Under another name the
// items already in a user's keyring would no longer be found.
constexpr std::string_view phoneKeychain = "com.marlo.kettlemoor.phone";

}  // namespace

std::string_view rawValue(PhoneService service) {
    switch (service) {
    case PhoneService::ntfy: return "ntfy";
    case PhoneService::pushover: return "pushover";
    }
    return "ntfy";
}

// Text for display, looked up through tessel::L; the stored form is rawValue, so wording can
// change without touching saved settings.
std::string label(PhoneService service) {
    switch (service) {
    case PhoneService::ntfy: return tessel::L("ntfy (무료)");
    case PhoneService::pushover: return tessel::L("Pushover (내 키)");
    }
    return tessel::L("ntfy (무료)");
}

// phoneEventsCodec writes these names. Renaming one leaves events saved under the old name
// unrecognised, and the reader then drops them from the user's choice.
std::string_view rawValue(PhoneEvent event) {
    switch (event) {
    case PhoneEvent::batteryLow: return "batteryLow";
    case PhoneEvent::hot: return "hot";
    case PhoneEvent::taskDone: return "taskDone";
    case PhoneEvent::pet: return "pet";
    }
    return "batteryLow";
}

std::string label(PhoneEvent event) {
    switch (event) {
    case PhoneEvent::batteryLow: return tessel::L("배터리 10%");
    case PhoneEvent::hot: return tessel::L("컴퓨터가 뜨거울 때");
    case PhoneEvent::taskDone: return tessel::L("오래 걸린 작업이 끝났을 때");
    case PhoneEvent::pet: return tessel::L("펫이 부를 때");
    }
    return tessel::L("배터리 10%");
}

// Used by nudgesCodec and by the constructor's first write, so both store the same spelling. A
// renamed value would read as unknown and send the user back to firstNudges.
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

// Picks the frequency for a store that has no readable choice. Any one of the three keys marks a
// store that was in use before and gives off; a store with none of them gives rarely. The result
// holds only for the moment of the call, since one of these keys may be written later.
NudgeFrequency AssistantSettings::firstNudges(const platform::SettingsStore& defaults) {
    constexpr std::array upgradeMarkers{"claudeTokenCleared", "character", "profile"};
    const bool upgraded = std::any_of(upgradeMarkers.begin(), upgradeMarkers.end(),
                                      [&](const char* key) { return defaults.has(key); });
    return upgraded ? NudgeFrequency::off : NudgeFrequency::rarely;
}

// Each inner list is one choice, and {15, 5} stands for two leads, 15 and 5 minutes. The table is
// built on the first call and lives until the program ends, so the reference may be kept.
const std::vector<std::vector<int>>& AssistantSettings::leadPresets() {
    static const std::vector<std::vector<int>> presets{{5}, {10}, {15, 5}, {30, 10}};
    return presets;
}

// Joins the leads with a middle dot and puts them into one localized phrase: {30, 10} becomes
// "30·10" and then "30·10분 전".
std::string AssistantSettings::leadLabel(const std::vector<int>& minutes) {
    std::string joined;
    for (const int minute : minutes) {
        if (!joined.empty()) joined += "·";
        joined += std::to_string(minute);
    }
    return tessel::L("%@분 전", joined);
}

// Without a keyring the object makes its own MemorySecrets, so the phone items last only as long
// as the object does.
AssistantSettings::AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults)
    : AssistantSettings(std::move(defaults), std::make_unique<MemorySecrets>(), nullptr) {}

// The keyring is borrowed, not owned: it has to outlive this object, because the phone items keep
// working through it.
AssistantSettings::AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults, platform::SecretStore& keyring)
    : AssistantSettings(std::move(defaults), nullptr, &keyring) {}

// The two public forms each pass exactly one of ownKeyring and keyring; with neither, the
// reference would be bound through a null pointer. It is taken from the member ownKeyring_, as the
// parameter has been moved from by then. Members are initialised in the order the class declares
// them, so defaults_, ownKeyring_ and keyring_ must be declared before the settings built on them.
// The settings share one willChange, and changes of integrationNotice are forwarded to it.
AssistantSettings::AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults,
                                     std::unique_ptr<platform::SecretStore> ownKeyring, platform::SecretStore* keyring)
    : defaults_(std::move(defaults)),
      ownKeyring_(std::move(ownKeyring)),
      keyring_(keyring ? *keyring : *ownKeyring_),
      persona(*defaults_, "assistant.persona", codec::enumeration<tessel::PersonaStyle>(), willChange),
      voice(*defaults_, "assistant.voice", codec::lenientSwitch(), willChange),
      lines(*defaults_, "assistant.lines", codec::textDictionary(), willChange),
      nudges(*defaults_, "assistant.nudges", nudgesCodec(), willChange),
      aiNudges(*defaults_, "assistant.aiNudges", codec::strictSwitch(true), willChange),
      fortuneMorning(*defaults_, "assistant.fortuneMorning", codec::lenientSwitch(), willChange),
      mutedUntil(*defaults_, "assistant.mutedUntil", dateCodec(), willChange),
      workHours(*defaults_, "assistant.workHours", workHoursCodec(), willChange),
      calendar(*defaults_, "assistant.calendar", codec::lenientSwitch(), willChange),
      calendarLeads(*defaults_, "assistant.calendarLeads", leadsCodec(), willChange),
      reminders(*defaults_, "assistant.reminders", codec::lenientSwitch(), willChange),
      mail(*defaults_, "assistant.mail", codec::lenientSwitch(), willChange),
      phone(*defaults_, "assistant.phone", codec::lenientSwitch(), willChange),
      phoneService(*defaults_, "assistant.phoneService", codec::enumeration<PhoneService>(), willChange),
      phoneEvents(*defaults_, "assistant.phoneEvents", phoneEventsCodec(), willChange),
      urlSay(*defaults_, "assistant.urlSay", codec::lenientSwitch(), willChange),
      ntfyTopic(keyring_, std::string(phoneKeychain), "ntfy-topic", "Bramblewick ntfy topic", willChange),
      pushoverUser(keyring_, std::string(phoneKeychain), "pushover-user", "Bramblewick Pushover user key", willChange),
      pushoverToken(keyring_, std::string(phoneKeychain), "pushover-token", "Bramblewick Pushover token", willChange),
      noticeForwarding_(integrationNotice.willChange.connect([this] { willChange.emit(); })) {
    // A first run (or an unreadable choice) keeps the frequency it was given.
    const auto stored = defaults_->string(nudges.key());
    // The get runs through nudgesCodec into firstNudges, and the write fixes its answer. Otherwise
    // a fresh store would give rarely now, but off on a later start if a key such as "profile" had
    // been written in between. A readable choice is left untouched.
    if (!stored || !tessel::fromRawValue<NudgeFrequency>(*stored)) defaults_->set(nudges.key(), std::string(rawValue(nudges.get())));
    // A keyring that cannot be used reads as empty too, and would only refuse a new topic.
    if (ntfyTopic.get().empty() && keyring_.available()) ntfyTopic.set(Phone::newTopic());
}

AssistantSettings::~AssistantSettings() = default;

// Creates the one shared object on the first call; the language guarantees that concurrent first
// calls still build it once.
AssistantSettings& AssistantSettings::shared() {
    static const auto settings = [] {
        // The same store answers isOwner and then backs the settings, so the choice between the
        // desktop keyring and memory always fits the store in use.
        auto store = AppDefaults::store();
        // A screenshot suite keeps its phone items in memory: the user's own never reach a picture.
        return AppDefaults::isOwner(*store) ? std::make_unique<AssistantSettings>(store, platform::SecretStore::desktop())
                                            : std::make_unique<AssistantSettings>(store);
    }();
    return *settings;
}

}  // namespace kettlemoor
