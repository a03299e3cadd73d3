#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

// The paw cat's coat.
enum class DriftCoat { mackerel, cheese, calico, tuxedo, gray, black };
inline constexpr std::array<DriftCoat, 6> allDriftCoats = {DriftCoat::mackerel, DriftCoat::cheese, DriftCoat::calico,
                                                           DriftCoat::tuxedo,   DriftCoat::gray,   DriftCoat::black};
// "korean-shorthair", "cheese-tabby", "calico", "tuxedo", "russian-blue", "black-cat".
std::string_view rawValue(DriftCoat coat);
std::optional<DriftCoat> driftCoatNamed(std::string_view raw);
// "고등어", "치즈", "삼색이", "턱시도", "회색", "까망이", localised.
std::string labelWord(DriftCoat coat);

// The paw cat's size.
enum class DriftCatSize { small, normal, large, huge };
inline constexpr std::array<DriftCatSize, 4> allDriftCatSizes = {DriftCatSize::small, DriftCatSize::normal,
                                                                 DriftCatSize::large, DriftCatSize::huge};
// "small", "normal", "large", "huge".
std::string_view rawValue(DriftCatSize size);
std::optional<DriftCatSize> driftCatSizeNamed(std::string_view raw);
// "작게", "보통", "크게", "아주 크게", localised.
std::string labelWord(DriftCatSize size);
// Points per art pixel: 1.5, 2, 3, 4.
double pixelSize(DriftCatSize size);

// The settings of the distraction guard and of the day record, with their stored keys.
struct DriftSettings {
    struct Keys {
        static constexpr std::string_view on = "drift.on";
        static constexpr std::string_view withTimer = "drift.withTimer";
        static constexpr std::string_view hoursOn = "drift.hoursOn";
        static constexpr std::string_view hours = "drift.hours";
        static constexpr std::string_view tabs = "drift.tabs";
        static constexpr std::string_view deniedBrowsers = "drift.denied";
        static constexpr std::string_view needed = "drift.needed";
        static constexpr std::string_view profile = "drift.profile";
        static constexpr std::string_view lists = "drift.lists";
        static constexpr std::string_view useAI = "drift.ai";
        static constexpr std::string_view cat = "drift.cat";
        static constexpr std::string_view coat = "drift.coat";
        static constexpr std::string_view catSize = "drift.catSize";
        static constexpr std::string_view catPlays = "drift.catPlays";
        static constexpr std::string_view paw = "drift.paw";
        static constexpr std::string_view pawSeconds = "drift.pawSeconds";
        static constexpr std::string_view protectedApps = "drift.protected";
        static constexpr std::string_view dayOn = "day.on";
        static constexpr std::string_view dayKeep = "day.keep";
        static constexpr std::string_view videoDrift = "day.videoDrift";
        static constexpr std::string_view dayRing = "day.ring";
        static constexpr std::string_view memo = "day.memo";
        static constexpr std::string_view dayAI = "day.ai";
        static constexpr std::string_view dayAIFor = "day.aiFor";
    };

    static constexpr std::size_t profileStoredLength = 120;  // characters kept in the store
    static constexpr std::size_t memoLength = 4000;          // characters kept, the newest
    static constexpr int neededMin = 1, neededMax = 4;
    static constexpr double pawSecondsMin = 2, pawSecondsMax = 6;

    bool on = false;
    bool withTimer = false;
    bool hoursOn = true;
    DriftHours hours;
    bool tabs = false;
    std::vector<std::string> deniedBrowsers;
    int needed = 2;
    std::string profile;
    DriftLists lists;
    bool useAI = false;
    bool cat = false;
    DriftCoat coat = DriftCoat::mackerel;
    DriftCatSize catSize = DriftCatSize::normal;
    bool catPlays = true;
    bool paw = false;
    double pawSeconds = 3;
    std::vector<std::string> protectedApps;
    bool dayOn = false;
    int dayKeep = 7;
    bool videoDrift = true;
    bool dayRing = false;
    std::string memo;
    bool dayAI = false;
    // The AI the user agreed to send the day record to (DayAI::consentName); empty for none.
    std::string dayAIFor;

    // Every key with its default; needed and pawSeconds are clamped, dayKeep is 7 or 30.
    static DriftSettings read(const platform::SettingsStore& store);

    friend bool operator==(const DriftSettings&, const DriftSettings&) = default;
};

// The stored forms the guard writes: hours and lists as compact JSON data.
std::vector<std::uint8_t> storedHours(const DriftHours& hours);
std::vector<std::uint8_t> storedLists(const DriftLists& lists);

}  // namespace kettlemoor
