#include "Kettlemoor/Sprite/Making/SubjectCutout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Kettlemoor/Sprite/Making/PixelArtGrid.hpp"
#include "Kettlemoor/Sprite/Making/SubjectSegmentation.hpp"

namespace kettlemoor::CustomSprite {

namespace {

constexpr std::uint8_t opaqueAlpha = 128;
constexpr int magentaRadiusSquared = 3600;
constexpr float visionThreshold = 0.5f;
constexpr int photoMaxPixel = 1024;
constexpr int aiArtMaxPixel = 256;

const std::uint8_t* pixel(const Bitmap& bitmap, int i) { return bitmap.px.data() + 4 * static_cast<std::size_t>(i); }

int dist(const Bitmap& bitmap, int a, int b) {
    const std::uint8_t* p = pixel(bitmap, a);
    const std::uint8_t* q = pixel(bitmap, b);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

int lum(const Bitmap& bitmap, int i) {
    const std::uint8_t* p = pixel(bitmap, i);
    return 3 * p[0] + 6 * p[1] + p[2];
}

int magentaDistanceSquared(const std::uint8_t* p) {
    const int r = 255 - p[0];
    const int g = p[1];
    const int b = 255 - p[2];
    return r * r + g * g + b * b;
}

std::vector<int> borderSamples(int width, int height) {
    std::vector<int> samples;
    samples.reserve(2 * static_cast<std::size_t>(width) + 2 * static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x) {
        samples.push_back(x);
        samples.push_back((height - 1) * width + x);
    }
    for (int y = 0; y < height; ++y) {
        samples.push_back(y * width);
        samples.push_back(y * width + width - 1);
    }
    return samples;
}

// The segmentation's answer when its mask is one value per pixel of the picture and marks some
// subject.
std::optional<Foreground> visionMask(const ForegroundMask& foreground, const tessel::RGBAImage& image, int width,
                                     int height) {
    if (!foreground) return std::nullopt;
    auto found = foreground(image);
    if (!found || found->values.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    const auto& values = found->values;
    if (std::none_of(values.begin(), values.end(), [](float v) { return v >= visionThreshold; })) return std::nullopt;
    return found;
}

std::uint8_t softAlpha(float v) {
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::max(v, 0.0f) * 255);
}

tessel::RGBAImage unsmoothedImage(const Bitmap& bitmap) {
    return *tessel::RGBAImage::fromFrame(bitmap.cgReady(), bitmap.width, bitmap.height, false);
}

// Calls visit with each of the four pixels beside p that lie inside a width x height picture.
template <typename Visit>
void forEachSideNeighbour(int p, int width, int height, Visit&& visit) {
    const int x = p % width;
    const int y = p / width;
    const std::array<std::array<int, 2>, 4> neighbours{{{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}};
    for (const auto& [nx, ny] : neighbours) {
        if (nx >= 0 && nx < width && ny >= 0 && ny < height) visit(ny * width + nx);
    }
}

// The share of the picture's width and height, around its centre, where a portrait's face or a
// figure's body most often lies.
constexpr double centreShare = 0.2;

// Whether the border fill took the whole upper half of the picture's border: a plain wall around
// the subject, with no clutter the fill could not cross.
bool clearAbove(const Mask& filled, int width, int height) {
    for (int x = 0; x < width; ++x)
        if (filled[static_cast<std::size_t>(x)]) return false;
    for (int y = 0; y < height / 2; ++y) {
        if (filled[static_cast<std::size_t>(y * width)] || filled[static_cast<std::size_t>(y * width + width - 1)])
            return false;
    }
    return true;
}

// Whether the segmentation lost more than a quarter of what the border fill found in the
// picture's centre, where the fill found the subject before a plain wall: a face whose colours
// are near a warm wall's can go with the wall in the segmentation, while the fill, stopped by the
// hair and the neck's edge, keeps it.
bool losesTheCentre(const Mask& segmented, const Mask& filled, int width, int height) {
    if (!clearAbove(filled, width, height)) return false;
    const int x0 = static_cast<int>(width * (1 - centreShare) / 2), x1 = width - x0;
    const int y0 = static_cast<int>(height * (1 - centreShare) / 2), y1 = height - y0;
    std::int64_t found = 0, kept = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            found += filled[i];
            kept += filled[i] && segmented[i];
        }
    }
    return 4 * kept < 3 * found;
}

// Whether a subject whose box touches the left, right and bottom edges rises from the bottom as
// a close portrait's head and shoulders do: the upper third of its box stands clear of both sides.
bool risesFromTheBottom(const Mask& mask, const OpaqueBox& box, int width) {
    const int upper = box.minY + (box.maxY - box.minY + 1) / 3;
    for (int y = box.minY; y < upper; ++y) {
        if (mask[static_cast<std::size_t>(y * width)] || mask[static_cast<std::size_t>(y * width + width - 1)])
            return false;
    }
    return true;
}

// Whether the mask keeps less than half of the core of one of the faces.
bool losesAFace(const Mask& mask, int width, int height, const std::vector<PortraitFace>& faces) {
    for (const PortraitFace& face : faces) {
        const int x0 = std::max(0, static_cast<int>(face.centreX - face.side)), x1 = std::min(width, static_cast<int>(face.centreX + face.side));
        const int y0 = std::max(0, static_cast<int>(face.centreY - face.side)), y1 = std::min(height, static_cast<int>(face.centreY + face.side));
        std::int64_t core = 0, kept = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (portraitPart(face, x + 0.5, y + 0.5) != PortraitPart::core) continue;
                ++core;
                kept += mask[static_cast<std::size_t>(y * width + x)];
            }
        }
        if (2 * kept < core) return true;
    }
    return false;
}

// The share of the picture's sides, around the border, in which the border's colours are learnt.
constexpr double borderBandShare = 0.03;

// Whether the mask keeps more than a quarter of the border band's upper half: a person's head
// and shoulders leave the frame at the bottom and, in a close portrait, at the sides below the
// head, while a wall, a shelf or a window kept with the person reaches the band above it too.
bool keepsTheBorder(const Mask& mask, int width, int height) {
    const int bandX = std::max(1, static_cast<int>(width * borderBandShare));
    const int bandY = std::max(1, static_cast<int>(height * borderBandShare));
    std::int64_t band = 0, kept = 0;
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width; ++x) {
            if (y >= bandY && x >= bandX && x < width - bandX) continue;
            ++band;
            kept += mask[static_cast<std::size_t>(y * width + x)];
        }
    }
    return 4 * kept > band;
}

// The frame's lowest rows, as a share of its height, in which a kept face's shoulders are looked
// for; how far below the face's centre (in face sides) they may lie for that; and what of the
// span the shoulders fill there must be kept.
constexpr double shoulderRowsShare = 0.02;
constexpr double shouldersFrom = 1.2, shouldersTo = 4.0;
constexpr double shoulderHalfSpan = 1.5;
constexpr double shouldersKept = 0.6;

// Whether the cut keeps a face but not its shoulders where the frame's bottom cuts them: in the
// lowest rows, less than shouldersKept of the span under the face that shoulders fill, as wide as
// three face sides (narrower just below the neck, where they widen), is kept. A head kept without
// them floats, as when the shirt has the wall's colour.
bool dropsTheShoulders(const Mask& mask, int width, int height, const std::vector<PortraitFace>& faces) {
    const int rows = std::max(1, static_cast<int>(height * shoulderRowsShare));
    for (const PortraitFace& face : faces) {
        const double c = std::cos(face.turn), s = std::sin(face.turn);
        std::int64_t span = 0, kept = 0;
        for (int y = height - rows; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double dx = x + 0.5 - face.centreX, dy = y + 0.5 - face.centreY;
                const double u = (dx * c + dy * s) / face.side, v = (-dx * s + dy * c) / face.side;
                if (v < shouldersFrom || v > shouldersTo || std::abs(u) > std::min(shoulderHalfSpan, 0.4 + 2.0 * (v - 1.0)))
                    continue;
                ++span;
                kept += mask[static_cast<std::size_t>(y * width + x)];
            }
        }
        if (span > 0 && kept < shouldersKept * static_cast<double>(span)) return true;
    }
    return false;
}

// Keeps only what joins, side by side, a face's core or the chest below it that the mask keeps:
// a person is one piece with them, and the shelf or the window the segmentation took beside them
// is not. A mask that keeps neither stays as it is.
void keepWhatJoinsTheFaces(Mask& mask, int width, int height, const std::vector<PortraitFace>& faces) {
    Mask joined(mask.size(), false);
    std::vector<int> queue;
    for (const PortraitFace& face : faces) {
        // The chest lies up to 2.2 sides below the face's centre, turned with the face.
        const double reach = 2.3 * face.side;
        const int x0 = std::max(0, static_cast<int>(face.centreX - reach)), x1 = std::min(width, static_cast<int>(face.centreX + reach));
        const int y0 = std::max(0, static_cast<int>(face.centreY - reach)), y1 = std::min(height, static_cast<int>(face.centreY + reach));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const int i = y * width + x;
                if (!mask[static_cast<std::size_t>(i)] || joined[static_cast<std::size_t>(i)] ||
                    portraitPart(face, x + 0.5, y + 0.5) < PortraitPart::chest)
                    continue;
                joined[static_cast<std::size_t>(i)] = true;
                queue.push_back(i);
            }
        }
    }
    if (queue.empty()) return;
    for (std::size_t read = 0; read < queue.size(); ++read) {
        forEachSideNeighbour(queue[read], width, height, [&](int n) {
            if (!mask[static_cast<std::size_t>(n)] || joined[static_cast<std::size_t>(n)]) return;
            joined[static_cast<std::size_t>(n)] = true;
            queue.push_back(n);
        });
    }
    mask = std::move(joined);
}

// Whether a face is that of a close portrait, whose shoulders the frame cuts: the frame's bottom
// lies within three face sides below the face.
bool closePortrait(const std::vector<PortraitFace>& faces, int height) {
    return std::any_of(faces.begin(), faces.end(), [&](const PortraitFace& f) { return f.centreY + 3 * f.side >= height; });
}

}  // namespace

bool hasTransparentBackground(const Bitmap& bitmap) {
    const std::vector<int> samples = borderSamples(bitmap.width, bitmap.height);
    const auto clear = std::count_if(samples.begin(), samples.end(),
                                     [&](int i) { return pixel(bitmap, i)[3] < opaqueAlpha; });
    return 2 * static_cast<std::size_t>(clear) > samples.size();
}

std::optional<Mask> magentaMask(const Bitmap& bitmap) {
    const std::vector<int> samples = borderSamples(bitmap.width, bitmap.height);
    const auto magenta = std::count_if(samples.begin(), samples.end(), [&](int i) {
        return magentaDistanceSquared(pixel(bitmap, i)) < magentaRadiusSquared;
    });
    if (static_cast<std::size_t>(magenta) * 10 < samples.size() * 6) return std::nullopt;
    const int count = bitmap.width * bitmap.height;
    Mask mask(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        mask[static_cast<std::size_t>(i)] = magentaDistanceSquared(pixel(bitmap, i)) >= magentaRadiusSquared;
    return mask;
}

namespace {

// The median of the pixels by brightness: the one at the middle position once they are stably
// sorted by brightness, found by counting, as ground can hold most of a large picture.
int medianByBrightness(const Bitmap& bitmap, const std::vector<int>& pixels) {
    std::vector<std::size_t> count(3 * 255 + 6 * 255 + 255 + 1, 0);
    for (const int i : pixels) ++count[static_cast<std::size_t>(lum(bitmap, i))];
    std::size_t rank = pixels.size() / 2;
    std::size_t brightness = 0;
    while (rank >= count[brightness]) rank -= count[brightness++];
    for (const int i : pixels) {
        if (static_cast<std::size_t>(lum(bitmap, i)) != brightness) continue;
        if (rank == 0) return i;
        --rank;
    }
    return pixels.front();  // not reached: the rank lies within the pixels of that brightness
}

// Marks in `reached` what grows from the seeds over the pixels `open` allows, in colour steps
// below step and never total or further from the reference pixel's colour.
void growFrom(const Bitmap& bitmap, const std::vector<int>& seeds, int reference, int step, int total,
              const std::function<bool(int)>& open, Mask& reached) {
    const int w = bitmap.width;
    const int h = bitmap.height;
    std::vector<int> queue;
    for (const int s : seeds) {
        if (!reached[static_cast<std::size_t>(s)] && open(s) && dist(bitmap, s, reference) < total) {
            reached[static_cast<std::size_t>(s)] = true;
            queue.push_back(s);
        }
    }
    for (std::size_t read = 0; read < queue.size(); ++read) {
        const int p = queue[read];
        forEachSideNeighbour(p, w, h, [&](int n) {
            if (reached[static_cast<std::size_t>(n)] || !open(n)) return;
            if (dist(bitmap, p, n) < step && dist(bitmap, n, reference) < total) {
                reached[static_cast<std::size_t>(n)] = true;
                queue.push_back(n);
            }
        });
    }
}

}  // namespace

Mask floodFillMask(const Bitmap& bitmap, int step, int total) {
    const std::vector<int> samples = borderSamples(bitmap.width, bitmap.height);
    Mask background(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), false);
    growFrom(bitmap, samples, medianByBrightness(bitmap, samples), step, total, [](int) { return true; }, background);
    background.flip();
    return background;
}

namespace {

using Colour = std::array<int, 3>;

// The colours that each make at least 1 in 50 of the pixels `in` takes: the mean colour of each
// bin of 4 bits a channel.
std::vector<Colour> palette(const Bitmap& bitmap, const std::function<bool(int)>& in) {
    std::vector<std::array<std::int64_t, 4>> bins(1 << 12, {0, 0, 0, 0});
    std::int64_t pixels = 0;
    for (int i = 0; i < bitmap.width * bitmap.height; ++i) {
        if (!in(i)) continue;
        const std::uint8_t* p = pixel(bitmap, i);
        auto& bin = bins[static_cast<std::size_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4)];
        for (std::size_t c = 0; c < 3; ++c) bin[c] += p[c];
        ++bin[3];
        ++pixels;
    }
    std::vector<Colour> colours;
    for (const auto& bin : bins) {
        if (bin[3] == 0 || bin[3] * 50 < pixels) continue;
        colours.push_back({static_cast<int>(bin[0] / bin[3]), static_cast<int>(bin[1] / bin[3]),
                           static_cast<int>(bin[2] / bin[3])});
    }
    return colours;
}

// The colour distance from p to the nearest of the colours, or none without colours.
std::optional<int> nearestDistance(const std::uint8_t* p, const std::vector<Colour>& colours) {
    std::optional<int> nearest;
    for (const Colour& c : colours) {
        const int d = std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]);
        if (!nearest || d < *nearest) nearest = d;
    }
    return nearest;
}

// A colour is the border's when 1 in this many pixels of the border band outside the cut has it,
// reduced to 4 bits a channel as the segmentation's seeds learn it.
constexpr int bandColourShare = 200;

// Whether more than two fifths of the cut have colours that the border band, where the cut left
// it, is made of: the cut of a bare shelf or of clutter keeps the colours it dropped at the
// picture's edge (a shelf's books, half and more of them), while a subject stands out from its
// background. Only what the cut left counts, so a subject that
// reaches the edge does not teach the band its own colours.
bool madeOfTheBorder(const Mask& mask, const Bitmap& bitmap) {
    const int w = bitmap.width, h = bitmap.height;
    const int bandX = std::max(1, static_cast<int>(w * borderBandShare));
    const int bandY = std::max(1, static_cast<int>(h * borderBandShare));
    const auto coarse = [&](int i) {
        const std::uint8_t* p = pixel(bitmap, i);
        return static_cast<std::size_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4);
    };
    std::vector<std::int64_t> inBand(1 << 12, 0);
    std::int64_t band = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if ((x >= bandX && x < w - bandX && y >= bandY && y < h - bandY) || mask[static_cast<std::size_t>(i)]) continue;
            ++inBand[coarse(i)];
            ++band;
        }
    }
    if (band == 0) return false;
    // The band's colours and those a bin from them in each channel: grain spreads a colour over
    // neighbouring bins, in the band and in the cut alike.
    std::vector<bool> ofBand(inBand.size(), false);
    for (int bin = 0; bin < static_cast<int>(inBand.size()); ++bin) {
        if (inBand[static_cast<std::size_t>(bin)] * bandColourShare < band) continue;
        const int r = bin >> 8, g = bin >> 4 & 15, b = bin & 15;
        for (int nr = std::max(0, r - 1); nr <= std::min(15, r + 1); ++nr)
            for (int ng = std::max(0, g - 1); ng <= std::min(15, g + 1); ++ng)
                for (int nb = std::max(0, b - 1); nb <= std::min(15, b + 1); ++nb)
                    ofBand[static_cast<std::size_t>(nr << 8 | ng << 4 | nb)] = true;
    }
    std::int64_t kept = 0, alike = 0;
    for (int i = 0; i < w * h; ++i) {
        if (!mask[static_cast<std::size_t>(i)]) continue;
        ++kept;
        alike += ofBand[coarse(i)];
    }
    return 5 * alike > 2 * kept;
}

// Whether a pixel of the mask lies within `reach` steps (up, down, left, right) of its outside.
bool nearOutside(const Mask& mask, int width, int height, int i, int reach) {
    const int x = i % width;
    const int y = i / width;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = std::abs(dy) - reach; dx <= reach - std::abs(dy); ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && nx < width && ny >= 0 && ny < height && !mask[static_cast<std::size_t>(ny * width + nx)])
                return true;
        }
    }
    return false;
}

// How far in from the ground the blur between the ground and the background reaches (a horizon
// line softened by the lens or the picture's compression).
constexpr int groundRim = 3;

// Ground's top may lie lower at the picture's sides than at its highest point by 1 in this many
// of the picture's rows, and a side is 1 in this many of its columns.
constexpr int levelSlack = 50;

// Whether the top edge of the ground, at both sides of the picture, lies within a fiftieth of the
// picture's height of its highest point: ground seen to the horizon runs level, while shoulders
// the frame cuts fall away towards both sides, in a close portrait by 3 % of the height or more.
// Ground in a tilted picture fails the test too, and stays.
bool runsLevel(const Mask& ground, int width, int height) {
    std::vector<int> top(static_cast<std::size_t>(width), height);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            if (ground[static_cast<std::size_t>(y * width + x)]) top[static_cast<std::size_t>(x)] = y;
    const int highest = *std::min_element(top.begin(), top.end());
    // The median top of the outermost columns: a blade of grass or a speck of compression at the
    // edge moves it no more than the ground's own line.
    const int columns = std::max(1, width / levelSlack);
    const auto side = [&](int from) {
        std::vector<int> tops(top.begin() + from, top.begin() + from + columns);
        std::nth_element(tops.begin(), tops.begin() + columns / 2, tops.end());
        return tops[static_cast<std::size_t>(columns / 2)];
    };
    const int slack = height / levelSlack;
    return side(0) - highest <= slack && side(width - columns) - highest <= slack;
}

}  // namespace

void dropGround(Mask& mask, const Bitmap& bitmap) {
    const int w = bitmap.width;
    const int h = bitmap.height;
    const auto box = bounds(mask, w, h);
    if (!box) return;
    std::vector<int> lowest;
    for (int x = 0; x < w; ++x)
        if (mask[static_cast<std::size_t>(box->maxY * w + x)]) lowest.push_back(box->maxY * w + x);
    const auto subject = [&mask](int i) { return bool(mask[static_cast<std::size_t>(i)]); };
    Mask ground(mask.size(), false);
    // Grass and gravel are speckled: any step within the fill's drift is taken.
    growFrom(bitmap, lowest, medianByBrightness(bitmap, lowest), floodTotal, floodTotal, subject, ground);
    const auto reach = bounds(ground, w, h);
    const auto rest = [&](int i) { return mask[static_cast<std::size_t>(i)] && !ground[static_cast<std::size_t>(i)]; };
    std::vector<int> groundPixels;
    bool restLeft = false;
    for (int i = 0; i < w * h; ++i) {
        if (ground[static_cast<std::size_t>(i)])
            groundPixels.push_back(i);
        else
            restLeft = restLeft || mask[static_cast<std::size_t>(i)];
    }
    if (!restLeft) return;
    const std::uint8_t* colour = pixel(bitmap, medianByBrightness(bitmap, groundPixels));

    // A shirt or a body in the subject's own colours is no ground.
    const auto fromSubject = nearestDistance(colour, palette(bitmap, rest));
    if (!fromSubject || *fromSubject < 2 * floodStep) return;
    // A body cut away cannot be brought back, while ground left over is one tap of the editor: the
    // ground goes only where it is sure. It runs across the picture under the subject: it fills,
    // with the subject, every row it holds from edge to edge, and its top runs level to both sides
    // of the picture, where shoulders leave the background beside them or fall away to the frame;
    // or it lies in the lowest quarter of the subject with the colours of the background beside
    // and below it, as the grass or floor that the background took around the subject's feet.
    std::int64_t inFullRows = 0;
    std::int64_t inRows = 0;
    for (int y = reach->minY; y <= reach->maxY; ++y) {
        bool full = true;
        std::int64_t count = 0;
        for (int x = 0; x < w; ++x) {
            full = full && mask[static_cast<std::size_t>(y * w + x)];
            count += ground[static_cast<std::size_t>(y * w + x)];
        }
        inRows += count;
        if (full) inFullRows += count;
    }
    const auto fromBackground = nearestDistance(colour, palette(bitmap, [&](int i) {
        return !mask[static_cast<std::size_t>(i)] && i / w >= reach->minY;
    }));
    const bool band = 10 * inFullRows >= 9 * inRows && runsLevel(ground, w, h);
    const bool underFeet = 4 * (reach->minY - box->minY) >= 3 * (box->maxY - box->minY);
    const bool likeBackground = underFeet && fromBackground && 2 * *fromBackground < *fromSubject;
    if (!band && !likeBackground) return;

    // The rim: pixels of the rest up to groundRim steps from the ground and as near the background.
    std::vector<int> edge = std::move(groundPixels);
    for (int step = 0; step < groundRim && !edge.empty(); ++step) {
        std::vector<int> next;
        for (const int p : edge) {
            forEachSideNeighbour(p, w, h, [&](int n) {
                if (!rest(n) || !nearOutside(mask, w, h, n, groundRim)) return;
                ground[static_cast<std::size_t>(n)] = true;
                next.push_back(n);
            });
        }
        edge = std::move(next);
    }
    Mask kept = mask;
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = kept[i] && !ground[i];
    keepMainParts(kept, w, h, false);
    const auto before = std::count(mask.begin(), mask.end(), true);
    const auto after = std::count(kept.begin(), kept.end(), true);
    if (10 * after < before) return;
    mask = std::move(kept);
}

void keepMainParts(Mask& mask, int width, int height, bool corners) {
    static constexpr std::array<std::array<int, 2>, 8> offsets{
        {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    const std::size_t reach = corners ? 8 : 4;
    const int count = width * height;
    std::vector<std::int32_t> label(static_cast<std::size_t>(count), -1);
    std::vector<std::int64_t> sizes;
    std::vector<int> stack;
    for (int i = 0; i < count; ++i) {
        if (!mask[static_cast<std::size_t>(i)] || label[static_cast<std::size_t>(i)] >= 0) continue;
        const auto part = static_cast<std::int32_t>(sizes.size());
        std::int64_t size = 0;
        label[static_cast<std::size_t>(i)] = part;
        stack.push_back(i);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++size;
            const int x = p % width;
            const int y = p / width;
            for (std::size_t k = 0; k < reach; ++k) {
                const int nx = x + offsets[k][0];
                const int ny = y + offsets[k][1];
                if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
                const auto n = static_cast<std::size_t>(ny * width + nx);
                if (!mask[n] || label[n] >= 0) continue;
                label[n] = part;
                stack.push_back(static_cast<int>(n));
            }
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) return;
    const std::int64_t biggest = *std::max_element(sizes.begin(), sizes.end());
    if (biggest <= 0) return;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (mask[at] && sizes[static_cast<std::size_t>(label[at])] * 100 < biggest * 8) mask[at] = false;
    }
}

std::optional<OpaqueBox> bounds(const Mask& mask, int width, int height) {
    std::optional<OpaqueBox> box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!mask[static_cast<std::size_t>(y * width + x)]) continue;
            if (!box) {
                box = OpaqueBox{x, x, y, y};
                continue;
            }
            box->minX = std::min(box->minX, x);
            box->maxX = std::max(box->maxX, x);
            box->minY = std::min(box->minY, y);
            box->maxY = std::max(box->maxY, y);
        }
    }
    return box;
}

Bitmap hardened(const Bitmap& bitmap) {
    Bitmap out = bitmap;
    for (std::size_t i = 3; i < out.px.size(); i += 4) out.px[i] = out.px[i] >= opaqueAlpha ? 255 : 0;
    return out;
}

std::optional<Cutout> checkedCutout(const tessel::RGBAImage& image, bool useVision, bool aiArt) {
    return checkedCutout(image, useVision, aiArt, segmentedForeground);
}

std::optional<Cutout> checkedCutout(const tessel::RGBAImage& image, bool useVision, bool aiArt,
                                    const ForegroundMask& foreground) {
    const int w = image.width;
    const int h = image.height;
    if (w <= 0 || h <= 0 || image.bytes.size() != 4 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return std::nullopt;
    const Bitmap bmp(image);
    const int count = w * h;
    const bool transparent = hasTransparentBackground(bmp);

    std::optional<std::vector<float>> soft;
    std::vector<PortraitFace> faces;
    std::optional<Mask> found;
    if (transparent) {
        found = Mask(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) (*found)[static_cast<std::size_t>(i)] = pixel(bmp, i)[3] >= opaqueAlpha;
    } else if (aiArt) {
        found = magentaMask(bmp);
    } else if (useVision) {
        if (auto segmented = visionMask(foreground, image, w, h)) {
            soft = std::move(segmented->values);
            faces = std::move(segmented->faces);
            found = Mask(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                (*found)[static_cast<std::size_t>(i)] = (*soft)[static_cast<std::size_t>(i)] >= visionThreshold;
            // What the segmentation dropped of a centre the fill found comes back with the fill.
            const Mask filled = floodFillMask(bmp, floodStep, floodTotal);
            // Not where a face was found and kept: the fill's centre is the window or the shelf then.
            if (losesTheCentre(*found, filled, w, h) && (faces.empty() || losesAFace(*found, w, h, faces))) {
                for (std::size_t i = 0; i < filled.size(); ++i) {
                    if (!filled[i] || (*found)[i]) continue;
                    (*found)[i] = true;
                    (*soft)[i] = 1;
                }
            }
        }
    }
    Mask mask = found ? std::move(*found) : floodFillMask(bmp, floodStep, floodTotal);

    keepMainParts(mask, w, h, aiArt);
    if (!faces.empty()) keepWhatJoinsTheFaces(mask, w, h, faces);
    // The shirt of a close portrait runs across the bottom of the frame as ground does.
    if (!transparent && !aiArt && !closePortrait(faces, h)) dropGround(mask, bmp);
    const auto box = bounds(mask, w, h);
    if (!box) return std::nullopt;

    bool unclear = false;
    if (!transparent) {
        const bool left = box->minX == 0, top = box->minY == 0, right = box->maxX == w - 1, bottom = box->maxY == h - 1;
        // A close portrait is cut by the frame at both sides and the bottom: that is no lost subject.
        const bool portrait = left && right && bottom && !top && risesFromTheBottom(mask, *box, w);
        const auto subject = static_cast<std::int64_t>(std::count(mask.begin(), mask.end(), true));
        unclear = (left + top + right + bottom >= 3 && !portrait) || subject * 10 > static_cast<std::int64_t>(count) * 7 ||
                  (!faces.empty() && (losesAFace(mask, w, h, faces) || keepsTheBorder(mask, w, h) ||
                                      dropsTheShoulders(mask, w, h, faces))) ||
                  (faces.empty() && madeOfTheBorder(mask, bmp));
    }

    Bitmap edited = bmp;
    for (int i = 0; i < count; ++i) {
        std::uint8_t& alpha = edited.px[4 * static_cast<std::size_t>(i) + 3];
        if (!mask[static_cast<std::size_t>(i)])
            alpha = 0;
        else if (!transparent)
            alpha = soft ? softAlpha((*soft)[static_cast<std::size_t>(i)]) : 255;
    }
    const tessel::RGBAImage cut = unsmoothedImage(cropped(edited, *box));

    tessel::RGBAImage result;
    if (aiArt) {
        if (const auto grid = pixelGrid(hardened(Bitmap(cut))))
            result = unsmoothedImage(*grid);
        else
            result = downscale(cut, aiArtMaxPixel);
    } else {
        result = downscale(cut, photoMaxPixel);
    }
    const desktop::Rect rect{static_cast<double>(box->minX), static_cast<double>(box->minY),
                             static_cast<double>(box->maxX - box->minX + 1),
                             static_cast<double>(box->maxY - box->minY + 1)};
    return Cutout{std::move(result), unclear, rect};
}

}  // namespace kettlemoor::CustomSprite
