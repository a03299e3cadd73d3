#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Kettlemoor/App/ToyBox/ToyKind.hpp"

namespace kettlemoor {

// One toy put out, placed on the first screen's visible area: x where its middle stands across
// it (0 left edge, 1 right edge), y how high its bottom stands (0 bottom edge, 1 top edge).
struct Toy {
    std::string id;  // upper-case UUID text
    ToyKind kind = ToyKind::ball;
    double x = 0.5;
    double y = 0;

    Toy() = default;
    // x and y forced into 0...1; a value that is not finite becomes 0.5.
    Toy(std::string id, ToyKind kind, double x, double y);

    friend bool operator==(const Toy&, const Toy&) = default;
};

// The toy box as the user set it up, stored as JSON data under "desktopToys".
struct ToyPrefs {
    static constexpr std::string_view settingsKey = "desktopToys";
    static constexpr std::size_t maxToys = 6;

    bool on = false;
    std::vector<Toy> toys;  // at most maxToys

    friend bool operator==(const ToyPrefs&, const ToyPrefs&) = default;

    bool has(ToyKind kind) const;
    // Puts out one more toy of the kind at the next place along the bottom; false when maxToys
    // are out already.
    bool add(ToyKind kind);
    // Takes in every toy of the kind; the others keep their order.
    void remove(ToyKind kind);
};

// The stored form: {"on": Bool, "toys": [{"id", "kind", "x", "y"}]}.
void to_json(nlohmann::json& json, const Toy& toy);
void to_json(nlohmann::json& json, const ToyPrefs& prefs);
// Lenient, so that one bad toy never loses the others: a missing or mistyped "on" reads as off,
// "toys" that is no list as none, and a toy with a bad id or an unknown kind is dropped. Throws
// only for a value that is no object.
void from_json(const nlohmann::json& json, ToyPrefs& prefs);

}  // namespace kettlemoor
