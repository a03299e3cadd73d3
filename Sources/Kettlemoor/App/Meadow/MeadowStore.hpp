#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The ornament between a hanging friend's rope and its character.
enum class Charm : std::uint8_t { none, cloud, star, moon, heart, drop, clover };
// The kind of rope a hanging friend hangs on.
enum class Rope : std::uint8_t { thread, ribbon, beads, vine, scarf };

std::string_view rawValue(Charm charm);
std::string_view rawValue(Rope rope);

// The settings of one hanging or meadow friend. Its JSON form is shared with the settings file,
// which rewrites "imagePath", so the key names are a file format.
struct HangSlot {
    std::optional<std::string> character;  // catalogue id; none: the user's own character
    std::optional<std::string> imagePath;  // a picture shown instead of a character
    Charm charm = Charm::none;
    Rope rope = Rope::thread;
    double x = 0.5;         // fraction of the screen's (or strip's) width
    double length = 90;     // rest length of the rope, points
    std::optional<std::uint32_t> display;
    std::optional<bool> grip;

    friend bool operator==(const HangSlot&, const HangSlot&) = default;

    // x into 0...1 (not finite: 0.5), length into 30...170 (not finite: 90).
    HangSlot normalized() const;
};

// Strict: "charm", "rope", "x" and "length" must be present and readable, the optional keys of
// the right type when present; anything else throws nlohmann::json::exception.
void to_json(nlohmann::json& json, const HangSlot& slot);
void from_json(const nlohmann::json& json, HangSlot& slot);

// What the user chooses for the meadow, stored as JSON data under "meadowFriends".
struct MeadowPrefs {
    static constexpr std::string_view settingsKey = "meadowFriends";
    static constexpr std::size_t slotCount = 6;

    bool on = false;
    std::int64_t count = 4;  // kept as stored; the meadow and whack-a-mole clamp it to 1...6
    std::vector<HangSlot> slots = defaultSlots();
    bool onTop = false;
    bool jumpRope = false;

    friend bool operator==(const MeadowPrefs&, const MeadowPrefs&) = default;

    // Six slots at x = 1/7 ... 6/7, length 90, no charm, thread rope.
    static const std::vector<HangSlot>& defaultSlots();

    // The stored form: UTF-8 JSON with all five keys; none when a value has no JSON form.
    std::optional<std::string> encoded() const;
    // None when the text is no JSON object, or any key or slot is rejected.
    static std::optional<MeadowPrefs> decoded(std::string_view json);
    // The prefs a stored value holds, else the defaults.
    static MeadowPrefs stored(const std::optional<platform::SettingsValue::Data>& data);
};

void from_json(const nlohmann::json& json, MeadowPrefs& prefs);

// The meadow's preferences, read once when the store is made and topped up to six slots (written
// back at once when that added any). Every assignment to prefs, changed or not, announces
// willChange and then writes the whole value. Main thread.
class MeadowStore {
public:
    explicit MeadowStore(std::shared_ptr<platform::SettingsStore> defaults);
    MeadowStore(const MeadowStore&) = delete;
    MeadowStore& operator=(const MeadowStore&) = delete;

    // Made on first use over the AppDefaults store of that moment.
    static MeadowStore& shared();

    const std::shared_ptr<platform::SettingsStore>& defaults() const { return defaults_; }

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    Setting<MeadowPrefs> prefs;
};

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::Charm> {
    static constexpr std::array values{kettlemoor::Charm::none,  kettlemoor::Charm::cloud, kettlemoor::Charm::star,
                                       kettlemoor::Charm::moon,  kettlemoor::Charm::heart, kettlemoor::Charm::drop,
                                       kettlemoor::Charm::clover};
};
template <>
struct tessel::EnumCases<kettlemoor::Rope> {
    static constexpr std::array values{kettlemoor::Rope::thread, kettlemoor::Rope::ribbon, kettlemoor::Rope::beads,
                                       kettlemoor::Rope::vine, kettlemoor::Rope::scarf};
};
