/*
 * Resamples and sharpens pictures of four bytes per pixel. Bytes become a Plane of floats, a
 * horizontal and then a vertical pass apply a list of weights for each output position, and
 * premultipliedImage rounds the result back to bytes. Scaling and sharpening share these passes
 * and differ in the weights: Lanczos for one, Gaussian for the other. The passes index without
 * bounds checks, so the public functions test the picture with isWhole first, and the Taps must be
 * built for the size of the very plane they are applied to.
 */
#include "Kettlemoor/Sprite/Making/LanczosScale.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace kettlemoor::pixels {

namespace {

// The taps of one output position along one axis: the first source index and its weights.
struct Taps {
    // The weights belong to the consecutive source positions first, first + 1 and so on; those
    // past the source's ends have no entry.
    int first = 0;
    std::vector<float> weights;
};

double sinc(double x) {
    // The limit at zero; dividing here would give 0/0, and the NaN would spread through the sum to
    // all weights of that position.
    if (x == 0) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The window sinc(x / 3) tapers the kernel to zero at distance 3, so a tap that rounding has added
// beyond the support gets weight 0.
double lanczos(double x) { return std::fabs(x) < 3 ? sinc(x) * sinc(x / 3) : 0; }

// Weights per output position for resampling inSize pixels to outSize, limited to the source
// and normalised, so edges neither darken nor fade.
std::vector<Taps> lanczosTaps(int inSize, int outSize) {
    const double ratio = static_cast<double>(inSize) / outSize;
    // When shrinking, the kernel widens with the ratio so that it covers the source pixels merged
    // into one output pixel; when enlarging it keeps its natural width. From 50 to 40 pixels the
    // ratio is 1.25 and the support 3.75 source pixels.
    const double stretch = std::max(ratio, 1.0);
    const double support = 3 * stretch;
    std::vector<Taps> all(static_cast<std::size_t>(outSize));
    for (int out = 0; out < outSize; ++out) {
        // Positions are measured at pixel centres, hence the halves here and in the weight below.
        // With ratio 1.25, output 0 is centred at 0.625 and takes sources 0 to 5; source 0 lies at
        // (0.5 - 0.625) / 1.25 = -0.1 in the kernel.
        const double centre = (out + 0.5) * ratio;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(inSize - 1, static_cast<int>(std::ceil(centre + support)));
        Taps& taps = all[static_cast<std::size_t>(out)];
        taps.first = first;
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            const double weight = lanczos((i + 0.5 - centre) / stretch);
            taps.weights.push_back(static_cast<float>(weight));
            sum += weight;
        }
        // Dividing by the sum makes a list cut short at the border weigh as much as a full one.
        // Lanczos weights can be negative, so the sum is tested before the division.
        if (sum != 0) {
            for (float& weight : taps.weights) weight = static_cast<float>(weight / sum);
        }
    }
    return all;
}

// Blur weights for an axis whose length stays the same. Sigma must be above zero, because it
// divides in the exponent; unsharpMask returns early otherwise. The tails are cut at three sigma:
// 1.5 gives a radius of 5, or 11 taps away from the borders.
std::vector<Taps> gaussianTaps(int size, double sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<Taps> all(static_cast<std::size_t>(size));
    for (int out = 0; out < size; ++out) {
        const int first = std::max(0, out - radius);
        const int last = std::min(size - 1, out + radius);
        Taps& taps = all[static_cast<std::size_t>(out)];
        taps.first = first;
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            const double weight = std::exp(-(i - out) * (i - out) / (2 * sigma * sigma));
            taps.weights.push_back(static_cast<float>(weight));
            sum += weight;
        }
        // No test for a zero sum is needed: the tap at the position itself weighs exp(0) = 1.
        for (float& weight : taps.weights) weight = static_cast<float>(weight / sum);
    }
    return all;
}

// A float picture of four channels per pixel, rows from the top.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float* row(int y) { return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
    const float* row(int y) const {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    }
};

// The values keep the byte range 0 to 255. The bytes must match the size, since row() computes its
// offsets from the width alone.
Plane plane(const tessel::RGBAImage& image) {
    return {image.width, image.height, std::vector<float>(image.bytes.begin(), image.bytes.end())};
}

// Adds rows of bytes to per-byte sums. On little-endian machines eight bytes go at a time: the
// even and the odd bytes of each word land in 16-bit lanes of two accumulators, which cannot
// overflow within 256 rows.
class RowSums {
public:
    explicit RowSums(std::size_t rowValues) : sums_(rowValues), even_(rowValues / 8), odd_(rowValues / 8) {}

    // Returns the column sums of the given rows, which must lie one after another from first. The
    // result refers to the object's own buffer and is overwritten by the next call.
    const std::vector<std::uint32_t>& add(const std::uint8_t* first, int rows) {
        std::fill(sums_.begin(), sums_.end(), 0);
        const std::size_t rowValues = sums_.size();
        // On other byte orders the lanes would land on the wrong bytes, so no words are used and
        // the loop over the remaining bytes adds the whole row.
        const std::size_t words = std::endian::native == std::endian::little ? even_.size() : 0;
        // 256 rows of 255 add up to 65280, which fits a 16-bit lane; the lanes are then emptied
        // into the 32-bit sums before the next batch.
        for (int done = 0; done < rows; done += 256) {
            std::fill(even_.begin(), even_.end(), 0);
            std::fill(odd_.begin(), odd_.end(), 0);
            for (int row = done; row < std::min(rows, done + 256); ++row) {
                const std::uint8_t* bytes = first + static_cast<std::size_t>(row) * rowValues;
                for (std::size_t w = 0; w < words; ++w) {
                    std::uint64_t word;
                    // Copied because a row need not start at an address aligned for 64-bit reads.
                    std::memcpy(&word, bytes + w * 8, 8);
                    // The mask keeps bytes 0, 2, 4 and 6 of the word; shifting by 8 first brings
                    // bytes 1, 3, 5 and 7 into the same lanes. The unpacking below puts lane k
                    // back at 2k and 2k + 1.
                    even_[w] += word & lanes;
                    odd_[w] += (word >> 8) & lanes;
                }
                // An odd picture width leaves one pixel, four bytes, after the last whole word.
                for (std::size_t v = words * 8; v < rowValues; ++v) sums_[v] += bytes[v];
            }
            for (std::size_t w = 0; w < words; ++w) {
                for (std::size_t lane = 0; lane < 4; ++lane) {
                    sums_[w * 8 + 2 * lane] += static_cast<std::uint32_t>((even_[w] >> (16 * lane)) & 0xFFFF);
                    sums_[w * 8 + 2 * lane + 1] += static_cast<std::uint32_t>((odd_[w] >> (16 * lane)) & 0xFFFF);
                }
            }
        }
        return sums_;
    }

private:
    static constexpr std::uint64_t lanes = 0x00FF00FF00FF00FFull;
    std::vector<std::uint32_t> sums_;
    std::vector<std::uint64_t> even_;
    std::vector<std::uint64_t> odd_;
};

// The mean of each block of factorX x factorY pixels (smaller blocks at the right and bottom
// edges). Shrinking a large picture this way first leaves the Lanczos passes fewer than two
// source pixels per output pixel, which keeps their cost independent of the picture's size.
Plane boxReduced(const tessel::RGBAImage& image, int factorX, int factorY) {
    // Rounded up so that leftover pixels get a block: 1000 columns by 3 make 334 blocks, the last
    // holding a single column.
    const int width = (image.width + factorX - 1) / factorX;
    const int height = (image.height + factorY - 1) / factorY;
    Plane out{width, height, std::vector<float>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    const std::size_t rowValues = static_cast<std::size_t>(image.width) * 4;
    RowSums rowSums(rowValues);
    for (int block = 0; block < height; ++block) {
        const int firstRow = block * factorY;
        const int rows = std::min(factorY, image.height - firstRow);
        const std::vector<std::uint32_t>& columnSums = rowSums.add(image.bytes.data() + static_cast<std::size_t>(firstRow) * rowValues, rows);
        float* target = out.row(block);
        for (int x = 0; x < width; ++x) {
            const int columns = std::min(factorX, image.width - x * factorX);
            const std::uint32_t* sum = columnSums.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(factorX) * 4;
            // The divisor is the block's real pixel count; the full factor would darken the
            // smaller edge blocks.
            const auto count = static_cast<float>(rows * columns);
            for (std::size_t c = 0; c < 4; ++c) {
                std::uint32_t total = 0;
                for (int i = 0; i < columns; ++i) total += sum[static_cast<std::size_t>(i) * 4 + c];
                target[static_cast<std::size_t>(x) * 4 + c] = static_cast<float>(total) / count;
            }
        }
    }
    return out;
}

// The output is as wide as the list of taps is long, and the height stays.
Plane horizontal(const Plane& in, const std::vector<Taps>& taps) {
    const int width = static_cast<int>(taps.size());
    Plane out{width, in.height, std::vector<float>(static_cast<std::size_t>(width) * static_cast<std::size_t>(in.height) * 4)};
    for (int y = 0; y < in.height; ++y) {
        const float* source = in.row(y);
        float* target = out.row(y);
        for (int x = 0; x < width; ++x) {
            const Taps& tap = taps[static_cast<std::size_t>(x)];
            float sum[4] = {0, 0, 0, 0};
            const float* pixel = source + static_cast<std::size_t>(tap.first) * 4;
            for (const float weight : tap.weights) {
                for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
                pixel += 4;
            }
            std::copy_n(sum, 4, target + static_cast<std::size_t>(x) * 4);
        }
    }
    return out;
}

Plane vertical(const Plane& in, const std::vector<Taps>& taps) {
    const int height = static_cast<int>(taps.size());
    const std::size_t rowValues = static_cast<std::size_t>(in.width) * 4;
    Plane out{in.width, height, std::vector<float>(rowValues * static_cast<std::size_t>(height))};
    for (int y = 0; y < height; ++y) {
        const Taps& tap = taps[static_cast<std::size_t>(y)];
        float* target = out.row(y);
        // Adds whole weighted source rows, so memory is read in order instead of jumping down each
        // column. The sums rely on the output plane starting at zero.
        for (std::size_t i = 0; i < tap.weights.size(); ++i) {
            const float weight = tap.weights[i];
            const float* source = in.row(tap.first + static_cast<int>(i));
            for (std::size_t v = 0; v < rowValues; ++v) target[v] += weight * source[v];
        }
    }
    return out;
}

// Lanczos and sharpening overshoot the byte range, so the value is clamped before the cast. Adding
// 0.5 rounds to nearest, and 255.5 still truncates to 255.
std::uint8_t byte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

tessel::RGBAImage premultipliedImage(const Plane& plane, bool smooth) {
    tessel::RGBAImage image{plane.width, plane.height, tessel::Frame(plane.values.size()), smooth};
    for (std::size_t i = 0; i < plane.values.size(); i += 4) {
        const std::uint8_t alpha = byte(plane.values[i + 3]);
        // Colour may not exceed alpha in a premultiplied pixel, yet the channels overshoot and
        // round separately: red 104 under alpha 100 becomes 100.
        for (std::size_t c = 0; c < 3; ++c) image.bytes[i + c] = std::min(byte(plane.values[i + c]), alpha);
        image.bytes[i + 3] = alpha;
    }
    return image;
}

}  // namespace

bool isWhole(const tessel::RGBAImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.bytes.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

std::optional<tessel::RGBAImage> lanczos3(const tessel::RGBAImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || !isWhole(image)) return std::nullopt;
    // Whole blocks take a picture two or more times too large to within twice the target.
    const int factorX = std::max(1, image.width / width);
    // Each axis has its own factor. Going from 1000 to 300 gives factor 3 and 334 blocks, which
    // leaves the Lanczos pass a ratio of about 1.11.
    const int factorY = std::max(1, image.height / height);
    const Plane source = factorX > 1 || factorY > 1 ? boxReduced(image, factorX, factorY) : plane(image);
    // The taps are built from the possibly reduced source, not from the image's own size.
    const Plane scaled = vertical(horizontal(source, lanczosTaps(source.width, width)), lanczosTaps(source.height, height));
    return premultipliedImage(scaled, image.smooth);
}

tessel::RGBAImage unsharpMask(const tessel::RGBAImage& image, double radius, double intensity) {
    // The radius serves as the Gaussian's sigma, so zero or less cannot be blurred and the picture
    // comes back unchanged.
    if (!isWhole(image) || radius <= 0) return image;
    const Plane original = plane(image);
    const Plane blurred = vertical(horizontal(original, gaussianTaps(image.width, radius)), gaussianTaps(image.height, radius));
    Plane sharpened = original;
    const auto amount = static_cast<float>(intensity);
    for (std::size_t i = 0; i < sharpened.values.size(); ++i) {
        // A value of 200 over a blurred 180 becomes 210 at intensity 0.5. Alpha is sharpened too,
        // which steepens soft outlines; values that leave the byte range are clamped on the way
        // back to bytes.
        sharpened.values[i] += amount * (original.values[i] - blurred.values[i]);
    }
    return premultipliedImage(sharpened, image.smooth);
}

}  // namespace kettlemoor::pixels
