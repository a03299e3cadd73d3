/*
 * Reduces the colours of a bitmap's fully opaque pixels, judging likeness in CIE Lab. quantize
 * records the entry colours, sets small dark details apart, splits the rest by median cut, refines
 * the groups with k-means and writes a slightly lifted palette back; the dark pixels then go to
 * eyes. Decisions about grouping use the recorded colours, so overwriting pixels on the way does
 * not disturb them. colorCount and mergeNearColors need no Lab: they work on packed RGB values of
 * whatever the bitmap holds at the time.
 */
#include "Kettlemoor/Sprite/Making/ColourQuantizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>

#include "Kettlemoor/Sprite/Making/BitmapPixels.hpp"
#include "Kettlemoor/Sprite/Making/EyeRedraw.hpp"

namespace kettlemoor::CustomSprite {

namespace {

// The classic CIE constants, not the exact fractions 216/24389 and 841/108.
constexpr double epsilon = 0.008856;
constexpr double kappa = 7.787;
// The D65 white point with Y taken as 1, which is why y is not divided in the constructor. The
// same values must be used in both directions, or greys would come back tinted.
constexpr double whiteX = 0.95047;
constexpr double whiteZ = 1.08883;

// Undoes the sRGB transfer curve; the Lab matrices apply to linear light, not to stored bytes.
double linearLight(std::uint8_t byte) {
    const double v = byte / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::uint8_t encodedByte(double linear) {
    // Lab colours, above all lifted ones, can fall outside what sRGB can show. Without the clamp
    // the cast to a byte would get values out of its range.
    const double v = std::clamp(linear, 0.0, 1.0);
    const double encoded = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::round(encoded * 255));
}

double labF(double t) { return t > epsilon ? std::cbrt(t) : kappa * t + 16.0 / 116.0; }

// Tests the cube because it is the value labF started from, so both functions change branch at the
// same point.
double labInverse(double t) {
    const double cube = t * t * t;
    return cube > epsilon ? cube : (t - 16.0 / 116.0) / kappa;
}

double channel(const Lab& colour, int which) { return which == 0 ? colour.l : which == 1 ? colour.a : colour.b; }

// Left squared, as it only serves to compare distances and the root would not change their order.
double squaredDistance(const Lab& p, const Lab& q) {
    return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

// Running sums whose mean is Lab::mean of the values added, in the order added.
struct LabSum {
    double l = 0, a = 0, b = 0;
    std::size_t count = 0;
    void add(const Lab& value) {
        l += value.l;
        a += value.a;
        b += value.b;
        ++count;
    }
    Lab mean() const {
        Lab m;
        // An empty sum gives a default Lab instead of dividing by zero.
        if (count == 0) return m;
        const auto n = static_cast<double>(count);
        m.l = l / n;
        m.a = a / n;
        m.b = b / n;
        return m;
    }
};

// The picture's opaque pixels with the Lab colour each had on entry.
class EntryColours {
public:
    explicit EntryColours(const Bitmap& bitmap)
        : count_(static_cast<long>(bitmap.px.size() / 4)), labs_(bitmap.px.size() / 4), isOpaque_(bitmap.px.size() / 4, 0) {
        for (std::size_t i = 0; i < labs_.size(); ++i) {
            const auto* p = &bitmap.px[i * 4];
            // Partly transparent pixels are left out too, and their entry in labs_ stays a default
            // value.
            if (p[3] != 255) continue;
            opaque_.push_back(static_cast<int>(i));
            isOpaque_[i] = 1;
            labs_[i] = Lab(p[0], p[1], p[2]);
        }
    }
    const std::vector<int>& opaque() const { return opaque_; }
    // Any index, also outside the picture.
    bool has(long index) const { return index >= 0 && index < count_ && isOpaque_[static_cast<std::size_t>(index)]; }
    // Not checked: the index must be one that has() accepts, or the colour is either meaningless
    // or out of bounds.
    const Lab& at(int index) const { return labs_[static_cast<std::size_t>(index)]; }

private:
    long count_;
    std::vector<Lab> labs_;
    std::vector<char> isOpaque_;
    // Ascending, because the constructor scans in index order. quantize relies on this when it
    // takes the first dark pixel.
    std::vector<int> opaque_;
};

// Small dark details: pixels of lightness under 48 with at least five opaque neighbours whose
// median lightness is more than 20 above their own.
std::set<int> darkDetails(const EntryColours& colours, int width) {
    // The four sides and four corners around a pixel.
    static constexpr int offsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    std::set<int> details;
    std::vector<double> around;
    for (const int i : colours.opaque()) {
        const double own = colours.at(i).l;
        if (own >= 48) continue;
        const int x = i % width, y = i / width;
        around.clear();
        for (const auto& [dx, dy] : offsets) {
            // Only columns need a check, since a step past a row's end would land in the next row.
            // Rows above or below the picture give indexes that has() rejects.
            if (x + dx < 0 || x + dx >= width) continue;
            const long n = static_cast<long>(y + dy) * width + x + dx;
            if (colours.has(n)) around.push_back(colours.at(static_cast<int>(n)).l);
        }
        // A corner pixel has three neighbours and can never pass; a pixel on a side has five and
        // passes only when all are opaque.
        if (around.size() < 5) continue;
        std::sort(around.begin(), around.end());
        // With eight neighbours this takes the fifth darkest. A pixel of lightness 20 beside a
        // median of 45 is a detail, since 20 < 25; with a median of 40 it is not.
        if (own < around[around.size() / 2] - 20) details.insert(i);
    }
    return details;
}

// Median cut in Lab: split the bucket with the widest channel until there are k buckets or no
// channel spans more than 4.
std::vector<std::vector<int>> medianCut(const std::vector<int>& pixels, std::int64_t k, const EntryColours& colours) {
    std::vector<std::vector<int>> buckets;
    if (!pixels.empty()) buckets.push_back(pixels);
    // A k of 1 or less splits nothing, yet pixels that are not empty still come back as one
    // bucket.
    while (static_cast<std::int64_t>(buckets.size()) < k) {
        std::optional<std::size_t> chosen;
        int chosenChannel = 0;
        double best = 0;
        for (std::size_t bucket = 0; bucket < buckets.size(); ++bucket) {
            if (buckets[bucket].size() < 2) continue;
            for (int c = 0; c < 3; ++c) {
                const auto [low, high] = std::minmax_element(buckets[bucket].begin(), buckets[bucket].end(), [&](int p, int q) {
                    return channel(colours.at(p), c) < channel(colours.at(q), c);
                });
                const double range = channel(colours.at(*high), c) - channel(colours.at(*low), c);
                // The strict comparison lets the earlier bucket and channel win a tie, so the
                // result is repeatable.
                if (range > best) {
                    best = range;
                    chosen = bucket;
                    chosenChannel = c;
                }
            }
        }
        // Stops early when the remaining buckets are nearly uniform, so a plain picture gets fewer
        // than k colours.
        if (!chosen || best <= 4) break;

        std::vector<int>& split = buckets[*chosen];
        std::sort(split.begin(), split.end(), [&](int p, int q) {
            const double vp = channel(colours.at(p), chosenChannel), vq = channel(colours.at(q), chosenChannel);
            // Equal values are ordered by pixel index, which fixes which of them go to which half.
            return vp != vq ? vp < vq : p < q;
        });
        const auto half = static_cast<std::ptrdiff_t>(split.size() / 2);
        std::vector<int> upper(split.begin() + half, split.end());
        // Shrinks the lower half before push_back, which may move the buckets and leave split
        // dangling. A chosen bucket has at least two pixels, so neither half is empty: 5 split
        // into 2 and 3.
        split.resize(static_cast<std::size_t>(half));
        buckets.push_back(std::move(upper));
    }
    return buckets;
}

// The centre of each remainder pixel (by its position in pixels) after eight k-means rounds.
std::vector<std::size_t> refinedAssignment(const std::vector<int>& pixels, std::vector<Lab>& centres, const EntryColours& colours) {
    std::vector<std::size_t> assigned(pixels.size(), 0);
    for (int round = 0; round < 8; ++round) {
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            const Lab& colour = colours.at(pixels[p]);
            std::size_t nearest = 0;
            double nearestDistance = squaredDistance(colour, centres[0]);
            for (std::size_t c = 1; c < centres.size(); ++c) {
                const double distance = squaredDistance(colour, centres[c]);
                // On equal distance the lower-numbered centre keeps the pixel.
                if (distance < nearestDistance) {
                    nearest = c;
                    nearestDistance = distance;
                }
            }
            assigned[p] = nearest;
        }
        std::vector<LabSum> groups(centres.size());
        for (std::size_t p = 0; p < pixels.size(); ++p) groups[assigned[p]].add(colours.at(pixels[p]));
        for (std::size_t c = 0; c < centres.size(); ++c) {
            // A centre that no pixel chose stays where it was, so the numbering in assigned
            // remains valid.
            if (groups[c].count > 0) centres[c] = groups[c].mean();
        }
    }
    return assigned;
}

// Each centre's colour, its lightness spread 10 % around the mean lightness and its chroma
// raised 8 %.
std::vector<std::array<std::uint8_t, 3>> liftedPalette(const std::vector<Lab>& centres) {
    // The mean is over centres, not pixels, so a small group weighs as much as a large one.
    double meanLightness = 0;
    for (const Lab& c : centres) meanLightness += c.l;
    if (!centres.empty()) meanLightness /= static_cast<double>(centres.size());
    std::vector<std::array<std::uint8_t, 3>> palette;
    palette.reserve(centres.size());
    for (const Lab& c : centres) {
        Lab lifted;
        // With a mean of 50, a centre at 70 moves to 72 and one at 30 to 28. The 1.08 below moves
        // a and b away from grey without changing the hue angle.
        lifted.l = meanLightness + 1.1 * (c.l - meanLightness);
        lifted.a = 1.08 * c.a;
        lifted.b = 1.08 * c.b;
        palette.push_back(lifted.rgb());
    }
    return palette;
}

// Red sits in the highest byte, so comparing packed values orders by red, then green, then blue.
// (255, 128, 0) becomes 0xFF8000.
std::uint32_t packed(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

}  // namespace

// Goes from bytes to linear light, to XYZ relative to white, to Lab. White has y = 1 and so l =
// 116 - 16 = 100; black gives 0.
Lab::Lab(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const double r = linearLight(red), g = linearLight(green), bl = linearLight(blue);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / whiteX;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / whiteZ;
    l = 116 * labF(y) - 16;
    a = 500 * (labF(x) - labF(y));
    b = 200 * (labF(y) - labF(z));
}

Lab Lab::mean(const std::vector<Lab>& values) {
    LabSum sum;
    for (const Lab& value : values) sum.add(value);
    return sum.mean();
}

// Runs the constructor's steps backwards, with the inverse matrix. Colours outside sRGB are
// clipped channel by channel in encodedByte.
std::array<std::uint8_t, 3> Lab::rgb() const {
    const double fy = (l + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    const double y = labInverse(fy);
    const double x = whiteX * labInverse(fx);
    const double z = whiteZ * labInverse(fz);
    return {encodedByte(3.2406 * x - 1.5372 * y - 0.4986 * z), encodedByte(-0.9689 * x + 1.8758 * y + 0.0415 * z),
            encodedByte(0.0557 * x - 0.2040 * y + 1.0570 * z)};
}

// Returns the indexes of the dark pixels handed to eyes; empty when the bytes do not match the
// size, no pixel is opaque or nothing is dark.
std::set<int> quantize(Bitmap& bitmap, std::int64_t k) {
    if (!bitmapPixels::whole(bitmap)) return {};
    const int w = bitmap.width;
    // Must be taken before the first setRGB: the steps below still need the entry colours after
    // pixels have been overwritten.
    const EntryColours colours(bitmap);
    if (colours.opaque().empty()) return {};

    const std::set<int> details = darkDetails(colours, w);
    // Details are kept out of the palette, where their few dark pixels would be averaged into
    // larger groups.
    std::vector<int> remainder;
    remainder.reserve(colours.opaque().size() - details.size());
    for (const int i : colours.opaque()) {
        if (!details.count(i)) remainder.push_back(i);
    }

    std::vector<Lab> centres;
    for (const auto& bucket : medianCut(remainder, k, colours)) {
        LabSum sum;
        for (const int i : bucket) sum.add(colours.at(i));
        centres.push_back(sum.mean());
    }
    // No remainder means no buckets, and refinedAssignment reads centres[0].
    if (!centres.empty()) {
        const std::vector<std::size_t> assigned = refinedAssignment(remainder, centres, colours);
        const auto palette = liftedPalette(centres);
        for (std::size_t p = 0; p < remainder.size(); ++p) bitmapPixels::setRGB(bitmap, remainder[p], palette[assigned[p]]);
    }

    if (!details.empty()) {
        LabSum sum;
        for (const int i : details) sum.add(colours.at(i));
        Lab detailColour = sum.mean();
        // All details share one colour of lightness 10 at most, in addition to the palette's
        // colours.
        detailColour.l = std::min(detailColour.l, 10.0);
        const auto rgb = detailColour.rgb();
        for (const int i : details) bitmapPixels::setRGB(bitmap, i, rgb);
    }

    // Interior pixels whose new colour is dark, all four direct neighbours opaque on entry.
    std::vector<int> darkList;
    for (const int i : colours.opaque()) {
        const int x = i % w;
        // At the left and right columns i - 1 or i + 1 would belong to another row. The top and
        // bottom rows are ruled out by has().
        if (x <= 0 || x >= w - 1) continue;
        if (!colours.has(i - 1) || !colours.has(i + 1) || !colours.has(static_cast<long>(i) - w) || !colours.has(static_cast<long>(i) + w)) continue;
        const auto now = bitmapPixels::rgb(bitmap, i);
        // Measured on the recoloured pixel, whereas the neighbours' opacity comes from the entry
        // snapshot.
        if (Lab(now[0], now[1], now[2]).l < 32) darkList.push_back(i);
    }

    std::set<int> marks = details;
    marks.insert(darkList.begin(), darkList.end());
    // Past this point at least one of details and darkList has an entry, which the choice of dark
    // below needs.
    if (marks.empty()) return marks;
    // Read after recolouring: the shared detail colour if there are details, otherwise the colour
    // of the first dark pixel in reading order.
    const auto dark = bitmapPixels::rgb(bitmap, details.empty() ? darkList.front() : *details.begin());
    eyes(bitmap, marks, dark);
    return marks;
}

std::int64_t colorCount(const Bitmap& bitmap) {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < bitmap.px.size(); i += 4) {
        if (bitmap.px[i + 3] == 255) seen.push_back(packed(&bitmap.px[i]));
    }
    // unique removes only neighbouring repeats, so the values have to be sorted first.
    std::sort(seen.begin(), seen.end());
    return std::unique(seen.begin(), seen.end()) - seen.begin();
}

// Folds each rarer colour into a commoner one whose channel differences add up to at most within.
// Pixels that are not fully opaque are neither counted nor changed.
void mergeNearColors(Bitmap& bitmap, std::int64_t within) {
    std::map<std::uint32_t, std::int64_t> counts;
    for (std::size_t i = 0; i + 3 < bitmap.px.size(); i += 4) {
        if (bitmap.px[i + 3] == 255) ++counts[packed(&bitmap.px[i])];
    }
    // Commonest first; equal counts by R, then G, then B, which the packed value orders already.
    std::vector<std::pair<std::uint32_t, std::int64_t>> order(counts.begin(), counts.end());
    std::stable_sort(order.begin(), order.end(), [](const auto& p, const auto& q) { return p.second > q.second; });

    const auto distance = [](std::uint32_t p, std::uint32_t q) {
        std::int64_t sum = 0;
        // Shifts 0, 8 and 16 pick blue, green and red. (100, 0, 0) and (108, 2, 0) are 10 apart.
        for (int shift = 0; shift <= 16; shift += 8) sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        return sum;
    };
    std::vector<std::uint32_t> representatives;
    std::map<std::uint32_t, std::uint32_t> target;
    for (const auto& entry : order) {
        const std::uint32_t colour = entry.first;
        // Takes the commonest representative within reach, not the nearest. Comparing with
        // representatives only prevents chains: with within 10 and reds of 100, 108 and 116 in
        // falling frequency, 108 folds into 100, but 116 is 16 away and stays.
        const auto near = std::find_if(representatives.begin(), representatives.end(),
                                       [&](std::uint32_t r) { return distance(colour, r) <= within; });
        if (near == representatives.end()) {
            representatives.push_back(colour);
        } else {
            target[colour] = *near;
        }
    }
    if (target.empty()) return;

    // Pixels are rewritten only after all targets are settled, and a target is itself never
    // folded, so one lookup per pixel is enough.
    for (std::size_t i = 0; i + 3 < bitmap.px.size(); i += 4) {
        if (bitmap.px[i + 3] != 255) continue;
        const auto folded = target.find(packed(&bitmap.px[i]));
        if (folded == target.end()) continue;
        bitmap.px[i] = static_cast<std::uint8_t>(folded->second >> 16);
        bitmap.px[i + 1] = static_cast<std::uint8_t>(folded->second >> 8);
        bitmap.px[i + 2] = static_cast<std::uint8_t>(folded->second);
    }
}

}  // namespace kettlemoor::CustomSprite
