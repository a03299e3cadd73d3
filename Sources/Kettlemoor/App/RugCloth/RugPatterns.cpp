/*
 * Paints the rug pictures with QPainter, in points with y upward. The striped, checked, dotted,
 * heart, star and rainbow rugs share one frame, woven, which lays the border, clips, calls the
 * pattern and sews stitches on top; the diamond and character rugs lay out their own picture.
 * Repeated motifs get their places from centred, directly or through lattice, so a pattern sits
 * evenly whatever the canvas size. Painting order matters throughout, as later shapes cover
 * earlier ones.
 */
#include "Kettlemoor/App/RugCloth/RugPatterns.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace kettlemoor {

namespace RugArt {
namespace {

using desktop::Point;
using desktop::Rect;

QRectF qRect(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }

// A negative distance grows the rectangle, which the character face uses to keep a margin around
// its card.
Rect inset(const Rect& r, double dx, double dy) { return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy}; }
Rect inset(const Rect& r, double d) { return inset(r, d, d); }

void fill(QPainter& painter, const Rect& rect, const RugColor& color) {
    QPainterPath path;
    path.addRect(qRect(rect));
    painter.fillPath(path, qColor(color));
}

void fill(QPainter& painter, const QPainterPath& path, const RugColor& color) { painter.fillPath(path, qColor(color)); }

void strokeRect(QPainter& painter, const Rect& rect, const RugColor& color, double width) {
    // The pen straddles the outline, half its width on either side, and the mitre join keeps the
    // corners square.
    QPen pen(qColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    QPainterPath path;
    path.addRect(qRect(rect));
    painter.strokePath(path, pen);
}

// w and h are half extents, so rhombus(c, 110, 80) is 220 wide and 160 high.
QPainterPath rhombus(Point c, double w, double h) {
    QPainterPath path;
    path.moveTo(c.x, c.y + h);
    path.lineTo(c.x + w, c.y);
    path.lineTo(c.x, c.y - h);
    path.lineTo(c.x - w, c.y);
    path.closeSubpath();
    return path;
}

QPainterPath oval(const Rect& rect) {
    QPainterPath path;
    path.addEllipse(qRect(rect));
    return path;
}

QPainterPath circle(Point c, double diameter) {
    return oval({c.x - diameter / 2, c.y - diameter / 2, diameter, diameter});
}

// A lattice of rows step apart, each row's positions step apart and moved by shift in odd rows;
// a moved position beyond the span's end is left out. Calls place(i, j, x, y).
template <class Place>
void lattice(const Rect& area, double step, double shift, Place place) {
    const auto rows = centred(area.minY(), area.maxY(), step);
    const auto columns = centred(area.minX(), area.maxX(), step);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const double x = columns[j] + (i % 2 == 1 ? shift : 0);
            // The shift can push the last motif of an odd row past the area. It is dropped rather
            // than moved, and the column numbers of the others stay as they are.
            if (x > area.maxX()) continue;
            place(static_cast<int>(i), static_cast<int>(j), x, rows[i]);
        }
    }
}

void drawStripes(QPainter& painter, const Rect& p, const RugPalette& palette) {
    fill(painter, p, palette.base);
    for (double x : centred(p.minX(), p.maxX(), 64)) {
        fill(painter, Rect{x - 16, p.minY(), 32, p.height}, palette.band);
        // Bands 32 wide every 64 leave gaps of 32, from x + 16 to x + 48. The thin line is centred
        // in the gap at x + 32, hence 29.5 to 34.5. What sticks out at the sides is cut by woven's
        // clip.
        fill(painter, Rect{x + 29.5, p.minY(), 5, p.height}, palette.accent);
    }
}

void drawCheck(QPainter& painter, const Rect& p, const RugPalette& palette) {
    fill(painter, p, RugColor::white());
    // The tint is translucent so that crossings come out darker: two layers of 0.32 cover 1 - 0.68
    // * 0.68, about 0.54. An opaque tint would lose the woven look.
    const RugColor tint = palette.accent.withAlpha(0.32);
    for (double x : centred(p.minX(), p.maxX(), 44)) fill(painter, Rect{x - 11, p.minY(), 22, p.height}, tint);
    for (double y : centred(p.minY(), p.maxY(), 44)) fill(painter, Rect{p.minX(), y - 11, p.width, 22}, tint);
}

void drawDots(QPainter& painter, const Rect& p, const RugPalette& palette) {
    fill(painter, p, palette.band);
    // The shift of 20 is half the step, which sets the dots of odd rows between those of even
    // rows. The inset of 26 exceeds the dot's radius of 7.5, so no dot is cut off.
    lattice(inset(p, 26), 40, 20, [&](int, int, double x, double y) {
        fill(painter, circle({x, y}, 15), RugColor::white());
    });
}

void drawHearts(QPainter& painter, const Rect& p, const RugPalette& palette) {
    fill(painter, p, palette.base);
    lattice(inset(p, 30), 46, 23, [&](int i, int, double x, double y) {
        fill(painter, heart({x, y}, 11), i % 2 == 0 ? palette.accent : palette.band);
    });
}

void drawStars(QPainter& painter, const Rect& p, const RugPalette& palette) {
    fill(painter, p, palette.ink);
    lattice(inset(p, 32), 58, 29, [&](int i, int j, double x, double y) {
        // Size and colour run on different cycles along the diagonals: k = 3 is large and in the
        // band colour, k = 4 small and white, k = 6 large and white.
        const int k = i + j;
        fill(painter, star({x, y}, k % 3 == 0 ? 13 : 9), k % 2 == 1 ? palette.band : RugColor::white());
        fill(painter, circle({x + 29, y + 29}, 4), RugColor::white(0.55));
    });
}

void drawRainbow(QPainter& painter, const Rect& p, const RugPalette& palette) {
    fill(painter, p, RugColor::white());
    const double cx = p.midX(), cy = p.minY() + 30;
    const auto& themes = tessel::allCases<FocusTheme>();
    for (std::size_t j = 0; j < themes.size(); ++j) {
        // The arcs' centre lies 30 above the lower edge, so 46 leaves 16 free at the top, as the
        // other term does at the sides. Each further theme starts 22 nearer the centre.
        const double outer = std::min(p.height - 46, p.width / 2 - 16) - 22.0 * static_cast<double>(j);
        // A band 22 wide needs an outer radius above 22 to keep a hole in the middle; on a small
        // canvas the remaining themes are left out.
        if (outer <= 22) break;
        // The stroke is centred on r, so outer = 200 gives r = 189 and covers 178 to 200; the next
        // band covers 156 to 178 and touches it without a gap.
        const double r = outer - 11;
        QPainterPath arc;
        const QRectF bounds(cx - r, cy - r, 2 * r, 2 * r);
        arc.arcMoveTo(bounds, 0);
        arc.arcTo(bounds, 0, -180);  // y runs upward here, so the upper half sweeps negative
        painter.strokePath(arc, QPen(qColor(colors(themes[j]).accent.blendedToWhite(0.35)), 22, Qt::SolidLine,
                                     Qt::FlatCap, Qt::MiterJoin));
    }
    for (double x : {cx - 150, cx + 150}) {
        // The three ovals of a cloud share the lower edge cy - 14, and they are drawn last to hide
        // the cut ends of the arcs they cover.
        fill(painter, oval({x - 38, cy - 14, 40, 28}), palette.base);
        fill(painter, oval({x - 26, cy - 14, 52, 36.4}), palette.base);
        fill(painter, oval({x - 2, cy - 14, 40, 28}), palette.base);
    }
}

// Separable Gaussian blur of an alpha plane of width x height, in place.
void gaussianBlur(std::vector<float>& alpha, int width, int height, double sigma) {
    // Three deviations hold nearly all of the Gaussian's weight: sigma 6 gives radius 18 and 37
    // weights. A sigma of 0 returns early, before the division by it.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    if (radius <= 0) return;
    std::vector<float> kernel(2 * radius + 1);
    float total = 0;
    for (int k = -radius; k <= radius; ++k) {
        total += kernel[k + radius] = static_cast<float>(std::exp(-k * k / (2 * sigma * sigma)));
    }
    // Scaled to a sum of 1, the weights leave evenly covered areas at their old strength.
    for (float& weight : kernel) weight /= total;
    std::vector<float> pass(alpha.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            // Places beyond the edge repeat the edge pixel. The result goes to a second buffer,
            // because the neighbours still need the unblurred values.
            for (int k = -radius; k <= radius; ++k) sum += kernel[k + radius] * alpha[y * width + std::clamp(x + k, 0, width - 1)];
            pass[y * width + x] = sum;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += kernel[k + radius] * pass[std::clamp(y + k, 0, height - 1) * width + x];
            alpha[y * width + x] = sum;
        }
    }
}

// Fills the path in the colour over a soft shadow of it: the shadow moved by offset (points) and
// blurred by blur points (a Gaussian of half that deviation), in its own colour.
void fillWithShadow(QPainter& painter, const QPainterPath& path, const RugColor& color, const RugColor& shadow,
                    desktop::Vector offset, double blur) {
    const QTransform transform = painter.worldTransform();
    // blur is in points, the layer in pixels: blur 6 at scale 2 makes sigma 6 and the margin 18 +
    // 2 = 20. The scale is read from m11 alone, so the painter's transform must scale both axes
    // alike and not rotate.
    const double sigma = blur / 2 * std::abs(transform.m11());
    const int margin = static_cast<int>(std::ceil(3 * sigma)) + 2;
    // only the shadow's neighbourhood is drawn and blurred
    const QRect area = transform.map(path.translated(offset.x, offset.y)).boundingRect().toAlignedRect().adjusted(
        -margin, -margin, margin, margin);
    QImage layer(area.size(), QImage::Format_RGBA8888_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter shadowPainter(&layer);
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        // Qt applies the left factor first: points become canvas pixels, then the area's corner
        // moves to the layer's origin.
        shadowPainter.setTransform(transform * QTransform::fromTranslate(-area.x(), -area.y()));
        shadowPainter.fillPath(path.translated(offset.x, offset.y), Qt::black);
    }
    const int w = layer.width(), h = layer.height();
    std::vector<float> alpha(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = layer.constScanLine(y);
        for (int x = 0; x < w; ++x) alpha[y * w + x] = line[x * 4 + 3] / 255.0f;
    }
    gaussianBlur(alpha, w, h, sigma);
    for (int y = 0; y < h; ++y) {
        uchar* line = layer.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // The layer is premultiplied, so colour channels are scaled by the final alpha too: a
            // blurred 0.5 under a shadow alpha of 0.35 gives 0.175, stored as 45.
            const double a = std::clamp(static_cast<double>(alpha[y * w + x]), 0.0, 1.0) * shadow.alpha;
            line[x * 4] = static_cast<uchar>(std::lround(shadow.red * a * 255));
            line[x * 4 + 1] = static_cast<uchar>(std::lround(shadow.green * a * 255));
            line[x * 4 + 2] = static_cast<uchar>(std::lround(shadow.blue * a * 255));
            line[x * 4 + 3] = static_cast<uchar>(std::lround(a * 255));
        }
    }
    painter.save();
    // The layer is already in canvas pixels and upright; under the point transform it would be
    // scaled and flipped a second time.
    painter.resetTransform();
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
    fill(painter, path, color);
}

void drawCharacterFace(QPainter& painter, const Rect& r, const RugPalette& palette,
                       const std::optional<CharacterArt>& art) {
    fill(painter, r, palette.band);
    QPainterPath ground;
    ground.addRoundedRect(qRect(inset(r, 28)), 40, 40);
    fill(painter, ground, palette.base);
    strokeStitches(painter, r, RugColor::white(0.9));

    const Rect card{r.midX() - 150, r.midY() - 100, 300, 200};
    const RugColor motif = palette.accent.withAlpha(0.3);
    const Rect area = inset(r, 46);
    // The grid is centred on the rug and has one more place than steps: a width of 420 gives cols
    // = 15 and 16 places, from 210 left of the middle to 210 right of it.
    const int cols = static_cast<int>(area.width / 28), rows = static_cast<int>(area.height / 28);
    const Rect keepClear = inset(card, -12);
    painter.save();
    // paw takes its colour from the painter's brush, while the hearts are given theirs; the
    // surrounding save and restore keep the brush from leaking into the later drawing.
    painter.setBrush(qColor(motif));
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j) {
            const Point centre{r.midX() + (j - cols / 2.0) * 28, r.midY() + (i - rows / 2.0) * 28};
            // Tests the motif's centre only; the 12 points around the card are what keeps a motif
            // of size 7 from touching it.
            if (keepClear.contains(centre)) continue;
            if ((i + j) % 2 == 1) {
                paw(painter, centre, 7);
            } else {
                fill(painter, heart(centre, 7), motif);
            }
        }
    }
    painter.restore();

    QPainterPath cardPath;
    cardPath.addRoundedRect(qRect(card), 70, 70);
    // With y upward, the offset of -5 drops the shadow below the card.
    fillWithShadow(painter, cardPath, RugColor::white(), palette.accent.withAlpha(0.35), {0, -5}, 6);
    painter.strokePath(cardPath, QPen(qColor(palette.band), 6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));

    if (art) {
        draw(painter, *art, inset(card, 24, 18));
    } else {
        fill(painter, heart({r.midX(), r.midY()}, 60), palette.accent);
    }
}

}  // namespace

std::vector<double> centred(double low, double high, double step) {
    // Written as negated comparisons so that NaN is turned away as well. Equal ends are allowed
    // and give a single position.
    if (!(step > 0) || !(high >= low) || !std::isfinite(high - low)) return {};
    const int n = static_cast<int>(std::floor((high - low) / step));
    // Splits what is left over evenly between both ends: 0 to 100 in steps of 30 gives n = 3 and
    // start = 50 - 45 = 5, so 5, 35, 65 and 95.
    const double start = (low + high) / 2 - n * step / 2;
    std::vector<double> positions;
    for (int k = 0; k <= n; ++k) positions.push_back(start + k * step);
    return positions;
}

void strokeStitches(QPainter& painter, const Rect& rect, const RugColor& color) {
    QPen pen(qColor(color), 3, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // At a pen width of 3 this makes dashes of 10 points and gaps of 7; a changed width needs new
    // divisors. The flat caps add nothing to the dash length.
    pen.setDashPattern({10.0 / 3, 7.0 / 3});  // in pen widths
    pen.setDashOffset(0);
    QPainterPath path;
    path.addRoundedRect(qRect(inset(rect, 14)), 50, 50);
    painter.strokePath(path, pen);
}

void paw(QPainter& painter, Point c, double s) {
    QPainterPath path;
    path.addEllipse(QRectF(c.x - 0.6 * s, c.y - 0.75 * s, 1.2 * s, 0.95 * s));
    const Point toes[] = {{c.x - 0.85 * s, c.y + 0.15 * s},
                          {c.x - 0.32 * s, c.y + 0.62 * s},
                          {c.x + 0.32 * s, c.y + 0.62 * s},
                          {c.x + 0.85 * s, c.y + 0.15 * s}};
    for (const Point& toe : toes) path.addEllipse(QRectF(toe.x - 0.24 * s, toe.y - 0.2 * s, 0.48 * s, 0.56 * s));
    // All ellipses go into one path and one fill, so a translucent brush never doubles up, and the
    // winding rule keeps overlaps solid if the proportions change.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, painter.brush());
}

QPainterPath heart(Point c, double r) {
    const double x = c.x, y = c.y;
    QPainterPath path;
    // Runs from the lower tip up the left side to the notch at y + 0.45 r, then down the right
    // side with mirrored control points. A change on one side needs its mirror on the other.
    path.moveTo(x, y - r);
    path.cubicTo(x - 0.5 * r, y - 0.5 * r, x - r, y - 0.1 * r, x - r, y + 0.35 * r);
    path.cubicTo(x - r, y + 1.1 * r, x - 0.15 * r, y + r, x, y + 0.45 * r);
    path.cubicTo(x + 0.15 * r, y + r, x + r, y + 1.1 * r, x + r, y + 0.35 * r);
    path.cubicTo(x + r, y - 0.1 * r, x + 0.5 * r, y - 0.5 * r, x, y - r);
    path.closeSubpath();
    return path;
}

QPainterPath star(Point c, double r) {
    QPainterPath path;
    for (int k = 0; k < 10; ++k) {
        const double angle = (90 + 36.0 * k) * std::numbers::pi / 180;
        // Ten corners 36 degrees apart, starting at the top, alternate between the tips at r and
        // the notches at 0.45 r.
        const double d = k % 2 == 0 ? r : 0.45 * r;
        const QPointF vertex(c.x + d * std::cos(angle), c.y + d * std::sin(angle));
        if (k == 0) {
            path.moveTo(vertex);
        } else {
            path.lineTo(vertex);
        }
    }
    path.closeSubpath();
    return path;
}

tessel::RGBAImage diamonds(FocusTheme theme) {
    const RugPalette palette = colors(theme);
    return bitmap([&](QPainter& painter, const Rect& r) {
        fill(painter, r, palette.base);
        strokeRect(painter, inset(r, 22), palette.accent, 18);
        strokeRect(painter, inset(r, 40), palette.ink, 3);
        const Point centre{r.midX(), r.midY()};
        fill(painter, rhombus(centre, 110, 80), palette.ink);
        fill(painter, rhombus(centre, 70, 50), palette.accent);
        fill(painter, rhombus(centre, 26, 18), palette.base);
        for (int i = 0; i <= 8; ++i) {
            // Nine places, the first and last 70 points from the sides. At 62 from the edge with a
            // half height of 9, the small rhombi clear the ink line.
            const double x = r.minX() + 70 + (r.width - 140) * i / 8;
            fill(painter, rhombus({x, r.minY() + 62}, 9, 9), palette.ink);
            fill(painter, rhombus({x, r.maxY() - 62}, 9, 9), palette.ink);
        }
    });
}

tessel::RGBAImage woven(FocusTheme theme, const RugColor& stitches, const PatternDrawing& pattern) {
    const RugPalette palette = colors(theme);
    return bitmap([&](QPainter& painter, const Rect& r) {
        // Only the outer 12 points of this accent ground stay visible, as the border; the patterns
        // cover the rest.
        fill(painter, r, palette.accent);
        const Rect inner = inset(r, 12);
        painter.save();
        painter.setClipRect(qRect(inner));
        pattern(painter, inner, palette);
        painter.restore();
        // Sewn after the clip is lifted and measured from the whole rug: 14 points in, the
        // stitches lie just inside the pattern.
        strokeStitches(painter, r, stitches);
    });
}

tessel::RGBAImage stripes(FocusTheme theme) { return woven(theme, RugColor::white(0.9), drawStripes); }
tessel::RGBAImage check(FocusTheme theme) { return woven(theme, RugColor::white(0.95), drawCheck); }
tessel::RGBAImage dots(FocusTheme theme) { return woven(theme, RugColor::white(0.9), drawDots); }
tessel::RGBAImage hearts(FocusTheme theme) { return woven(theme, RugColor::white(0.9), drawHearts); }
tessel::RGBAImage stars(FocusTheme theme) { return woven(theme, RugColor::white(0.9), drawStars); }
tessel::RGBAImage rainbow(FocusTheme theme) {
    // The rainbow's ground is white, so white stitches would not show; they take the accent
    // instead.
    return woven(theme, colors(theme).accent.withAlpha(0.55), drawRainbow);
}

tessel::RGBAImage characterFace(FocusTheme theme, const std::optional<CharacterArt>& art) {
    const RugPalette palette = colors(theme);
    return bitmap([&](QPainter& painter, const Rect& r) { drawCharacterFace(painter, r, palette, art); });
}

tessel::RGBAImage characterMat(FocusTheme theme, const std::optional<CharacterArt>& art, bool ground) {
    const RugPalette palette = colors(theme);
    return bitmap([&](QPainter& painter, const Rect& r) {
        // Without art the ground is painted even when not asked for, as the picture would
        // otherwise be wholly clear. With art and no ground, everything around the figure stays
        // transparent.
        if (ground || !art) fill(painter, r, palette.base);
        if (art) draw(painter, *art, inset(r, 26));
    });
}

}  // namespace RugArt

}  // namespace kettlemoor
