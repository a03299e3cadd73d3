/*
 * Holds a frame as ready bitmaps, as bitmaps made on first use, or as a drawing function, and
 * turns any of these into pixels at a requested size. The three factories bitmaps, later and drawn
 * each fill one of those sources and leave the others empty. render asks the drawing first, then
 * the bitmap picked by bestRep, and falls back to a clear picture. The pixels functions do the
 * resampling and compositing on raw bytes.
 */
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

#include <algorithm>
#include <cmath>

#include "TesselCore/MenuBarArt.hpp"

namespace kettlemoor {

SpriteImage::SpriteImage(double width, double height, std::vector<tessel::RGBAImage> reps, Drawing drawing,
                         Making make)
    : width_(width), height_(height), make_(std::move(make)), reps_(std::move(reps)), drawing_(std::move(drawing)) {}

SpriteImagePtr SpriteImage::bitmaps(double width, double height, std::vector<tessel::RGBAImage> reps) {
    // The constructor is private, so std::make_shared could not reach it.
    return SpriteImagePtr(new SpriteImage(width, height, std::move(reps), nullptr, nullptr));
}

SpriteImagePtr SpriteImage::drawn(double width, double height, Drawing drawing) {
    return SpriteImagePtr(new SpriteImage(width, height, {}, std::move(drawing), nullptr));
}

SpriteImagePtr SpriteImage::later(double width, double height, Making make) {
    return SpriteImagePtr(new SpriteImage(width, height, {}, nullptr, std::move(make)));
}

// Threads that arrive together wait for one of them to run make_. If make_ throws, the flag stays
// unset and the next call tries again. make_ must not ask this same image for its bitmaps, as it
// would wait on itself.
const std::vector<tessel::RGBAImage>& SpriteImage::reps() const {
    std::call_once(made_, [this] {
        if (!make_) return;
        reps_ = make_();
        // Frees whatever the function captured, since it is not needed again.
        make_ = nullptr;
    });
    return reps_;
}

// With widths 34, 272 and 68 and a target of 60, the choice moves from 34 to 272 and then to 68;
// for a target of 300 it stays at 272. Of equal widths the first wins. The pointer refers into
// this image's own list, so it must not outlive the image.
const tessel::RGBAImage* SpriteImage::bestRep(int pixelWidth) const {
    const tessel::RGBAImage* best = nullptr;
    for (const auto& rep : reps()) {
        const bool wideEnough = rep.width >= pixelWidth;
        if (!best) {
            best = &rep;
        } else if (wideEnough && (best->width < pixelWidth || rep.width < best->width)) {
            best = &rep;
        } else if (!wideEnough && best->width < pixelWidth && rep.width > best->width) {
            best = &rep;
        }
    }
    return best;
}

tessel::RGBAImage SpriteImage::render(int width, int height, Appearance appearance, Interpolation quality) const {
    if (width <= 0 || height <= 0) return {};
    if (drawing_) return drawing_(width, height, appearance, quality);
    if (const auto* rep = bestRep(width)) return pixels::resample(*rep, width, height, rep->smooth ? quality : Interpolation::none);
    return *tessel::RGBAImage::blank(width, height);
}

// The returned image holds a shared pointer to the source, keeping it alive, and picks its own
// interpolation, ignoring the one passed at drawing time.
SpriteImagePtr SpriteImage::scaled(const SpriteImagePtr& image, double factor, bool smooth) {
    if (factor == 1) return image;
    return drawn(image->width() * factor, image->height() * factor,
                 [image, smooth](int width, int height, Appearance appearance, Interpolation) {
                     // A drawn source has no bitmap to measure, so it counts as being enlarged.
                     const auto* rep = image->bestRep(width);
                     // Enlarged pixel art keeps its cells; anything drawn smaller is averaged.
                     const bool enlarging = !rep || width > rep->width;
                     // With a bitmap 34 wide and smooth false, a target of 68 asks for nearest and
                     // a target of 20 asks for high.
                     const auto quality = smooth || !enlarging ? Interpolation::high : Interpolation::none;
                     return image->render(width, height, appearance, quality);
                 });
}

namespace pixels {

int roundHalfAway(double value) { return static_cast<int>(std::lround(value)); }

tessel::RGBAImage resample(const tessel::RGBAImage& image, int width, int height, Interpolation quality) {
    if (width <= 0 || height <= 0) return {};
    const auto expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(std::max(image.height, 0)) * 4;
    // A picture whose byte count disagrees with its size gives a clear result, which keeps the
    // loops below from reading past its end.
    if (image.width <= 0 || image.height <= 0 || image.bytes.size() != expected) {
        return *tessel::RGBAImage::blank(width, height);
    }
    if (quality == Interpolation::high) {
        if (width == image.width && height == image.height) return image;
        return *tessel::BarArt::draw(image, width, height, tessel::BarArt::Interpolation::high);
    }
    tessel::RGBAImage out{width, height, tessel::Frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4),
                          image.smooth};
    // Byte offsets of the source columns, worked out once and reused for every row. Going from 34
    // to 68 wide, targets 0 and 1 both read column 0 and target 67 reads column 33.
    std::vector<std::size_t> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        columns[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(std::min<long>(image.width - 1, static_cast<long>(x) * image.width / width)) * 4;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < height; ++y) {
        const auto sourceRow = static_cast<std::size_t>(std::min<long>(image.height - 1, static_cast<long>(y) * image.height / height));
        const std::uint8_t* in = image.bytes.data() + sourceRow * rowBytes;
        std::uint8_t* out_ = out.bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) std::copy_n(in + columns[static_cast<std::size_t>(x)], 4, out_ + x * 4);
    }
    return out;
}

void drawOver(tessel::Frame& base, const tessel::Frame& overlay) {
    // Rounds down to whole pixels of the shorter buffer.
    const std::size_t count = std::min(base.size(), overlay.size()) / 4 * 4;
    for (std::size_t i = 0; i < count; i += 4) {
        const unsigned a = overlay[i + 3];
        if (a == 0) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            // The overlay is already multiplied by its alpha, so only the base is weighted: base
            // 255 under 100 at alpha 128 gives 127 + 100 = 227. The cap stops a colour above its
            // alpha from wrapping round.
            base[i + c] = static_cast<std::uint8_t>(std::min(255u, base[i + c] * (255 - a) / 255 + overlay[i + c]));
        }
        base[i + 3] = static_cast<std::uint8_t>(std::min(255u, (255 - a) * base[i + 3] / 255 + a));
    }
}

}  // namespace pixels

}  // namespace kettlemoor
