#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "Kettlemoor/App/Breath/BreathStage.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class BreathCenter;
class DogSpriteCache;

// A rectangle whose two top corners are rounded with radius `top`; the bottom ones are square.
viewkit::Shape UnevenRect(double top);

// The breathing panel's card, 300 points wide: the scene with the breathing circle and the
// lying character, and under it the controls of the center's stage.
class BreathView {
public:
    static constexpr double width = 300;
    static constexpr double sceneHeight = 230;

    // `at` pins the clock for a still picture; none follows the center's clock.
    BreathView(BreathCenter& center, std::optional<double> at);

    viewkit::View body() const;

    // Whether the live scene moves: not while the panel is idle, and under reduced motion only
    // while a break runs (then just the circle).
    static bool animates(const BreathStage& stage, bool reduceMotion);

    // The character's sprites for the current settings, rebuilt only when the look changes.
    static std::shared_ptr<const DogSpriteCache> sprite();

    // Writes breath-dusk, breath-lateOffice, breath-rainForest, breath-offer and breath-done,
    // each "-light.png" then "-dark.png", into the folder, over a center of its own on
    // AppDefaults::store(). The first picture that cannot be written throws its error; the
    // pictures before it stay.
    static void render(const std::filesystem::path& folder);

private:
    viewkit::View stage(double now, std::optional<double> since, bool reduceMotion) const;
    viewkit::View controls() const;
    viewkit::View readyControls() const;

    BreathCenter& center_;
    std::optional<double> at_;
};

// The breathing circle's radius at t seconds into a break: 33 points empty, 63 full.
double breathRadius(double t);

}  // namespace kettlemoor
