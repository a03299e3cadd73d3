/*
 * Fixed tables that turn the chosen theme and text size into colours, points and widths, with a
 * fallback for values outside the enums.
 */
#include "Kettlemoor/UI/QuickAsk/QuickAskColors.hpp"

namespace kettlemoor {

// The views point at string literals, so they stay valid for the whole run.
std::array<std::string_view, 3> quickAskHexes(QuickAskTheme theme, bool dark) {
    switch (theme) {
    case QuickAskTheme::peach: return {dark ? "#3B2A2A" : "#FFF1E8", dark ? "#FFE6DA" : "#4A3428", "#C4532E"};
    case QuickAskTheme::mint: return {dark ? "#1F3A33" : "#DDF5EA", dark ? "#CDEFE0" : "#1F4A3C", "#1F8460"};
    case QuickAskTheme::lavender: return {dark ? "#2E2747" : "#EFE8FC", dark ? "#E4DAF7" : "#3E3166", "#7459E0"};
    case QuickAskTheme::sky: return {dark ? "#1F3247" : "#E0F0FD", dark ? "#D3EAFB" : "#23415E", "#2A72B0"};
    case QuickAskTheme::lemon: return {dark ? "#3E3620" : "#FFF4C7", dark ? "#FFF0B8" : "#5C4500", "#9A6A00"};
    }
    // Reached only by a value that matches no case, such as a bad cast. The call can't recurse
    // further, since peach returns from the switch.
    return quickAskHexes(QuickAskTheme::peach, dark);
}

double quickAskPoints(QuickAskTextSize size) {
    switch (size) {
    case QuickAskTextSize::small: return 12;
    case QuickAskTextSize::regular: return 13;
    case QuickAskTextSize::large: return 15;
    }
    // The same number as regular.
    return 13;
}

double quickAskWidth(QuickAskTextSize size) {
    switch (size) {
    case QuickAskTextSize::small: return 268;
    case QuickAskTextSize::regular: return 300;
    case QuickAskTextSize::large: return 330;
    }
    // Matches regular here too, so an unknown size gets text and width that belong together.
    return 300;
}

}  // namespace kettlemoor
