/*
 * Turns RGBA frames into 34 x 20-point images that carry bitmaps at several sizes. Pixel art is
 * only ever enlarged, without blending, while smooth art is only shrunk and also kept whole.
 * smoothLater ends in the same steps as smooth but puts them off until the image is needed.
 * byAppearance joins two finished images and picks one at each drawing.
 */
#include "Kettlemoor/Sprite/Looks/BarImage.hpp"

#include <zlib.h>

#include <algorithm>

#include "TesselCore/MenuBarArt.hpp"

namespace kettlemoor {

SpriteImagePtr BarImage::image(const tessel::Frame& rgba, int width, int height) {
    std::vector<tessel::RGBAImage> reps;
    const auto art = tessel::RGBAImage::fromFrame(rgba, width, height, false);
    // Pixels per point across. A 102-wide frame gives 3, so scales 1 and 2 are skipped and only
    // the 272 x 160 bitmap is made.
    const double ratio = width / pointWidth;
    for (const int scale : {1, 2, 8}) {
        if (!art || ratio > scale) continue;
        auto rep = pixels::resample(*art, static_cast<int>(scale * pointWidth), static_cast<int>(scale * pointHeight),
                                    Interpolation::none);
        rep.smooth = false;
        reps.push_back(std::move(rep));
    }
    return SpriteImage::bitmaps(pointWidth, pointHeight, std::move(reps));
}

namespace {

std::vector<tessel::RGBAImage> smoothReps(const tessel::RGBAImage& art) {
    std::vector<std::pair<int, int>> sizes;
    for (const int target : {34, 68}) {
        // Whole-number division rounds the height down: 136 x 80 art gives 34 x 20 and 68 x 40.
        // Art exactly 68 wide gets only the 34-wide copy, since the art itself is added
        // afterwards.
        if (target < art.width) sizes.emplace_back(target, target * art.height / art.width);
    }
    std::vector<tessel::RGBAImage> reps;
    for (auto& small : tessel::BarArt::downsampleEach(art, sizes)) {
        if (small) reps.push_back(std::move(*small));
    }
    reps.push_back(art);
    return reps;
}

// The art of width x height RGBA bytes; clear where the bytes do not fill it.
tessel::RGBAImage smoothArt(const tessel::Frame& rgba, int width, int height) {
    auto art = tessel::RGBAImage::fromFrame(rgba, width, height, true);
    return art ? *art : tessel::RGBAImage{width, height, tessel::Frame(rgba.size()), true};
}

// Deflated at the fastest level: frames are packed as a pack is read and unpacked once each.
std::vector<std::uint8_t> deflated(const tessel::Frame& bytes) {
    // compressBound gives the largest size the result can have, so the buffer is big enough.
    // compress2 then writes the real length into size, which the vector is cut down to.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_SPEED) != Z_OK) return {};
    packed.resize(size);
    packed.shrink_to_fit();
    return packed;
}

}  // namespace

SpriteImagePtr BarImage::smooth(const tessel::RGBAImage& art) {
    return SpriteImage::bitmaps(pointWidth, pointHeight, smoothReps(art));
}

SpriteImagePtr BarImage::smoothLater(const tessel::Frame& rgba, int width, int height) {
    const std::size_t size = rgba.size();
    auto packed = deflated(rgba);
    // Nothing packed although there were bytes means the packing failed, so the image is made at
    // once while the caller's bytes are still at hand.
    if (packed.empty() && size > 0) return smooth(smoothArt(rgba, width, height));
    // The size travels with the packed bytes because uncompress has to be given a buffer of the
    // right length. rgba is not captured, as it is only a reference to the caller's frame.
    return SpriteImage::later(pointWidth, pointHeight, [packed = std::move(packed), size, width, height] {
        tessel::Frame bytes(size);
        uLongf unpacked = static_cast<uLongf>(size);
        const bool whole = size == 0 ||
                           (uncompress(bytes.data(), &unpacked, packed.data(), static_cast<uLong>(packed.size())) == Z_OK &&
                            unpacked == size);
        // A failed unpacking may have filled part of the buffer, so all of it is cleared and the
        // frame shows blank instead of torn.
        if (!whole) std::fill(bytes.begin(), bytes.end(), 0);
        return smoothReps(smoothArt(bytes, width, height));
    });
}

SpriteImagePtr BarImage::adaptive(const tessel::Frame& rgba, tessel::PixelColor outline, int width, int height) {
    return byAppearance(image(rgba, width, height),
                        image(tessel::BarArt::darkBarVariant(rgba, outline, width, height), width, height));
}

SpriteImagePtr BarImage::byAppearance(SpriteImagePtr light, SpriteImagePtr dark) {
    // Read before light is moved into the lambda. Light's size stands for both images, and neither
    // pointer may be null.
    const double width = light->width();
    const double height = light->height();
    return SpriteImage::drawn(width, height,
                              [light = std::move(light), dark = std::move(dark)](int w, int h, Appearance appearance,
                                                                                 Interpolation quality) {
                                  const auto& chosen = appearance == Appearance::dark ? dark : light;
                                  return chosen->render(w, h, appearance, quality);
                              });
}

}  // namespace kettlemoor
