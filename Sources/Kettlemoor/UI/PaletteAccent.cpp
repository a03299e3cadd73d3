/*
 * Maps each palette to a fixed colour and lets callers that must have one fall back to the
 * toolkit's accent.
 */
#include "Kettlemoor/UI/PaletteAccent.hpp"

namespace kettlemoor {

std::optional<viewkit::Color> accent(AppPalette palette) {
    switch (palette) {
        case AppPalette::strawberry: return viewkit::Color::hex("#FF7EA8");
        case AppPalette::mint: return viewkit::Color::hex("#3EC48F");
        case AppPalette::lavender: return viewkit::Color::hex("#9D86EE");
        case AppPalette::lemon: return viewkit::Color::hex("#EDBE2B");
        case AppPalette::sky: return viewkit::Color::hex("#5AAEF5");
        case AppPalette::plain: return std::nullopt;
    }
    // Reached just for a value matching none of the cases, which then counts as plain.
    return std::nullopt;
}

viewkit::Color paletteAccent(AppPalette palette) { return accent(palette).value_or(viewkit::Color::accent); }

}  // namespace kettlemoor
