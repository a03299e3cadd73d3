#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How hard the wind blows on the hanging friends.
enum class WindLevel : std::uint8_t { calm, light, fresh, strong, local };
// The rope physics: a springy rope stretches, a taut one keeps a fixed reach.
enum class StringFeel : std::uint8_t { springy, taut };

std::string_view rawValue(WindLevel level);
std::string_view rawValue(StringFeel feel);

// What the user chooses for the hanging friends, stored as JSON data under "hangingFriends".
struct HangPrefs {
    static constexpr std::string_view settingsKey = "hangingFriends";
    static constexpr std::size_t slotCount = 5;

    bool on = false;
    std::int64_t count = 3;  // kept as stored; the scene clamps it to 1...5
    std::vector<HangSlot> slots = defaultSlots();
    WindLevel wind = WindLevel::light;
    bool sound = true;
    double volume = 0.5;
    bool onTop = false;
    bool fromTop = true;
    bool pokeOnHover = true;
    StringFeel feel = StringFeel::taut;

    friend bool operator==(const HangPrefs&, const HangPrefs&) = default;

    // Star, cloud, heart, moon and clover on thread ropes across the screen.
    static const std::vector<HangSlot>& defaultSlots();

    // The stored form: UTF-8 JSON with all ten keys; none when a value has no JSON form.
    std::optional<std::string> encoded() const;
    // None when the text is no JSON object, or any key or slot is rejected.
    static std::optional<HangPrefs> decoded(std::string_view json);
    // The prefs a stored value holds, else the defaults.
    static HangPrefs stored(const std::optional<platform::SettingsValue::Data>& data);
};

void from_json(const nlohmann::json& json, HangPrefs& prefs);

// The hanging friends' preferences, read once when the store is made and topped up to five slots
// (written back at once when that added any). Every assignment to prefs, changed or not,
// announces willChange and then writes the whole value. Main thread.
class HangingStore {
public:
    explicit HangingStore(std::shared_ptr<platform::SettingsStore> defaults);
    HangingStore(const HangingStore&) = delete;
    HangingStore& operator=(const HangingStore&) = delete;

    // Made on first use over the AppDefaults store of that moment.
    static HangingStore& shared();

    const std::shared_ptr<platform::SettingsStore>& defaults() const { return defaults_; }

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    Setting<HangPrefs> prefs;
};

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::WindLevel> {
    static constexpr std::array values{kettlemoor::WindLevel::calm, kettlemoor::WindLevel::light,
                                       kettlemoor::WindLevel::fresh, kettlemoor::WindLevel::strong,
                                       kettlemoor::WindLevel::local};
};
template <>
struct tessel::EnumCases<kettlemoor::StringFeel> {
    static constexpr std::array values{kettlemoor::StringFeel::springy, kettlemoor::StringFeel::taut};
};
