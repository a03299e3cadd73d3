/*
 * Gives each focus theme its raw text, localised label, emoji and, for some, the sponsor gift it
 * belongs to. The switches over all themes have no default, so a compiler that warns about
 * unhandled cases can point out a newly added theme.
 */
#include "Kettlemoor/App/Focus/FocusTheme.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(FocusTheme theme) {
    switch (theme) {
        case FocusTheme::lavender: return "lavender";
        case FocusTheme::strawberry: return "strawberry";
        case FocusTheme::mint: return "mint";
        case FocusTheme::lemon: return "lemon";
        case FocusTheme::sky: return "sky";
        case FocusTheme::peach: return "peach";
        case FocusTheme::cocoa: return "cocoa";
    }
    // A value outside the enum falls back to lavender here and in menuEmoji(), while label() gives
    // an empty text.
    return "lavender";
}

std::string label(FocusTheme theme) {
    switch (theme) {
        case FocusTheme::lavender: return tessel::L("라벤더");
        case FocusTheme::strawberry: return tessel::L("딸기우유");
        case FocusTheme::mint: return tessel::L("민트");
        case FocusTheme::lemon: return tessel::L("레몬");
        case FocusTheme::sky: return tessel::L("하늘");
        case FocusTheme::peach: return tessel::L("복숭아");
        case FocusTheme::cocoa: return tessel::L("코코아");
    }
    return {};
}

std::string_view menuEmoji(FocusTheme theme) {
    switch (theme) {
        case FocusTheme::lavender: return "🍇";
        case FocusTheme::strawberry: return "🍓";
        case FocusTheme::mint: return "🌿";
        case FocusTheme::lemon: return "🍋";
        case FocusTheme::sky: return "☁️";
        case FocusTheme::peach: return "🍑";
        case FocusTheme::cocoa: return "☕";
    }
    return "🍇";
}

std::optional<SponsorGift> gift(FocusTheme theme) {
    switch (theme) {
        case FocusTheme::peach: return SponsorGift::peach;
        case FocusTheme::cocoa: return SponsorGift::cocoa;
        // A new theme counts as no gift until it gets a case of its own; the default keeps the
        // compiler silent about it.
        default: return std::nullopt;
    }
}

}  // namespace kettlemoor
