/*
 * Decides who may carry the sponsor frame and whether a full-screen window should keep the scene
 * away. The buddy check goes by the kind of character shown and, for an original, by its entry in
 * the catalogue. The screen check rounds both rectangles outward before comparing edges, so
 * fractional coordinates do not hide a match.
 */
#include "Kettlemoor/App/Sponsor/SponsorCarrier.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"

namespace kettlemoor::SponsorCarrier {
namespace {

// Rounds the edges, not the size: x 10.4 with width 99.2 ends at 109.6, so it becomes x 10 with
// width 100.
desktop::Rect roundedOut(const desktop::Rect& rect) {
    const double left = std::floor(rect.minX()), bottom = std::floor(rect.minY());
    return {left, bottom, std::ceil(rect.maxX()) - left, std::ceil(rect.maxY()) - bottom};
}

}  // namespace

bool buddyMayCarry(tessel::SpriteCharacter shown, const std::optional<std::string>& originalID) {
    switch (shown) {
        case tessel::SpriteCharacter::dog:
        case tessel::SpriteCharacter::cat: return true;
        case tessel::SpriteCharacter::custom: return false;
        case tessel::SpriteCharacter::original: break;
    }
    if (!originalID) return false;
    const auto& builtIn = OriginalCharacterSet2::all();
    const bool listed = std::any_of(builtIn.begin(), builtIn.end(),
                                    [&](const auto& character) { return character->id() == *originalID; });
    // The catalogue's own answer must be of the built-in type too, so a listed id that resolves to
    // another kind of character is refused.
    return listed && std::dynamic_pointer_cast<const OriginalCharacterSet2>(OriginalCatalog::character(originalID));
}

bool buddyMayCarry(const AppSettings& settings) {
    return buddyMayCarry(settings.shownCharacter(), settings.originalID.get());
}

bool fillsScreen(const desktop::Rect& window, const desktop::Rect& screen, double topInset) {
    const auto w = roundedOut(window), s = roundedOut(screen);
    // A top above the screen's also passes. With a screen top of 1080 and an inset of 24.5, any
    // top from 1055 up is enough.
    return w.minX() == s.minX() && w.width == s.width && w.minY() == s.minY() &&
           w.maxY() >= s.maxY() - std::ceil(topInset);
}

bool frontIsFullScreen() {
    const auto front = CursorBuddy::frontWindowFrame();
    if (!front) return false;
    // Linux screens have no notch: the top inset is 0.
    const auto& screens = desktop::Screens::shared().space().screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const desktop::Screen& screen) { return fillsScreen(*front, screen.frame, 0); });
}

}  // namespace kettlemoor::SponsorCarrier
