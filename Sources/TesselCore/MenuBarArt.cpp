/*
 * Scales character pictures down and recolours their outlines, working on raw RGBA bytes, four to
 * a pixel. Outline work runs in two steps: outlineColor votes on the rim colour, and
 * darkBarVariant repaints rim pixels of the colour it is given. Scaling goes through
 * downsampleEach, which halves repeatedly and hands each step to draw. That function in turn asks
 * taps which source positions feed each output position, once per axis.
 */
#include "TesselCore/MenuBarArt.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tessel {

namespace {

// Borrows the frame by reference, so the frame must outlive this view and hold width x height x 4
// bytes.
struct Pixels {
    const Frame& bytes;
    int width, height;

    bool opaque(int x, int y) const {
        // The bounds are tested before index runs, so a negative coordinate is never cast to an
        // unsigned one. Outside counts as clear, which makes opaque pixels on the picture's edge
        // rim pixels.
        return x >= 0 && y >= 0 && x < width && y < height && bytes[index(x, y) + 3] != 0;
    }
    bool rim(int x, int y) const {
        return opaque(x, y) && (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1));
    }
    // Byte offset of the pixel's red value; the operands are widened first so that the product is
    // not computed in int. With width 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92.
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// For each output position along one axis, the source positions it reads and their weights.
struct Tap {
    int source;
    float weight;
};

// The weights of one output position add up to 1 apart from rounding, so a flat area keeps its
// value. Needs from to be at least 1, which draw checks beforehand.
std::vector<std::vector<Tap>> taps(int from, int to, BarArt::Interpolation quality) {
    std::vector<std::vector<Tap>> result(static_cast<std::size_t>(to));
    const double scale = double(from) / to;
    for (int i = 0; i < to; ++i) {
        auto& list = result[static_cast<std::size_t>(i)];
        if (quality == BarArt::Interpolation::none) {
            // Takes the source pixel under the output pixel's centre: going from 4 to 2, outputs 0
            // and 1 read sources 1 and 3.
            list.push_back({std::min(from - 1, static_cast<int>((i + 0.5) * scale)), 1.0f});
        } else if (scale > 1.0) {
            // Each output pixel averages the source span it covers, partial pixels by their share.
            const double begin = i * scale, end = (i + 1) * scale;
            // Going from 5 to 2 the scale is 2.5, so output 0 covers 0 to 2.5 and reads sources 0,
            // 1 and 2 with weights 0.4, 0.4 and 0.2. The limit from keeps a rounded-up end inside
            // the source.
            for (int s = static_cast<int>(begin); s < std::min(from, static_cast<int>(std::ceil(end))); ++s) {
                const double share = std::min(end, s + 1.0) - std::max(begin, double(s));
                if (share > 0) list.push_back({s, static_cast<float>(share / scale)});
            }
        } else {
            // Lines up pixel centres, hence the two half-pixel shifts. Going from 2 to 4 the
            // centres are -0.25, 0.25, 0.75 and 1.25, and the clamp turns the outer two into 0 and
            // 1, so the edge pixels are repeated. At equal sizes each output reads just its own
            // source.
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
            const int left = static_cast<int>(centre);
            const double t = centre - left;
            list.push_back({left, static_cast<float>(1 - t)});
            if (left + 1 < from && t > 0) list.push_back({left + 1, static_cast<float>(t)});
        }
    }
    return result;
}

}  // namespace

PixelColor BarArt::outlineColor(const Frame& frame, int width, int height) {
    const Pixels pixels{frame, width, height};
    std::unordered_map<std::uint32_t, int> counts;
    std::uint32_t best = 0;
    int bestCount = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!pixels.rim(x, y)) continue;
            const std::size_t i = pixels.index(x, y);
            const std::uint32_t key = (std::uint32_t{frame[i]} << 16) | (std::uint32_t{frame[i + 1]} << 8) | frame[i + 2];
            const int count = ++counts[key];
            // The strict comparison leaves a tie with the colour that reached the count first in
            // row order, so the result does not depend on the map's ordering.
            if (count > bestCount) {
                best = key;
                bestCount = count;
            }
        }
    }
    return {static_cast<std::uint8_t>(best >> 16), static_cast<std::uint8_t>(best >> 8), static_cast<std::uint8_t>(best)};
}

Frame BarArt::darkBarVariant(const Frame& frame, PixelColor outline, int width, int height) {
    if (height == 0) return frame;
    const Pixels pixels{frame, width, height};
    Frame result = frame;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = pixels.index(x, y);
            // Pixels of the outline colour that have four opaque neighbours are left alone. The
            // rim test reads the untouched input frame, not the copy being painted.
            if (!pixels.rim(x, y) || PixelColor(frame[i], frame[i + 1], frame[i + 2]) != outline) continue;
            std::copy(darkBarOutline.begin(), darkBarOutline.end(), result.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return result;
}

std::optional<RGBAImage> BarArt::downsample(const RGBAImage& image, int width, int height) {
    return std::move(downsampleEach(image, {{width, height}}).front());
}

std::vector<std::optional<RGBAImage>> BarArt::downsampleEach(const RGBAImage& image,
                                                             const std::vector<std::pair<int, int>>& sizes) {
    // Widest first: a narrower size goes on halving from where a wider one stopped.
    std::vector<std::size_t> order(sizes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Compares widths only; equal widths keep their order in the list.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a].first > sizes[b].first; });
    std::vector<std::optional<RGBAImage>> made(sizes.size());
    std::optional<RGBAImage> halved;
    const RGBAImage* current = &image;
    for (const std::size_t i : order) {
        const auto [width, height] = sizes[i];
        // From 100 wide to 20, the picture goes 100, 50, 25 and is then drawn at 20. A following
        // width of 10 continues from 25 to 12, the same steps it would take from the start. Width
        // alone decides when to stop; the height is halved along with it.
        while (current && 2 * width < current->width) {
            // draw finishes reading current before the assignment replaces halved, which current
            // may point into. If a halving yields nothing, current becomes null and this size and
            // the narrower ones stay empty.
            halved = draw(*current, current->width / 2, current->height / 2, Interpolation::high);
            current = halved ? &*halved : nullptr;
        }
        if (current) made[i] = draw(*current, width, height, Interpolation::high);
    }
    return made;
}

std::optional<RGBAImage> BarArt::draw(const RGBAImage& image, int width, int height, Interpolation quality) {
    std::optional<RGBAImage> result = RGBAImage::blank(width, height);
    // An empty source gives a blank picture of the wanted size, not an empty result.
    if (!result || image.width <= 0 || image.height <= 0) return result;
    result->smooth = image.smooth;
    // The loops below index the bytes directly, so a buffer of the wrong length also ends as a
    // blank picture.
    if (image.bytes.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return result;
    }
    // Resampling each axis on its own gives the product of both weights without visiting a full
    // source rectangle per output pixel.
    const auto columns = taps(image.width, width, quality);
    const auto rows = taps(image.height, height, quality);
    // Columns first into a float buffer of height(source) x width(target), then rows.
    std::vector<float> across(static_cast<std::size_t>(image.height) * static_cast<std::size_t>(width) * 4, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* out = &across[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            for (const Tap& tap : columns[static_cast<std::size_t>(x)]) {
                const std::uint8_t* in = &image.bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                                       static_cast<std::size_t>(tap.source)) * 4];
                for (int c = 0; c < 4; ++c) out[c] += tap.weight * in[c];
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& tap : rows[static_cast<std::size_t>(y)]) {
                const float* in = &across[(static_cast<std::size_t>(tap.source) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += tap.weight * in[c];
            }
            std::uint8_t* out = &result->bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                static_cast<std::size_t>(x)) * 4];
            // Rounding happens only here, after both passes, and the clamp absorbs float error at
            // the ends of the range.
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
            // Premultiplied colour never exceeds its alpha.
            for (int c = 0; c < 3; ++c) out[c] = std::min(out[c], out[3]);
        }
    }
    return result;
}

}  // namespace tessel
