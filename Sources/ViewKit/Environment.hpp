#pragma once

#include <cstdint>
#include <optional>

#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Geometry.hpp"

namespace viewkit {

enum class ControlSize : std::uint8_t { mini, small, regular, large };
enum class TextAlignment : std::uint8_t { leading, center, trailing };

// What a view inherits from its ancestors. Modifiers change it for their subtree.
struct Environment {
    Appearance appearance = Appearance::light;
    Color accent = Color::accent;
    Font font;
    Color foreground = Color::primary;
    std::optional<Color> tint;
    std::optional<int> lineLimit;
    TextAlignment textAlignment = TextAlignment::leading;
    ControlSize controlSize = ControlSize::regular;
    bool enabled = true;
    bool reduceMotion = false;
    // The axis of the nearest enclosing stack: a divider runs across it.
    Axis stackAxis = Axis::vertical;

    static Environment forAppearance(Appearance appearance) {
        Environment e;
        e.appearance = appearance;
        return e;
    }
};

}  // namespace viewkit
