/*
 * Works out where a friend's strip lies over a window and which part of it takes clicks. Both
 * results are in global points with y growing upwards, and none means there is nothing to show or
 * to click.
 */
#include "Kettlemoor/App/FolderFriends/FolderPerch.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {

desktop::Rect intersection(const desktop::Rect& a, const desktop::Rect& b) {
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that only touch count as apart; clicks turns the empty result into none.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle of whole points that holds the rectangle.
desktop::Rect integral(const desktop::Rect& r) {
    const double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
    return {x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0};
}

}  // namespace

double FolderPerch::dip(double spriteHeight) { return std::round(0.08 * spriteHeight); }

std::optional<desktop::Rect> FolderPerch::panelFrame(const desktop::Rect& window, desktop::Size sprite,
                                                     const std::vector<desktop::Rect>& screens) {
    const double w = sprite.width, h = sprite.height;
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(w > 0) || !(h > 0) || !(window.width >= 1.5 * w)) return std::nullopt;
    // One point below the top edge, so a window flush with the top of its screen is still found on
    // it.
    const desktop::Point probe{window.midX(), window.maxY() - 1};
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [&](const desktop::Rect& s) { return s.contains(probe); });
    if (screen == screens.end()) return std::nullopt;
    // Only the sprite has to fit, give or take a point; the taller strip may reach past the
    // screen.
    if (window.maxY() + h > screen->maxY() + 1) return std::nullopt;
    const double s = dip(h);
    // A 50-point-high sprite on a window whose top is at 800 gives a strip from 796, 110 + 4 + 40
    // = 154 high.
    return integral({window.minX(), window.maxY() - s, window.width, std::round(2.2 * h) + s + 40});
}

std::optional<FolderPerch::Clicks> FolderPerch::clicks(const desktop::Rect& strip, desktop::Point position,
                                                       desktop::Size sprite, const std::optional<AlphaHit>& hit,
                                                       bool reacting, bool facingLeft) {
    const double w = sprite.width, h = sprite.height;
    // A reacting sprite leaps; its box reaches down to where it took off.
    const double e = reacting ? h : 0;
    const desktop::Point origin{strip.minX() + position.x - w / 2, strip.minY() + position.y};
    const desktop::Rect frame = intersection({origin.x, origin.y - e, w, h + e}, strip);
    if (frame.isEmpty()) return std::nullopt;
    HotspotShape shape;
    shape.hit = hit;
    // Measured from the cut box, so a sprite that begins 10 points left of the strip gets x = -10
    // and its hit mask stays aligned.
    shape.drawn = {origin.x - frame.minX(), origin.y - frame.minY(), w, h};
    shape.flipped = facingLeft;
    if (reacting) shape.extra.push_back({0, 0, frame.width, frame.height});
    return Clicks{frame, std::move(shape)};
}

}  // namespace kettlemoor
