#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Assistant/Settings/KeyringSetting.hpp"
#include "Kettlemoor/Assistant/Prompt/WorkSchedule.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// How often the character speaks first.
enum class NudgeFrequency : std::uint8_t { off, rarely, normal, often };

std::string_view rawValue(NudgeFrequency frequency);
// "끄기", "가끔", "보통", "자주"
std::string label(NudgeFrequency frequency);

// Which push service carries the phone alerts.
enum class PhoneService : std::uint8_t { ntfy, pushover };

std::string_view rawValue(PhoneService service);
// "ntfy (무료)", "Pushover (내 키)"
std::string label(PhoneService service);

// The happenings that may be pushed to the phone.
enum class PhoneEvent : std::uint8_t { batteryLow, hot, taskDone, pet };

std::string_view rawValue(PhoneEvent event);
// "배터리 10%", "컴퓨터가 뜨거울 때", "오래 걸린 작업이 끝났을 때", "펫이 부를 때"
std::string label(PhoneEvent event);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::NudgeFrequency> {
    using T = kettlemoor::NudgeFrequency;
    static constexpr std::array values{T::off, T::rarely, T::normal, T::often};
};

template <>
struct tessel::EnumCases<kettlemoor::PhoneService> {
    using T = kettlemoor::PhoneService;
    static constexpr std::array values{T::ntfy, T::pushover};
};

template <>
struct tessel::EnumCases<kettlemoor::PhoneEvent> {
    using T = kettlemoor::PhoneEvent;
    static constexpr std::array values{T::batteryLow, T::hot, T::taskDone, T::pet};
};

namespace platform {
class SecretStore;
}

namespace kettlemoor {

// Every option of the assistant. Each property reads its key once when made and writes it on
// every assignment; willChange is announced before each. The phone service's topic, user key and
// token live in the keyring, never in the settings store.
class AssistantSettings {
public:
    // The phone items are kept in memory only, for the life of this object: for suites of the
    // screenshot modes, previews and tests, which must never reach the user's keyring.
    explicit AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults);
    // The phone items in that keyring. A missing topic is made and stored at once, unless the
    // keyring cannot be used: then there is no topic.
    AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults, platform::SecretStore& keyring);
    ~AssistantSettings();
    AssistantSettings(const AssistantSettings&) = delete;
    AssistantSettings& operator=(const AssistantSettings&) = delete;

    // Over AppDefaults::store(), made on first use; with the desktop keyring only while that
    // store is the user's own domain.
    static AssistantSettings& shared();

    platform::Signal<> willChange;

    // Whether the keyring the phone items live in can keep them (platform::SecretStore::available).
    bool keyringAvailable() const { return keyring_.available(); }

private:
    std::shared_ptr<platform::SettingsStore> defaults_;
    std::unique_ptr<platform::SecretStore> ownKeyring_;
    platform::SecretStore& keyring_;

public:
    // The speech style the persona uses.
    Setting<tessel::PersonaStyle> persona;
    // Read lines aloud.
    Setting<bool> voice;
    // The user's own versions of canned lines, by line key; stored as a dictionary of texts, and
    // read as none at all when any stored value is not a text.
    Setting<std::map<std::string, std::string>> lines;
    // How often the character speaks first. Missing or unknown: the first-run choice, written
    // back at once.
    Setting<NudgeFrequency> nudges;
    // The user's AI phrases the proactive lines; on unless a Boolean says otherwise.
    Setting<bool> aiNudges;
    // The day's fortune is told once in the morning.
    Setting<bool> fortuneMorning;
    // Lines nobody asked for stay silent until then (seconds since 1970); none removes the key.
    Setting<std::optional<double>> mutedUntil;
    // The working hours and the work-day reminders, kept as JSON; the default when missing or
    // not decodable.
    Setting<WorkSchedule> workHours;

    // Calendar event alerts and schedule answers.
    Setting<bool> calendar;
    // The minutes before an event at which its alerts are due, one alert per number. [10] when
    // missing, empty or holding anything but whole numbers; not checked against the presets.
    Setting<std::vector<int>> calendarLeads;
    // Reminder alerts and to-do answers.
    Setting<bool> reminders;
    // New-mail alerts from the mail application.
    Setting<bool> mail;
    // Alerts sent to the user's phone.
    Setting<bool> phone;
    // Every text but exactly "pushover" reads as ntfy.
    Setting<PhoneService> phoneService;
    // Stored as the raw texts sorted ascending. All four when missing or not a list of texts;
    // texts that name no event are dropped.
    Setting<std::set<PhoneEvent>> phoneEvents;
    // The program's URL scheme may make the character say a text.
    Setting<bool> urlSay;

    // Keyring items (service "com.marlo.kettlemoor.phone"); empty text deletes the item.
    KeyringSetting ntfyTopic;
    KeyringSetting pushoverUser;
    KeyringSetting pushoverToken;

    // The latest notice about an integration switch; memory only.
    platform::Published<std::optional<std::string>> integrationNotice;

    // The allowed alert leads: [[5], [10], [15, 5], [30, 10]].
    static const std::vector<std::vector<int>>& leadPresets();
    // The minutes joined by "·", then "분 전": [15, 5] gives "15·5분 전".
    static std::string leadLabel(const std::vector<int>& minutes);

    // The first-run frequency: off when an earlier installation left its marks in the store,
    // else rarely.
    static NudgeFrequency firstNudges(const platform::SettingsStore& defaults);

private:
    AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults, std::unique_ptr<platform::SecretStore> ownKeyring,
                      platform::SecretStore* keyring);

    platform::Subscription noticeForwarding_;
};

}  // namespace kettlemoor
