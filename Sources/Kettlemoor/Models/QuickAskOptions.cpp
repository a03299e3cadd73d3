/*
 * Gives each quick-ask option two texts: a fixed raw value for code and a localised label for
 * people. The two sets of switches are separate, so a label can be reworded without touching the
 * raw value, and a new option needs a case in both.
 */
#include "Kettlemoor/Models/QuickAskOptions.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// The views point at string literals, so they stay valid for the whole run.
std::string_view rawValue(QuickAskTheme theme) {
    switch (theme) {
        case QuickAskTheme::peach: return "peach";
        case QuickAskTheme::mint: return "mint";
        case QuickAskTheme::lavender: return "lavender";
        case QuickAskTheme::sky: return "sky";
        case QuickAskTheme::lemon: return "lemon";
    }
    // For a number outside the enum, such as a cast from 7, the raw value falls back to the first
    // theme.
    return "peach";
}

std::string_view rawValue(QuickAskTextSize size) {
    switch (size) {
        case QuickAskTextSize::small: return "small";
        case QuickAskTextSize::regular: return "regular";
        case QuickAskTextSize::large: return "large";
    }
    // Here the fallback is the middle size, not the first.
    return "regular";
}

std::string_view rawValue(QuickAskMotion motion) {
    switch (motion) {
        case QuickAskMotion::bouncy: return "bouncy";
        case QuickAskMotion::gentle: return "gentle";
        case QuickAskMotion::still: return "still";
    }
    return "bouncy";
}

// Looked up again at each call; nothing is kept here.
std::string label(QuickAskTheme theme) {
    switch (theme) {
        case QuickAskTheme::peach: return tessel::L("복숭아");
        case QuickAskTheme::mint: return tessel::L("민트");
        case QuickAskTheme::lavender: return tessel::L("라벤더");
        case QuickAskTheme::sky: return tessel::L("하늘");
        case QuickAskTheme::lemon: return tessel::L("레몬");
    }
    return {};
}

std::string label(QuickAskTextSize size) {
    switch (size) {
        case QuickAskTextSize::small: return tessel::L("작게");
        case QuickAskTextSize::regular: return tessel::L("보통");
        case QuickAskTextSize::large: return tessel::L("크게");
    }
    return {};
}

std::string label(QuickAskMotion motion) {
    switch (motion) {
        case QuickAskMotion::bouncy: return tessel::L("통통");
        case QuickAskMotion::gentle: return tessel::L("잔잔");
        case QuickAskMotion::still: return tessel::L("멈춤");
    }
    return {};
}

}  // namespace kettlemoor
