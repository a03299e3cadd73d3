#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Assistant/WorkSchedule.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// How often the character speaks first.
enum class NudgeFrequency : std::uint8_t { off, rarely, normal, often };

std::string_view rawValue(NudgeFrequency frequency);
// "끄기", "가끔", "보통", "자주"
std::string label(NudgeFrequency frequency);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::NudgeFrequency> {
    using T = kettlemoor::NudgeFrequency;
    static constexpr std::array values{T::off, T::rarely, T::normal, T::often};
};

namespace kettlemoor {

// The assistant's options that the character's speech relies on. Each property reads its key
// once when made and writes it on every assignment; willChange is announced before each.
class AssistantSettings {
public:
    explicit AssistantSettings(std::shared_ptr<platform::SettingsStore> defaults);
    AssistantSettings(const AssistantSettings&) = delete;
    AssistantSettings& operator=(const AssistantSettings&) = delete;

    // Over AppDefaults::store(), made on first use.
    static AssistantSettings& shared();

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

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

    // The first-run frequency: off when an earlier installation left its marks in the store,
    // else rarely.
    static NudgeFrequency firstNudges(const platform::SettingsStore& defaults);
};

}  // namespace kettlemoor
