/*
 * Works out where the friend room stands, from values alone and without keeping state. A caller
 * can find the remembered screen with match, cut a strip along one edge with band, and place each
 * seat in that strip with seatOrigin. Y grows upwards, so a bottom seat rests on minY and a top
 * seat hangs from maxY.
 */
#include "Kettlemoor/Social/RoomPlace/RoomPlace.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor::RoomPlace {
namespace {

template <class Test>
std::optional<std::size_t> first(const std::vector<ScreenSignature>& screens, Test test) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (test(screens[i])) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> match(const std::optional<ScreenSignature>& remembered,
                                 const std::vector<ScreenSignature>& screens) {
    if (!remembered) return std::nullopt;
    const ScreenSignature& sig = *remembered;
    // Number and name must agree, so a number now held by a differently named screen does not win
    // here.
    if (auto byNumber = first(screens, [&](const auto& s) { return s.id == sig.id && s.name == sig.name; })) {
        return byNumber;
    }
    // Position is left out, so a screen that was moved is still found; of two alike, the earlier
    // in the list is taken.
    if (auto byLook = first(screens, [&](const auto& s) {
            return s.name == sig.name && s.frame.width == sig.frame.width && s.frame.height == sig.frame.height &&
                   s.scale == sig.scale;
        })) {
        return byLook;
    }
    return first(screens, [&](const auto& s) { return s.frame == sig.frame; });
}

desktop::Rect band(const desktop::Rect& rect, RoomEdge edge, RoomLength length) {
    // std::round takes halves away from zero.
    const double f = fraction(length);
    if (edge == RoomEdge::bottom || edge == RoomEdge::top) {
        // The size is rounded before the origin is derived from it. A third of a strip 1000 wide
        // starting at 0 is 333, and its left edge 333.5 rounds to 334.
        const double w = std::round(rect.width * f);
        return {std::round(rect.midX() - w / 2), rect.y, w, rect.height};
    }
    const double h = std::round(rect.height * f);
    return {rect.x, std::round(rect.midY() - h / 2), rect.width, h};
}

desktop::Point seatOrigin(const desktop::Rect& band, RoomEdge edge, desktop::Size box, std::size_t index,
                          std::optional<double> landedX) {
    const double w = box.width, h = box.height, i = static_cast<double>(index);
    switch (edge) {
        case RoomEdge::bottom:
        case RoomEdge::top: {
            // With the band starting at 0 and boxes 100 wide, the first two centres are 90 and
            // 198, so the boxes start at 40 and 148.
            const double slot = band.minX() + 40 + w / 2 + (w + 8) * i;
            const double wanted = edge == RoomEdge::bottom && landedX ? *landedX : slot;
            // Raised first, then lowered: a band narrower than the box keeps it at the far end.
            const double centre = std::min(std::max(wanted, band.minX() + w / 2), band.maxX() - w / 2);
            return {centre - w / 2, edge == RoomEdge::bottom ? band.minY() : band.maxY() - h};
        }
        case RoomEdge::left:
        case RoomEdge::right:
            // Side seats run downwards from the top: in a band from 0 to 800, boxes 100 high stand
            // at 660, then 552, and never below the band's lower end.
            return {edge == RoomEdge::left ? band.minX() : band.maxX() - w,
                    std::max(band.maxY() - 40 - h - (h + 8) * i, band.minY())};
    }
    return band.origin();
}

}  // namespace kettlemoor::RoomPlace
