/*
 * Maps focus themes to colour strings and reads the chosen theme from the settings store, with
 * lavender as the fallback in both.
 */
#include "Kettlemoor/UI/Drift/FocusThemeColors.hpp"

#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The array's order is fill, ink, accent, and callers depend on it. Fill and ink change with the
// appearance, while the accent is shared. The views point at string literals, so they stay valid
// after the local row is gone.
std::array<std::string_view, 3> focusThemeHexes(FocusTheme theme, bool dark) {
    struct Row {
        std::string_view darkFill, darkInk, lightFill, lightInk, accent;
    };
    auto row = [theme]() -> Row {
        switch (theme) {
            case FocusTheme::lavender: return {"#2E2747", "#E4DAF7", "#EFE8FC", "#3E3166", "#7459E0"};
            case FocusTheme::strawberry: return {"#45263A", "#FFD6E0", "#FFE4EC", "#6E2A40", "#CC3F72"};
            case FocusTheme::mint: return {"#1F3A33", "#CDEFE0", "#DDF5EA", "#1F4A3C", "#1F8460"};
            case FocusTheme::lemon: return {"#3E3620", "#FFF0B8", "#FFF4C7", "#5C4500", "#9A6A00"};
            case FocusTheme::sky: return {"#1F3247", "#D3EAFB", "#E0F0FD", "#23415E", "#2A72B0"};
            case FocusTheme::peach: return {"#40281E", "#FFDCCB", "#FFE9DD", "#5E2E18", "#B4532A"};
            case FocusTheme::cocoa: return {"#33261E", "#F0DFD2", "#F3E6DC", "#4A3426", "#8A5A3C"};
        }
        // Reached only by a value that no case matches; it repeats the lavender row, so the two
        // should change together.
        return {"#2E2747", "#E4DAF7", "#EFE8FC", "#3E3166", "#7459E0"};
    }();
    if (dark) return {row.darkFill, row.darkInk, row.accent};
    return {row.lightFill, row.lightInk, row.accent};
}

FocusTheme storedFocusTheme(const platform::SettingsStore& store) {
    const auto raw = store.string("focus.theme");
    // Two fallbacks meet here: no stored string, and below, a string that matches no theme.
    if (!raw) return FocusTheme::lavender;
    return tessel::fromRawValue<FocusTheme>(std::string_view(*raw)).value_or(FocusTheme::lavender);
}

}  // namespace kettlemoor
