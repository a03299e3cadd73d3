#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "PixelArtFixtures.hpp"

// Close portraits as a camera takes them, drawn in the test: a face with brows, eyes, nose and
// mouth, ears and hair (a hat, glasses), on a neck over a shirt the frame cuts, before one of a few
// kinds of background; then softened by a lens blur, grained and saved as a JPEG of quality 35.
// Each drawing knows which of its pixels are face, head and body.
namespace kettlemoor::test {

// The skins, hair and shirts the portraits are drawn in.
namespace portraitColours {
inline constexpr Colour fair{245, 210, 190, 255}, light{234, 192, 160, 255}, warm{226, 184, 155, 255},
    olive{198, 140, 105, 255}, brown{141, 90, 62, 255}, deep{90, 58, 40, 255};
inline constexpr Colour blackHair{25, 22, 22, 255}, darkHair{52, 36, 28, 255}, brownHair{100, 62, 36, 255},
    blondHair{205, 165, 95, 255}, greyHair{165, 160, 155, 255};
inline constexpr Colour red{180, 40, 40, 255}, blue{55, 85, 150, 255}, green{50, 120, 70, 255}, greyShirt{120, 120, 126, 255},
    yellow{220, 180, 60, 255}, darkShirt{62, 62, 68, 255}, whiteShirt{236, 236, 232, 255};
}  // namespace portraitColours

enum class Backdrop { nearSkin, bookshelf, window, darkWall, wallpaper, warmGradient, blueWall };

// The parts of a person a pixel of the drawing belongs to (the sharp drawing, before the blur).
enum class Drawn : std::uint8_t { background, body, head, face };

struct Portrait {
    const char* name;
    int width, height;
    Backdrop backdrop;
    Colour skin, hair, shirt;
    bool glasses = false;
    bool hat = false;
    double sideLight = 0;  // how much lighter the face's right side is than its middle (negative: darker)
    double degrees = 0;    // the person turned about the neck
    double blur = 0.9;     // the lens blur's radius in pixels (σ of a Gaussian)
    int grain = 6;         // σ of the camera's grain in each channel
    unsigned seed = 1;
    bool nobody = false;   // the background alone, as the camera takes it
};

struct PortraitPhoto {
    Bitmap picture;
    std::vector<Drawn> parts;  // one per pixel, in pixel order
};

namespace portrait {

inline unsigned mixed(unsigned a, unsigned b, unsigned c) {
    unsigned h = a * 73856093u ^ b * 19349663u ^ c * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ h >> 15;
}

inline Colour scaled(Colour c, double f) {
    for (std::size_t i = 0; i < 3; ++i) c[i] = static_cast<std::uint8_t>(std::clamp(c[i] * f, 0.0, 255.0));
    return c;
}

inline Colour mix(Colour a, Colour b, double t) {
    Colour out = a;
    for (std::size_t i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>(std::lround(a[i] + (b[i] - a[i]) * t));
    return out;
}

// The background at (x, y) of a w x h picture whose shorter side is s.
class Background {
public:
    Background(Backdrop kind, int w, int h, unsigned seed) : kind_(kind), w_(w), h_(h), s_(std::min(w, h)) {
        if (kind != Backdrop::bookshelf) return;
        // Each shelf's books: where each ends, its colour and how high it stands.
        static constexpr Colour spines[] = {{170, 40, 40, 255}, {40, 90, 160, 255}, {210, 170, 60, 255}, {50, 120, 70, 255},
                                            {230, 225, 210, 255}, {120, 60, 130, 255}, {200, 110, 50, 255}, {30, 30, 35, 255}};
        for (int shelf = 0; shelf * shelfHeight() < h; ++shelf) {
            std::vector<Book> row;
            for (int x = 0; x < w;) {
                const unsigned r = mixed(static_cast<unsigned>(shelf), static_cast<unsigned>(row.size()), seed);
                x += static_cast<int>(s_ * (0.025 + 0.035 * (r % 100) / 100.0)) + 1;
                row.push_back({x, spines[r / 100 % 8], 0.62 + 0.3 * (r / 800 % 100) / 100.0});
            }
            books_.push_back(std::move(row));
        }
    }

    Colour at(int x, int y) const {
        const double fx = static_cast<double>(x) / w_, fy = static_cast<double>(y) / h_;
        switch (kind_) {
            case Backdrop::nearSkin: return scaled({236, 222, 200, 255}, 1 - 0.04 * (fx + fy) / 2);
            case Backdrop::darkWall: return scaled({38, 36, 40, 255}, 1 - 0.1 * fy);
            case Backdrop::blueWall: return scaled({62, 92, 158, 255}, 1 - 0.06 * fy);
            case Backdrop::warmGradient: return mix({245, 205, 165, 255}, {205, 150, 110, 255}, 0.7 * fy + 0.3 * fx);
            case Backdrop::wallpaper: {
                const double period = 0.09 * s_;
                const double dx = std::fmod(x + 0.5 * period, period) - 0.5 * period;
                const double dy = std::fmod(y + 0.5 * period, period) - 0.5 * period;
                if (std::abs(dx) + std::abs(dy) < 0.025 * s_) return {150, 105, 90, 255};
                if (std::abs(dx) < 0.004 * s_) return {196, 176, 140, 255};
                return {224, 210, 172, 255};
            }
            case Backdrop::window: {
                const double frame = 0.025 * s_;
                const double x0 = 0.05 * w_, x1 = 0.55 * w_, y0 = 0.05 * h_, y1 = 0.62 * h_;
                if (x < x0 || x > x1 || y < y0 || y > y1) return {205, 200, 190, 255};
                const bool bar = x < x0 + frame || x > x1 - frame || y < y0 + frame || y > y1 - frame ||
                                 std::abs(x - (x0 + x1) / 2) < frame / 2 || std::abs(y - (y0 + y1) / 2) < frame / 2;
                if (bar) return {245, 245, 240, 255};
                return mix({110, 165, 230, 255}, {195, 222, 246, 255}, (y - y0) / (y1 - y0));
            }
            case Backdrop::bookshelf: {
                const int shelf = static_cast<int>(y / shelfHeight());
                const double inShelf = std::fmod(y, shelfHeight()) / shelfHeight();
                if (inShelf > 0.9) return {110, 72, 42, 255};  // the board
                const auto& row = books_[static_cast<std::size_t>(shelf)];
                const auto book = std::upper_bound(row.begin(), row.end(), x, [](int v, const Book& b) { return v < b.end; });
                if (book == row.end() || inShelf < 0.9 - book->height) return {45, 34, 28, 255};
                return book->colour;
            }
        }
        return {};
    }

private:
    struct Book {
        int end;
        Colour colour;
        double height;  // of the shelf
    };
    double shelfHeight() const { return 0.3 * s_; }

    Backdrop kind_;
    int w_, h_, s_;
    std::vector<std::vector<Book>> books_;
};

struct Shape {
    enum Kind { ellipse, box, ring } kind;
    double cu, cv, ru, rv;  // in shorter sides from the face's centre, upright
    Colour colour;
    Drawn part;
    double shade = 0;  // darker towards the sides by this share

    bool holds(double u, double v) const {
        const double du = (u - cu) / ru, dv = (v - cv) / rv;
        switch (kind) {
            case ellipse: return du * du + dv * dv <= 1;
            case box: return std::abs(du) <= 1 && std::abs(dv) <= 1;
            case ring: {
                const double iu = (u - cu) / (0.8 * ru), iv = (v - cv) / (0.75 * rv);
                return du * du + dv * dv <= 1 && iu * iu + iv * iv > 1;
            }
        }
        return false;
    }
};

inline std::vector<Shape> person(const Portrait& p) {
    const Colour lips = mix(scaled(p.skin, 0.75), {170, 60, 70, 255}, 0.6);
    std::vector<Shape> shapes = {
        {Shape::ellipse, 0, 0.8, 0.58, 0.5, p.shirt, Drawn::body, 0.1},
        {Shape::box, 0, 1.8, 0.58, 1.0, p.shirt, Drawn::body, 0.1},
        {Shape::box, 0, 0.23, 0.065, 0.13, scaled(p.skin, 0.88), Drawn::body},
        {Shape::ellipse, 0, -0.04, 0.16, 0.2, p.hair, Drawn::head},
        {Shape::ellipse, -0.128, 0.01, 0.028, 0.048, scaled(p.skin, 0.92), Drawn::head},
        {Shape::ellipse, 0.128, 0.01, 0.028, 0.048, scaled(p.skin, 0.92), Drawn::head},
        {Shape::ellipse, 0, 0.02, 0.122, 0.16, p.skin, Drawn::face, 0.14},
        {Shape::ellipse, 0, -0.13, 0.125, 0.05, p.hair, Drawn::head},
    };
    for (const double side : {-0.048, 0.048}) {
        // The brow, the eye's socket in shadow, the lashes' line, the white and the iris.
        shapes.push_back({Shape::ellipse, side, -0.05, 0.034, 0.011, scaled(p.hair, 0.6), Drawn::face});
        shapes.push_back({Shape::ellipse, side, -0.018, 0.036, 0.02, scaled(p.skin, 0.72), Drawn::face});
        shapes.push_back({Shape::ellipse, side, -0.019, 0.026, 0.011, {40, 30, 28, 255}, Drawn::face});
        shapes.push_back({Shape::ellipse, side, -0.016, 0.02, 0.008, {225, 222, 215, 255}, Drawn::face});
        shapes.push_back({Shape::ellipse, side, -0.016, 0.009, 0.008, {40, 28, 24, 255}, Drawn::face});
        if (p.glasses) shapes.push_back({Shape::ring, side, -0.015, 0.04, 0.028, {28, 28, 32, 255}, Drawn::face});
    }
    if (p.glasses) shapes.push_back({Shape::box, 0, -0.015, 0.01, 0.003, {28, 28, 32, 255}, Drawn::face});
    // The nose's shadow under a lit bridge, and the mouth.
    shapes.push_back({Shape::ellipse, 0, 0.055, 0.02, 0.014, scaled(p.skin, 0.7), Drawn::face});
    shapes.push_back({Shape::ellipse, 0, 0.02, 0.01, 0.03, scaled(p.skin, 1.06), Drawn::face});
    shapes.push_back({Shape::ellipse, 0, 0.1, 0.042, 0.013, lips, Drawn::face});
    shapes.push_back({Shape::box, 0, 0.1, 0.04, 0.002, scaled(lips, 0.5), Drawn::face});
    if (p.hat) {
        shapes.push_back({Shape::ellipse, 0, -0.2, 0.13, 0.09, {150, 40, 50, 255}, Drawn::head});
        shapes.push_back({Shape::ellipse, 0, -0.13, 0.2, 0.03, {130, 32, 42, 255}, Drawn::head});
    }
    return shapes;
}

// A Gaussian blur of radius sigma, over each row and then each column, the edges carried on.
inline void blurred(Bitmap& b, double sigma) {
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<int> weights(static_cast<std::size_t>(2 * r + 1));
    int total = 0;
    for (int i = -r; i <= r; ++i) total += weights[static_cast<std::size_t>(i + r)] = static_cast<int>(std::lround(1024 * std::exp(-i * i / (2 * sigma * sigma))));
    const int* kernel = weights.data() + r;
    // One line of `length` pixels `stride` bytes apart, through a copy of it padded by r each side.
    std::vector<std::uint8_t> padded;
    const auto pass = [&](std::uint8_t* line, int length, std::size_t stride) {
        padded.resize(3 * static_cast<std::size_t>(length + 2 * r));
        std::uint8_t* copy = padded.data();
        for (int i = -r; i < length + r; ++i) {
            const std::uint8_t* from = line + stride * static_cast<std::size_t>(std::clamp(i, 0, length - 1));
            std::uint8_t* to = copy + 3 * static_cast<std::size_t>(i + r);
            to[0] = from[0], to[1] = from[1], to[2] = from[2];
        }
        for (int i = 0; i < length; ++i) {
            const std::uint8_t* centre = copy + 3 * static_cast<std::size_t>(i + r);
            int sum0 = 0, sum1 = 0, sum2 = 0;
            for (int k = -r; k <= r; ++k) {
                const std::uint8_t* p = centre + 3 * k;
                sum0 += kernel[k] * p[0], sum1 += kernel[k] * p[1], sum2 += kernel[k] * p[2];
            }
            std::uint8_t* out = line + stride * static_cast<std::size_t>(i);
            out[0] = static_cast<std::uint8_t>((sum0 + total / 2) / total);
            out[1] = static_cast<std::uint8_t>((sum1 + total / 2) / total);
            out[2] = static_cast<std::uint8_t>((sum2 + total / 2) / total);
        }
    };
    const auto w = static_cast<std::size_t>(b.width);
    for (int y = 0; y < b.height; ++y) pass(b.px.data() + 4 * w * static_cast<std::size_t>(y), b.width, 4);
    for (int x = 0; x < b.width; ++x) pass(b.px.data() + 4 * static_cast<std::size_t>(x), b.height, 4 * w);
}

// Saved as a JPEG of quality 35 and read back.
inline Bitmap throughJpeg(const Bitmap& b) {
    const QImage image(b.px.data(), b.width, b.height, 4 * b.width, QImage::Format_RGBA8888);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    image.save(&file, "JPG", 35);
    const QImage read = QImage::fromData(file.data(), "JPG").convertToFormat(QImage::Format_RGBA8888);
    Bitmap out(b.width, b.height);
    for (int y = 0; y < read.height(); ++y)
        std::copy(read.constScanLine(y), read.constScanLine(y) + 4 * b.width, &out.px[4 * static_cast<std::size_t>(y) * b.width]);
    return out;
}

}  // namespace portrait

inline PortraitPhoto photographed(const Portrait& p) {
    const int w = p.width, h = p.height;
    const double s = std::min(w, h);
    const double cx = w / 2.0, cy = h / 2.0 - 0.06 * s;  // the face's centre
    const double pivot = 0.36;                           // the neck's foot, below it
    const double turn = p.degrees * std::acos(-1.0) / 180;
    const double cs = std::cos(turn), sn = std::sin(turn);
    const portrait::Background background(p.backdrop, w, h, p.seed);
    const std::vector<portrait::Shape> shapes = p.nobody ? std::vector<portrait::Shape>{} : portrait::person(p);
    PortraitPhoto photo{Bitmap(w, h), std::vector<Drawn>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
    // Each shape's bounds in the picture's pixels (of its turned bounding box), so that a pixel
    // is tested only against the shapes that may hold it.
    struct Bounds {
        double x0, y0, x1, y1;
    };
    std::vector<Bounds> bounds;
    for (const portrait::Shape& shape : shapes) {
        Bounds b{1e9, 1e9, -1e9, -1e9};
        for (const double su : {-1.0, 1.0}) {
            for (const double sv : {-1.0, 1.0}) {
                const double u = shape.cu + su * shape.ru, v = shape.cv + sv * shape.rv - pivot;
                const double x = (u * cs - v * sn) * s + cx, y = (u * sn + v * cs + pivot) * s + cy;
                b = {std::min(b.x0, x - 1), std::min(b.y0, y - 1), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
            }
        }
        bounds.push_back(b);
    }
    std::vector<std::size_t> onRow;  // the shapes whose bounds the row crosses, the topmost first
    std::uint8_t* pixel = photo.picture.px.data();
    Drawn* part = photo.parts.data();
    for (int y = 0; y < h; ++y) {
        onRow.clear();
        for (std::size_t k = shapes.size(); k-- > 0;)
            if (bounds[k].y0 <= y + 0.5 && y + 0.5 <= bounds[k].y1) onRow.push_back(k);
        for (int x = 0; x < w; ++x, pixel += 4, ++part) {
            // The pixel's centre turned back upright about the neck's foot, in shorter sides.
            const double dx = (x + 0.5 - cx) / s, dy = (y + 0.5 - cy) / s - pivot;
            const double u = dx * cs + dy * sn, v = -dx * sn + dy * cs + pivot;
            Colour colour{};
            *part = Drawn::background;
            bool drawn = false;
            for (const std::size_t k : onRow) {
                const portrait::Shape& shape = shapes[k];
                if (x + 0.5 < bounds[k].x0 || x + 0.5 > bounds[k].x1 || !shape.holds(u, v)) continue;
                const double side = std::min(1.0, std::abs(u - shape.cu) / shape.ru);
                const double light = std::clamp(1 + p.sideLight * u / 0.15, 0.55, 1.45);
                colour = portrait::scaled(shape.colour, (1 - shape.shade * side * side) * light);
                *part = shape.part;
                drawn = true;
                break;
            }
            if (!drawn) colour = background.at(x, y);
            pixel[0] = colour[0], pixel[1] = colour[1], pixel[2] = colour[2], pixel[3] = colour[3];
        }
    }
    portrait::blurred(photo.picture, p.blur);
    // The camera's grain, roughly Gaussian: the sum of four even spreads.
    std::uint8_t* const end = photo.picture.px.data() + photo.picture.px.size();
    std::size_t i = 0;
    for (std::uint8_t* at = photo.picture.px.data(); at != end; ++at, ++i) {
        if (i % 4 == 3) continue;
        const unsigned r = portrait::mixed(static_cast<unsigned>(i), p.seed, 7);
        const int sum = static_cast<int>((r & 255) + (r >> 8 & 255) + (r >> 16 & 255) + (r >> 24)) - 510;
        *at = static_cast<std::uint8_t>(std::clamp(*at + sum * p.grain / 148, 0, 255));
    }
    photo.picture = portrait::throughJpeg(photo.picture);
    return photo;
}

}  // namespace kettlemoor::test
