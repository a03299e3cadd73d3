/*
 * Maps palettes to colours and localised names. accent is the base table; paletteAccent fills its
 * gap with the general accent colour, and tint puts per-tool colours ahead of it for one palette.
 * An empty result means the palette sets no colour, and callers of accent and tint must handle it.
 */
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"

#include "TesselCore/Text/Localization.hpp"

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
    // Reached only by a value outside the listed palettes. With no default case in the switch, a
    // compiler can warn when a new palette is left out.
    return std::nullopt;
}

viewkit::Color paletteAccent(AppPalette palette) { return accent(palette).value_or(viewkit::Color::accent); }

std::optional<viewkit::Color> tint(AppPalette palette, DesktopTool tool) {
    // Checked before accent, which would otherwise give strawberry cards one shared colour instead
    // of one per tool.
    if (palette == AppPalette::strawberry) return viewkit::Color::hex(stickerHex(tool));
    return accent(palette);
}

std::string label(AppPalette palette) {
    switch (palette) {
        case AppPalette::strawberry: return tessel::L("딸기우유");
        case AppPalette::mint: return tessel::L("민트");
        case AppPalette::lavender: return tessel::L("라벤더");
        case AppPalette::lemon: return tessel::L("레몬");
        case AppPalette::sky: return tessel::L("하늘");
        case AppPalette::plain: return tessel::L("기본");
    }
    // A value outside the list still gets a name to show.
    return tessel::L("딸기우유");
}

}  // namespace kettlemoor
