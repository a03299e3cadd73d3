#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// One placed clone: its identity, the character it wears and where its feet stand, as fractions
// of the area's width and height so that it keeps its place when the screen changes size.
struct CloneSpot {
    std::string id;                        // upper-case UUID text
    std::optional<std::string> character;  // catalogue id; none: the user's own character
    double x = 0.5;
    double y = 0;

    friend bool operator==(const CloneSpot&, const CloneSpot&) = default;

    // The feet point (bottom centre) of a body of that size placed in the rectangle, kept so
    // that the whole body stays inside; a body wider than the rectangle stands at its left
    // half-width, one taller than it on its bottom.
    desktop::Point point(const desktop::Rect& in, desktop::Size body) const;

    // The fractions (x, y) of a feet point in the area, clamped to 0...1; an empty width gives
    // x 0.5, an empty height y 0.
    static desktop::Point fractions(desktop::Point feet, const desktop::Rect& area);
};

// What the user chooses for the desktop clones, stored as JSON data under "desktopClones".
struct ClonePrefs {
    static constexpr std::string_view settingsKey = "desktopClones";
    static constexpr std::size_t limit = 8;

    bool on = false;
    std::vector<CloneSpot> clones;  // in the order they were added
    bool moves = true;
    bool interacts = true;
    bool tag = false;
    bool train = false;

    friend bool operator==(const ClonePrefs&, const ClonePrefs&) = default;

    // Compact JSON with all six keys; none when a fraction has no JSON form.
    std::optional<std::string> encoded() const;
    // None when the text is no JSON object or any key or spot is of the wrong kind; more than
    // eight spots are cut to the first eight.
    static std::optional<ClonePrefs> decoded(std::string_view json);
    // The prefs a stored value holds, else the defaults.
    static ClonePrefs stored(const std::optional<platform::SettingsValue::Data>& data);
};

// The clones' preferences, read once when the store is made. Every assignment to prefs, changed
// or not, announces willChange and then writes the whole value. Main thread.
class CloneStore {
public:
    explicit CloneStore(std::shared_ptr<platform::SettingsStore> defaults);
    CloneStore(const CloneStore&) = delete;
    CloneStore& operator=(const CloneStore&) = delete;

    // Made on first use over the AppDefaults store of that moment.
    static CloneStore& shared();

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    Setting<ClonePrefs> prefs;
};

}  // namespace kettlemoor
