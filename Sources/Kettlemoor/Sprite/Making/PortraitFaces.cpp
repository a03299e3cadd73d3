#include "Kettlemoor/Sprite/Making/PortraitFaces.hpp"

#include <algorithm>
#include <cmath>

#include "Vision/FaceCascade.hpp"

namespace kettlemoor::CustomSprite {

namespace {

constexpr double tiltDegrees = 15;
constexpr std::size_t mostFaces = 4;
// In face sides from the face's centre: a head with its hair or a hat's brim is narrower than
// twice this, and the chin lies this far below it.
constexpr double besideHead = 1.0;
constexpr double chin = 0.6;

struct Turned {
    double x, y;
};

Turned turned(double x, double y, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {x * c - y * s, x * s + y * c};
}

// The picture with its content turned by -angle about its centre (a face turned by angle comes
// out upright), sampled at the nearest pixel, the edges carried on outside the picture.
Bitmap uprightFor(const Bitmap& picture, double angle) {
    Bitmap out(picture.width, picture.height);
    const double cx = picture.width / 2.0, cy = picture.height / 2.0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Turned from = turned(x + 0.5 - cx, y + 0.5 - cy, angle);
            const int sx = std::clamp(static_cast<int>(std::floor(from.x + cx)), 0, picture.width - 1);
            const int sy = std::clamp(static_cast<int>(std::floor(from.y + cy)), 0, picture.height - 1);
            const auto* p = &picture.px[4 * (static_cast<std::size_t>(sy) * picture.width + sx)];
            std::copy(p, p + 4, &out.px[4 * (static_cast<std::size_t>(y) * picture.width + x)]);
        }
    }
    return out;
}

// A face's square seen in cells this many a side, and the spread of the cells' grey levels below
// which it is flat: a face's eyes, brows, mouth and hair spread them by 17 levels or more, even a
// dark face before a dark wall, while a wall's grain, which the cascade can take for a face once
// its contrast is spread, averages out within a cell to 1 or 2.
constexpr int detailCells = 16;
constexpr double flatSpread = 8;

// Whether the face's square in the picture is flat: the standard deviation of the mean grey
// levels of its cells (those inside the picture) is below flatSpread.
bool flatSquare(const Bitmap& picture, const PortraitFace& face) {
    const double left = face.centreX - face.side / 2, top = face.centreY - face.side / 2;
    const auto edge = [&](double from, int cell, int limit) {
        return std::clamp(static_cast<int>(from + face.side * cell / detailCells), 0, limit);
    };
    double sum = 0, squares = 0;
    int cells = 0;
    for (int cy = 0; cy < detailCells; ++cy) {
        const int y0 = edge(top, cy, picture.height), y1 = edge(top, cy + 1, picture.height);
        for (int cx = 0; cx < detailCells; ++cx) {
            const int x0 = edge(left, cx, picture.width), x1 = edge(left, cx + 1, picture.width);
            if (x0 >= x1 || y0 >= y1) continue;
            double grey = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t* p = &picture.px[4 * (static_cast<std::size_t>(y) * picture.width + x)];
                    grey += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                }
            }
            grey /= (x1 - x0) * (y1 - y0);
            sum += grey;
            squares += grey * grey;
            ++cells;
        }
    }
    if (cells == 0) return true;
    const double mean = sum / cells;
    return squares / cells - mean * mean < flatSpread * flatSpread;
}

// One way of looking for people's faces in a picture (Vision/FaceCascade.hpp).
using FaceSearch = std::vector<vision::Box> (*)(const vision::Picture&);

std::vector<vision::Box> humanFaces(const vision::Picture& picture) {
    return vision::faces(picture, vision::FaceKind::human);
}

// The faces found in the picture turned upright for faces turned by angle, back in the
// picture's own pixels.
std::vector<PortraitFace> facesTurned(const Bitmap& picture, double angle, FaceSearch search) {
    const Bitmap upright = angle == 0 ? picture : uprightFor(picture, angle);
    const vision::Picture pixels{upright.width, upright.height, upright.px};
    const double cx = picture.width / 2.0, cy = picture.height / 2.0;
    std::vector<PortraitFace> found;
    for (const vision::Box& box : search(pixels)) {
        const Turned at = turned(box.x + box.width / 2 - cx, box.y + box.height / 2 - cy, angle);
        found.push_back({at.x + cx, at.y + cy, box.width, angle});
    }
    return found;
}

// The faces one search finds upright or, when none is, turned either way, leaving out flat ones;
// widest first, only those at least half as wide as the widest, and none when they are a pattern.
std::vector<PortraitFace> peopleFound(const Bitmap& picture, FaceSearch search) {
    const auto faces = [&](double angle) {
        std::vector<PortraitFace> found = facesTurned(picture, angle, search);
        std::erase_if(found, [&](const PortraitFace& face) { return flatSquare(picture, face); });
        return found;
    };
    std::vector<PortraitFace> found = faces(0);
    if (found.empty()) {
        const double tilt = tiltDegrees * std::acos(-1.0) / 180;
        for (const double angle : {tilt, -tilt}) {
            const auto more = faces(angle);
            found.insert(found.end(), more.begin(), more.end());
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const PortraitFace& a, const PortraitFace& b) { return a.side > b.side; });
    if (!found.empty()) {
        const double widest = found.front().side;
        found.erase(std::remove_if(found.begin(), found.end(), [&](const PortraitFace& f) { return 2 * f.side < widest; }),
                    found.end());
    }
    // Many faces of about one size are a pattern the cascade takes for faces (a wallpaper's, a
    // fabric's), not people.
    if (found.size() > mostFaces) return {};
    return found;
}

}  // namespace

PortraitPart portraitPart(const PortraitFace& face, double x, double y) {
    // The pixel in the face's own frame, in face sides from the face's centre.
    const Turned at = turned(x - face.centreX, y - face.centreY, -face.turn);
    const double u = at.x / face.side, v = at.y / face.side;
    const auto inEllipse = [&](double cu, double cv, double ru, double rv) {
        const double du = (u - cu) / ru, dv = (v - cv) / rv;
        return du * du + dv * dv <= 1;
    };
    if (inEllipse(0, 0.05, 0.32, 0.42)) return PortraitPart::core;
    if (inEllipse(0, -0.15, 0.8, 1.05)) return PortraitPart::head;
    if (std::abs(u) <= 0.6 && v >= 1.4 && v <= 2.2) return PortraitPart::chest;
    if (std::abs(u) <= 0.35 && v >= 0.45 && v <= 1.2) return PortraitPart::body;             // the neck
    if (v >= 1.0 && std::abs(u) <= std::min(2.2, 0.4 + 2.0 * (v - 1.0))) return PortraitPart::body;  // the shoulders
    if (std::abs(u) >= besideHead && v <= chin) return PortraitPart::beside;
    return PortraitPart::none;
}

std::vector<PortraitFace> portraitFaces(const Bitmap& picture) {
    std::vector<PortraitFace> found = peopleFound(picture, humanFaces);
    if (found.empty()) found = peopleFound(picture, vision::facesInLocalContrast);
    return found;
}

}  // namespace kettlemoor::CustomSprite
