/*
 * Finds the head in a cut-out picture and can enlarge it for a big-headed look. The search asks
 * the face finder first when allowed, tests its answer for plausible size and place, and otherwise
 * reads the outline, taking the narrowest row in the figure's upper-middle part as the neck. Face
 * results travel as fractions of the picture from the bottom left; plausibleHead turns them into
 * the top-left picture pixels used elsewhere. Enlarging pastes a scaled copy of the head over the
 * picture, which comes back unchanged when that cannot be done.
 */
#include "Kettlemoor/Sprite/Making/HeadBox.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Vision/FaceCascade.hpp"

namespace kettlemoor::CustomSprite {

namespace {

constexpr int solidAlpha = 128;
constexpr double lowestFigure = 0.8;  // figure height per picture width
constexpr double tallFigure = 1.5;
// The neck must be narrower than this share of the widest row above it.
constexpr double neckPercent = 85;
constexpr double widestHead = 0.7;         // of the picture's width
constexpr double highestHead = 0.45;       // of the picture's height
constexpr double lowestHeadBottom = 0.85;  // of the picture's height
constexpr double widestChibiHead = 0.6;
constexpr double largestChibiScale = 1.8;
constexpr double smallestChibiScale = 1.05;

std::size_t offset(int width, int x, int y) {
    return 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
}

bool solid(const Bitmap& picture, int x, int y) { return picture.px[offset(picture.width, x, y) + 3] >= solidAlpha; }

desktop::Rect clipped(const desktop::Rect& r, double width, double height) {
    const double x0 = std::max(r.minX(), 0.0), y0 = std::max(r.minY(), 0.0);
    const double x1 = std::min(r.maxX(), width), y1 = std::min(r.maxY(), height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The picture over opaque white, as the face finders look at it: clear parts become white.
std::vector<std::uint8_t> overWhite(const tessel::RGBAImage& image) {
    std::vector<std::uint8_t> out(image.bytes.size());
    for (std::size_t i = 0; i + 3 < image.bytes.size(); i += 4) {
        // The colours are premultiplied, so only the missing alpha has to be added as white: 64 at
        // alpha 128 becomes 64 + 127 = 191.
        const int clear = 255 - image.bytes[i + 3];
        for (std::size_t c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>(std::min(255, image.bytes[i + c] + clear));
        out[i + 3] = 255;
    }
    return out;
}

// The head around the widest face a cascade finds (people first, then cats), in normalised
// coordinates from the bottom left: centred on the face, 1.7 faces wide, from 0.1 face heights
// below it to 0.65 above. Dogs have no cascade: their heads are left to the silhouette.
std::optional<desktop::Rect> visionHead(const tessel::RGBAImage& image) {
    const std::vector<std::uint8_t> backed = overWhite(image);
    const vision::Picture picture{image.width, image.height, backed};
    // Cats are tried only when no human face turns up at all; a human face that plausibleHead
    // later rejects does not bring them in.
    for (const auto kind : {vision::FaceKind::human, vision::FaceKind::cat}) {
        const auto found = vision::faces(picture, kind);
        if (found.empty()) continue;
        const vision::Box& face = found.front();
        const double w = image.width, h = image.height;
        const desktop::Rect f{face.x / w, 1 - (face.y + face.height) / h, face.width / w, face.height / h};
        // In a 100 x 100 picture a 20 x 20 face at (40, 30) from the top left has f = (0.4, 0.5,
        // 0.2, 0.2) and gives the head (0.33, 0.48, 0.34, 0.35).
        return desktop::Rect{f.midX() - 0.85 * f.width, f.minY() - 0.1 * f.height, 1.7 * f.width, 1.75 * f.height};
    }
    return std::nullopt;
}

struct Span {
    int left = 0;
    int right = -1;  // right < left: the row has no solid pixel
    int width() const { return right - left + 1; }
    bool empty() const { return right < left; }
};

// A span runs from a row's first solid pixel to its last, so gaps count as width: an arm held away
// from the head widens its row.
std::vector<Span> rowSpans(const Bitmap& picture) {
    std::vector<Span> spans(static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        Span& span = spans[static_cast<std::size_t>(y)];
        for (int x = 0; x < picture.width; ++x) {
            if (!solid(picture, x, y)) continue;
            if (span.empty()) span.left = x;
            span.right = x;
        }
    }
    return spans;
}

// A square of a third of the figure's height over its top rows, centred on their mean solid column.
std::optional<desktop::Rect> squareHead(const Bitmap& picture, int top, int figureHeight) {
    const double side = figureHeight / 3.0;
    // Rounded down; a figure under 3 rows gives no rows here, and the caller then keeps its own
    // box.
    const int rows = static_cast<int>(side);
    double columnSum = 0;
    long count = 0;
    for (int y = top; y < std::min(top + rows, picture.height); ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!solid(picture, x, y)) continue;
            columnSum += x;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    const double meanColumn = columnSum / static_cast<double>(count);
    return clipped({meanColumn - side / 2, static_cast<double>(top), side, side}, picture.width, picture.height);
}

// src drawn into dest (canvas pixels, fractions allowed) on a clear width x height layer,
// sampled bilinearly: every pixel whose centre lies in dest, reading src clamped at its edges.
tessel::Frame scaledLayer(const tessel::RGBAImage& src, const desktop::Rect& dest, int width, int height) {
    tessel::Frame layer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const auto texel = [&](int i, int j, std::size_t c) -> double {
        i = std::clamp(i, 0, src.width - 1);
        j = std::clamp(j, 0, src.height - 1);
        return src.bytes[offset(src.width, i, j) + c];
    };
    // The first pixel whose centre is at or past the edge: 2.5 gives 2 and 2.6 gives 3. Used for
    // both ends, it makes the far edge exclusive, so rectangles that share an edge never paint the
    // same pixel.
    const auto firstCentre = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
    const double stepX = src.width / dest.width, stepY = src.height / dest.height;
    for (int py = std::max(0, firstCentre(dest.minY())); py < std::min(height, firstCentre(dest.maxY())); ++py) {
        // Pixel centres map to pixel centres, hence the two halves. At double size the first row
        // gives v = -0.25, so j = -1, which texel clamps to row 0.
        const double v = (py + 0.5 - dest.y) * stepY - 0.5;
        const int j = static_cast<int>(std::floor(v));
        const double fv = v - j;
        for (int px = std::max(0, firstCentre(dest.minX())); px < std::min(width, firstCentre(dest.maxX())); ++px) {
            const double u = (px + 0.5 - dest.x) * stepX - 0.5;
            const int i = static_cast<int>(std::floor(u));
            const double fu = u - i;
            const std::size_t out = offset(width, px, py);
            for (std::size_t c = 0; c < 4; ++c) {
                const double upper = texel(i, j, c) * (1 - fu) + texel(i + 1, j, c) * fu;
                const double lower = texel(i, j + 1, c) * (1 - fu) + texel(i + 1, j + 1, c) * fu;
                layer[out + c] = static_cast<std::uint8_t>(std::clamp(std::lround(upper * (1 - fv) + lower * fv), 0L, 255L));
            }
        }
    }
    return layer;
}

// The pixels of the smallest whole-pixel rectangle holding box, within the picture.
std::optional<tessel::RGBAImage> cropped(const tessel::RGBAImage& image, const desktop::Rect& box) {
    const int x0 = static_cast<int>(std::floor(std::max(box.minX(), 0.0)));
    const int y0 = static_cast<int>(std::floor(std::max(box.minY(), 0.0)));
    const int x1 = static_cast<int>(std::ceil(std::min(box.maxX(), static_cast<double>(image.width))));
    const int y1 = static_cast<int>(std::ceil(std::min(box.maxY(), static_cast<double>(image.height))));
    auto out = tessel::RGBAImage::blank(x1 - x0, y1 - y0);
    if (!out) return std::nullopt;
    out->smooth = image.smooth;
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(out->width);
    for (int y = y0; y < y1; ++y) {
        std::copy_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(offset(image.width, x0, y)), rowBytes,
                    out->bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y - y0) * rowBytes));
    }
    return out;
}

}  // namespace

// Flips the bottom-left fractions into top-left pixels: the head (0.33, 0.48, 0.34, 0.35) of a 100
// x 100 picture becomes x 33, y 17, 34 wide and 35 high. Clipping comes first, so the limits judge
// only the part within the picture.
std::optional<desktop::Rect> plausibleHead(const desktop::Rect& normalised, int width, int height) {
    const double w = width, h = height;
    const desktop::Rect box =
        clipped({normalised.minX() * w, (1 - normalised.maxY()) * h, normalised.width * w, normalised.height * h}, w, h);
    const bool plausible =
        box.height > 4 && box.maxY() < lowestHeadBottom * h && box.width <= widestHead * w && box.height <= highestHead * h;
    return plausible ? std::optional(box) : std::nullopt;
}

std::optional<desktop::Rect> silhouetteHead(const Bitmap& picture) {
    const std::vector<Span> spans = rowSpans(picture);
    const auto at = [&](int y) -> const Span& { return spans[static_cast<std::size_t>(y)]; };

    const auto first = std::find_if(spans.begin(), spans.end(), [](const Span& s) { return !s.empty(); });
    if (first == spans.end()) return std::nullopt;
    const int top = static_cast<int>(first - spans.begin());
    const auto last = std::find_if(spans.rbegin(), spans.rend(), [](const Span& s) { return !s.empty(); });
    const int bottom = static_cast<int>(last.base() - spans.begin()) - 1;
    const int figureHeight = bottom - top + 1;
    const double w = picture.width, h = picture.height;
    if (figureHeight < lowestFigure * w) return std::nullopt;

    // A figure of 100 rows with top 10 is searched from row 35 to row 70. The strict comparison
    // keeps the topmost of equally narrow rows, and an empty row, of width 0, beats a solid one.
    int neck = top + figureHeight / 4;
    for (int y = neck + 1; y <= top + 3 * figureHeight / 5; ++y) {
        if (at(y).width() < at(neck).width()) neck = y;
    }
    // neck is the first row below the head, so at top there would be no head rows.
    if (neck == top) return std::nullopt;
    int widest = 0, left = picture.width, right = -1;
    for (int y = top; y < neck; ++y) {
        if (at(y).empty()) continue;
        widest = std::max(widest, at(y).width());
        left = std::min(left, at(y).left);
        right = std::max(right, at(y).right);
    }
    // With a widest row of 40 the neck may be 33 wide but not 34, as 34 * 100 reaches 40 * 85.
    if (at(neck).width() * 100 >= widest * neckPercent) return std::nullopt;

    const desktop::Rect box{static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left + 1),
                            static_cast<double>(neck - top)};
    // Only tall figures are corrected; a lower one keeps its box whatever its size, and chibified
    // applies its own width limit.
    if (figureHeight >= tallFigure * w && (box.width > widestHead * w || box.height > highestHead * h)) {
        return squareHead(picture, top, figureHeight).value_or(box);
    }
    return box;
}

// Skips the plausibility test, so it can be true where headBox falls back to the outline.
bool facesTheViewer(const tessel::RGBAImage& image) { return visionHead(image).has_value(); }

std::optional<desktop::Rect> headBox(const tessel::RGBAImage& image, bool useVision) {
    if (useVision) {
        if (const auto vision = visionHead(image)) {
            if (const auto box = plausibleHead(*vision, image.width, image.height)) return box;
        }
    }
    return silhouetteHead(Bitmap(image));
}

tessel::RGBAImage chibified(const tessel::RGBAImage& image, bool useVision) {
    const auto head = headBox(image, useVision);
    if (!head) return image;
    const double w = image.width, h = image.height;
    if (head->width > widestChibiHead * w) return image;
    // The space under the head, in head heights. It caps the scale: a head 50 high ending at row
    // 140 of 200 has 60 / 50 = 1.2 and grows by 1.2, not 1.8.
    const double room = (h - head->maxY()) / head->height;
    if (room < smallestChibiScale) return image;
    const double scale = std::min(room, largestChibiScale);

    // The head keeps its bottom edge and centre line and grows upwards and to both sides; the
    // picture grows wherever the enlarged head passes its edges.
    const double nw = head->width * scale, nh = head->height * scale;
    const double x0 = head->midX() - nw / 2, y0 = head->maxY() - nh;
    // Zero or negative, so subtracting them shifts everything right and down. A head from row 10
    // to 60 in a picture 200 high grows to 90 rows with y0 = -30: the canvas becomes 230 high, the
    // picture moves down 30 and the head starts at row 0.
    const double padL = std::min(x0, 0.0), padT = std::min(y0, 0.0);
    const int width = static_cast<int>(std::ceil(std::max(w, x0 + nw) - padL));
    const int height = static_cast<int>(std::ceil(h - padT));

    // A head was found, so the picture's bytes fill its size (a Bitmap of short bytes is clear).
    auto canvas = tessel::RGBAImage::blank(width, height);
    const auto headPixels = cropped(image, *head);
    if (!canvas || !headPixels) return image;
    canvas->smooth = image.smooth;
    // The picture goes down first, its own head included, so that the enlarged head lands on top
    // of it.
    pixels::drawOver(canvas->bytes, scaledLayer(image, {-padL, -padT, w, h}, width, height));
    pixels::drawOver(canvas->bytes, scaledLayer(*headPixels, {x0 - padL, y0 - padT, nw, nh}, width, height));
    return *canvas;
}

}  // namespace kettlemoor::CustomSprite
