#pragma once

#include <map>
#include <optional>
#include <vector>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogPainter.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {

// The dog's extra animations: hungry beside an empty bowl, eat from a full one. Frames are 34 x 20
// RGBA frames placed where the dog stands in its pose frames whenever dog and bowl fit there.
struct DogExtras {
    DogExtras() = delete;

    struct Layout {
        int x0 = 0;     // first grid column of the frames
        int bowlX = 0;  // the bowl's left column, in grid columns
        int width = 0;  // columns covered by dog and bowl together
        friend bool operator==(const Layout&, const Layout&) = default;
    };

    // Exactly hungry and eat, four frames each.
    static std::map<ExtraMotion, std::vector<Frame>> byMotion(const DogProfile& profile);
    // No frames for special.
    static std::vector<Frame> rgba(const DogProfile& profile, ExtraMotion motion);
    static Layout layout(const DogProfile& profile, const std::optional<DogPainter>& painter = std::nullopt);
    static double frameDuration(ExtraMotion motion);
};

// The bowl, drawn straight into frame pixels over whatever is there.
struct Bowl {
    Bowl() = delete;

    static constexpr int width = 7;
    static constexpr PixelColor puff{0xB9, 0xC3, 0xCF};  // sniff puffs

    // x is the bowl's left column in the frame. Crumb phase 1 drops one crumb right of the bowl,
    // 2 or more one higher on the left, 0 or less none.
    static void draw(bool full, Frame& frame, int x, int crumbs);
};

// Pixel writers on 34 x 20 RGBA frames; pixels outside the frame are skipped.
struct ExtraImages {
    ExtraImages() = delete;

    static void put(Frame& frame, int x, int y, PixelColor color);
    // Only where the pixel is still transparent.
    static void putIfClear(Frame& frame, int x, int y, PixelColor color);
};

}  // namespace tessel
