/*
 * Paints the weather inside the ball as layers, from sky colours, stars, sun or moon, clouds and
 * ground to whatever falls in front, plus a sweeping band of light. Tables keyed by weather and
 * night pick colours and amounts, while the particle painters turn an index, the time and a fixed
 * hash into places, so no particle state is kept between calls. Most places are worked out flat
 * and then passed through the lens. The moving function predicts painted boxes with the same place
 * functions as the painters, so a changed size or path has to hold for both.
 */
#include "Kettlemoor/UI/Weather/WeatherOrbArt.hpp"

#include <cmath>
#include <numbers>
#include <optional>

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include "Kettlemoor/UI/Weather/OrbPaint.hpp"
#include "Kettlemoor/UI/Weather/WeatherStand.hpp"
#include "ViewKit/Shape.hpp"

namespace kettlemoor::WeatherArt {

namespace {

using namespace paint;

// A four-pointed star of arm z and waist 0.3 z around (x, y).
QPainterPath twinkle(QPointF p, double z) {
    const double x = p.x();
    const double y = p.y();
    const double w = 0.3 * z;
    QPainterPath path;
    path.moveTo(x, y - z);
    path.lineTo(x + w, y - w);
    path.lineTo(x + z, y);
    path.lineTo(x + w, y + w);
    path.lineTo(x, y + z);
    path.lineTo(x - w, y + w);
    path.lineTo(x - z, y);
    path.lineTo(x - w, y - w);
    path.closeSubpath();
    return path;
}

// A disc before the lens, seen through it: its centre moved and its radius magnified.
struct Disc {
    QPointF centre;
    double radius;
    QRectF box() const { return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius}; }
};

// The magnification is taken at the centre alone, so a disc stays round. The clear-day sun at
// (0.68 s, 0.28 s) lies 0.57 of the way to the rim, where the scale is about 1.15, so its radius
// grows from 0.09 s to about 0.103 s.
Disc seen(const OrbLens& lens, QPointF centre, double radius) {
    return {lens.through(centre), radius * lens.scale(centre)};
}

void glow(QPainter& painter, const Disc& disc, const QColor& inner, const QColor& outer) {
    const double r = disc.radius;
    // The colour runs from inner at 0.8 r to outer at 2.2 r, which is also where the filled
    // ellipse ends. Callers pass an outer colour of alpha 0, so no edge shows, and paint the disc
    // itself over the middle.
    QRadialGradient light(disc.centre, 2.2 * r, disc.centre, 0.8 * r);
    light.setColorAt(0, inner);
    light.setColorAt(1, outer);
    painter.fillPath(ellipse(disc.box().adjusted(-1.2 * r, -1.2 * r, 1.2 * r, 1.2 * r)), light);
}

// Stars are spread over the upper half of the square before the lens. The seen point is the box's
// top left corner, not its middle.
QRectF starBox(int j, double s, double u, const OrbLens& lens) {
    const QPointF p = lens.through(QPointF(hash(j, 1) * s, hash(j, 2) * s * 0.5));
    return {p.x(), p.y(), 0.8 * u, 0.8 * u};
}

void starField(QPainter& painter, int count, double s, double u, double t, const OrbLens& lens) {
    for (int j = 0; j < count; ++j) {
        // Opacity swings between 0.35 and 1, so a star dims but never goes out; the 1.7 j term
        // puts neighbours out of step.
        painter.fillRect(starBox(j, s, u, lens), white(std::abs(std::sin(1.7 * j + 1.3 * t)) * 0.65 + 0.35));
    }
}

void sun(QPainter& painter, double s, double radius, const OrbLens& lens) {
    const Disc disc = seen(lens, QPointF(0.68 * s, 0.28 * s), radius * s);
    glow(painter, disc, color("#FFF0B0", 0.7), color("#FFE38A", 0));
    const QRectF box = disc.box();
    painter.fillPath(ellipse(box), color("#FFD15C"));
    const double r = disc.radius;
    painter.fillPath(ellipse(QRectF(box.left() + 0.35 * r, box.top() + 0.3 * r, 0.7 * r, 0.5 * r)), color("#FFF1B8", 0.8));
}

void moon(QPainter& painter, double s, const OrbLens& lens) {
    const Disc disc = seen(lens, QPointF(0.68 * s, 0.26 * s), 0.085 * s);
    glow(painter, disc, color("#FFF3C4", 0.28), color("#FFF3C4", 0));
    const QRectF box = disc.box();
    // A crescent open to the upper right.
    const QPainterPath shadow = ellipse(box.translated(0.55 * disc.radius, -0.15 * disc.radius));
    painter.fillPath(ellipse(box).subtracted(shadow), color("#FFF3C4"));
}

constexpr int sparkleCount = 7;

// The place does not depend on time: a sparkle changes only in size and opacity, which lets moving
// list one box for both moments.
QPointF sparklePoint(int k, double s, const OrbLens& lens) {
    return lens.through(QPointF((hash(k, 3) * 0.76 + 0.12) * s, (hash(k, 4) * 0.5 + 0.1) * s));
}

void sparkles(QPainter& painter, double s, double u, double t, const OrbLens& lens) {
    for (int k = 0; k < sparkleCount; ++k) {
        // The negative half of the sine is cut to 0, so a sparkle is hidden for about half its
        // cycle. The same v sets size and opacity, and as it never passes 1 the arm stays within 2
        // u.
        const double v = std::max(0.0, std::sin(2.1 * k + 1.6 * t));
        if (v <= 0.05) continue;
        painter.fillPath(twinkle(sparklePoint(k, s, lens), 2 * u * v), color("#FFF6D0", v));
    }
}

// A cloud's box as seen: its width is wide, its height half of that.
QRectF cloudBox(int i, double s, double t, const OrbLens& lens) {
    // This width must stay the same expression as in cloudPlace, which wraps the path by it. The
    // place is used as the right edge: at 0 the cloud lies just left of the square, and near s + w
    // its left edge reaches s.
    const double w = (0.36 + 0.12 * hash(i, 5)) * s;
    const QPointF centre(cloudPlace(i, s, t) - w / 2, (0.16 + 0.12 * i) * s + 0.25 * w);
    const double wide = w * lens.scale(centre);
    return {lens.through(centre) - QPointF(wide / 2, wide / 4), QSizeF(wide, wide / 2)};
}

void cloudLayer(QPainter& painter, const Clouds& clouds, double s, double t, const OrbLens& lens) {
    for (int i = 0; i < clouds.count; ++i) {
        const QRectF box = cloudBox(i, s, t, lens);
        const double wide = box.width();
        const double x0 = box.x();
        const double y0 = box.y();
        QPainterPath cloud;
        // With the winding rule the overlapping puffs stay filled, and one fill of the joined path
        // keeps a translucent cloud even. Every part lies within wide by wide / 2, the box that
        // moving reports; the lowest ends at 0.18 + 0.32 = 0.5 wide.
        cloud.setFillRule(Qt::WindingFill);
        cloud.addEllipse(QRectF(x0, y0 + 0.18 * wide, 0.5 * wide, 0.32 * wide));
        cloud.addEllipse(QRectF(x0 + 0.22 * wide, y0, 0.46 * wide, 0.42 * wide));
        cloud.addEllipse(QRectF(x0 + 0.5 * wide, y0 + 0.14 * wide, 0.5 * wide, 0.34 * wide));
        cloud.addPath(viewkit::roundedRectPath(QRectF(x0 + 0.1 * wide, y0 + 0.24 * wide, 0.8 * wide, 0.24 * wide),
                                               0.1 * wide, viewkit::Corners::continuous));
        painter.fillPath(cloud, color(clouds.hex, clouds.alpha));
    }
}

void beamLight(QPainter& painter, double s, double u, const Beam& beam) {
    // The sign d mirrors the cone for a character facing left. The point is used as given, without
    // passing through the lens here.
    const double d = beam.facingLeft ? -1 : 1;
    const QPointF start(beam.point.x() + 7 * u * d, beam.point.y() + 7 * u);
    QPainterPath cone;
    cone.moveTo(start);
    cone.lineTo(start.x() + 0.4 * s * d, start.y() - 0.1 * s);
    cone.lineTo(start.x() + 0.4 * s * d, start.y() + 0.12 * s);
    cone.closeSubpath();
    painter.fillPath(cone, color("#FFF1A8", 0.35));
}

void fogBands(QPainter& painter, double s, bool night, double t, const OrbLens& lens) {
    for (int j = 0; j < 3; ++j) {
        const double y = (0.42 + 0.14 * j) * s;
        // The start sways between -0.22 s and 0.02 s and the band is 1.2 s long, so before the
        // lens its far end stays between 0.98 s and 1.22 s.
        const double x0 = std::sin(2 * j + 0.25 * t) * 0.12 * s - 0.1 * s;
        QPainterPath band;
        band.moveTo(lens.through(QPointF(x0, y)));
        // Twelve short pieces let the lens bend the band; one straight line would have only its
        // ends moved.
        for (int k = 1; k <= 12; ++k) band.lineTo(lens.through(QPointF(x0 + k * 1.2 * s / 12, y)));
        painter.strokePath(band, pen(white(night ? 0.2 : 0.42), 0.06 * s, Qt::RoundCap));
    }
}

void rain(QPainter& painter, int drops, double s, double u, double t, double ground, const OrbLens& lens) {
    const double fall = ground + 0.05 * s;
    QPainterPath streaks;
    for (int j = 0; j < drops; ++j) {
        const double a = hash(j, 7);
        // The remainder wraps each drop from the bottom of its fall back to the top. Taking off
        // the streak's length of 4 u afterwards starts its lower tip at 0 rather than popping a
        // whole streak into view. Speeds run from 1 to 1.5 s per second: with a = 0.5 a drop falls
        // 1.25 s each second.
        const double y = std::fmod(hash(j, 8) * fall + (0.5 * a + 1) * s * t, fall) - 4 * u;
        const double x = hash(j, 9) * 1.1 * s;
        streaks.moveTo(lens.through(QPointF(x, y)));
        streaks.lineTo(lens.through(QPointF(x - 1.2 * u, y + 4 * u)));
    }
    painter.strokePath(streaks, pen(color("#DCEBFA", 0.85), 0.6 * u));
}

void splashes(QPainter& painter, double s, double u, double t, double ground, const OrbLens& lens) {
    for (int i = 0; i < 3; ++i) {
        // The whole part q numbers the ring and the fraction f is its age, so a ring lasts 1 /
        // 0.7, about 1.4 seconds.
        const double cycle = hash(i, 10) + 0.7 * t;
        const double q = std::floor(cycle);
        const double f = cycle - q;
        // Seeding with q holds the place still for one ring and moves it for the next, just when
        // the old one has faded out. As i stays below 7, i + 7 q never gives two rings the same
        // seed.
        const QPointF at((hash(i + 7 * q, 11) * 0.6 + 0.2) * s, ground + (i == 1 ? 6 : 3) * u);
        const QPointF p = lens.through(at);
        // The ring widens from 2 u towards 11 u as it fades: at f = 0.5 it is 6.5 u wide before
        // magnification, with opacity 0.35.
        const double z = (9 * f + 2) * u * lens.scale(at);
        painter.strokePath(ellipse(QRectF(p.x() - z / 2, p.y(), z, 0.3 * z)), pen(white((1 - f) * 0.7), 0.5 * u));
    }
}

void snow(QPainter& painter, double s, double u, double t, double ground, const OrbLens& lens) {
    for (int j = 0; j < 28; ++j) {
        const double a = hash(j, 12);
        // Flakes wrap at the ground line, so ground must not be 0, where the remainder is
        // undefined. With a = 0.5 a flake falls 0.14 s a second, taking 5 seconds for a ground at
        // 0.7 s.
        const double y = std::fmod(hash(j, 13) * ground + (0.08 * a + 0.1) * s * t, ground);
        const double x = hash(j, 14) * s + std::sin(j + 1.1 * t) * 3 * u;
        const double side = (hash(j, 15) * 0.6 + 0.8) * u;
        const QPointF p = lens.through(QPointF(x, y));
        painter.fillRect(QRectF(p.x(), p.y(), side, side), white(0.95));
    }
}

void fall(QPainter& painter, int month, double s, double u, double t, double ground, const OrbLens& lens) {
    // The caller lets only months 3, 4, 10 and 11 through, so the other branch means March or
    // April.
    const bool leaves = month == 10 || month == 11;
    for (int j = 0; j < 10; ++j) {
        const double a = hash(j, 17);
        const double y = std::fmod(hash(j, 18) * ground + (0.03 * a + 0.06) * s * t, ground);
        const double x = hash(j, 19) * s + std::sin(0.9 * t + j) * 5 * u;
        painter.save();
        // Moving the origin to the leaf first makes the turn below spin it about its own middle.
        painter.translate(lens.through(QPointF(x, y)));
        if (leaves) {
            // The sine is read as radians, so a leaf rocks up to about 57 degrees either way
            // instead of spinning round.
            painter.rotate(std::sin(j + t) * 180 / std::numbers::pi);
            painter.fillRect(QRectF(-u, -u, 2 * u, 2 * u), color(j % 2 == 1 ? "#E2763F" : "#F2A65A"));
        } else {
            painter.fillPath(ellipse(QRectF(-u, -0.75 * u, 2 * u, 1.5 * u)), color("#FFC4D6"));
        }
        painter.restore();
    }
}

constexpr int moteCount = 6;

// Each mote circles the middle on an ellipse flattened to 0.6 of its width, with a bob of up to 2
// u. Its angle grows by 0.072 to 0.192 radians a second, so one round takes roughly 33 to 87
// seconds.
QPointF motePoint(int j, double s, double u, double t, const OrbLens& lens) {
    const double angle = hash(j, 22) * 2 * std::numbers::pi + (hash(j, 21) + 0.6) * 0.12 * t;
    const double rho = (hash(j, 23) * 0.5 + 0.3) * s / 2;
    const double x = std::cos(angle) * rho + s / 2;
    const double y = 0.45 * s + 0.6 * rho * std::sin(angle) + 2 * u * std::sin(0.8 * t + j);
    return lens.through(QPointF(x, y));
}

void motes(QPainter& painter, std::string_view hex, double s, double u, double t, const OrbLens& lens) {
    for (int j = 0; j < moteCount; ++j) {
        // The opacity pulses between 0.3 and 0.75.
        const double alpha = (std::abs(std::sin(1.9 * j + 1.5 * t)) * 0.6 + 0.4) * 0.75;
        painter.fillPath(twinkle(motePoint(j, s, u, t, lens), 1.3 * u), color(hex, alpha));
    }
}

// The square of side 2 arm around a twinkle's centre.
QRectF twinkleBox(QPointF centre, double arm) { return {centre.x() - arm, centre.y() - arm, 2 * arm, 2 * arm}; }

// An empty season equals no month, so the answer is then false. The front layer relies on this
// when it reads the season's value without another check.
bool petalsFall(WeatherKind kind, std::optional<int> season) {
    const bool fair = kind == WeatherKind::clear || kind == WeatherKind::partly || kind == WeatherKind::cloudy;
    return fair && (season == 3 || season == 4 || season == 10 || season == 11);
}

// How far the shimmer's band has swept at t, from 0 to 1; 1 or more between its sweeps.
double shimmerSweep(double t) { return std::fmod(t, 9) / 1.4; }

// The band before it is moved into place and turned by 22 degrees.
QRectF shimmerRect(double s) { return {-0.09 * s, -0.5 * s, 0.18 * s, 2 * s}; }

// Where the band lies once it has swept that far.
QTransform shimmerPlace(double s, double p) {
    // Qt applies the later call to the points first, so the band is turned about the origin and
    // then moved along x. At t = 10 the sweep is 1 / 1.4, about 0.71, which puts the offset at
    // 0.84 s.
    QTransform place;
    place.translate(1.6 * s * p - 0.3 * s, 0);
    place.rotate(22);
    return place;
}

// The shimmer's band at t on the canvas; none between its sweeps.
std::optional<QPolygonF> shimmerBand(double s, double t) {
    const double p = shimmerSweep(t);
    if (p >= 1) return std::nullopt;
    return shimmerPlace(s, p).map(QPolygonF(shimmerRect(s)));
}

void lightning(QPainter& painter, double s, double u, double t, const OrbLens& lens) {
    const std::optional<double> flash = lightningFlash(t);
    if (!flash) return;
    painter.fillRect(QRectF(0, 0, s, s), white(*flash));
    // The flash's number seeds the bolt, so it holds its place through one flash and changes for
    // the next. The 4.5 must match the period in lightningFlash, or a bolt could jump while it is
    // lit.
    const double x0 = (hash(std::floor(t / 4.5), 16) * 0.4 + 0.3) * s;
    QPainterPath bolt;
    bolt.moveTo(lens.through(QPointF(x0, 0.14 * s)));
    bolt.lineTo(lens.through(QPointF(x0 - 0.05 * s, 0.28 * s)));
    bolt.lineTo(lens.through(QPointF(x0 + 0.02 * s, 0.30 * s)));
    bolt.lineTo(lens.through(QPointF(x0 - 0.04 * s, 0.46 * s)));
    painter.strokePath(bolt, pen(color("#FFE45C"), 1.2 * u, Qt::RoundCap, Qt::RoundJoin));
}

}  // namespace

// Subtracting the floor keeps negative values in range too: -3.25 gives 0.75. Callers use separate
// channels n for separate properties, and reusing one with the same index would tie the two
// together; the cloud width shares channel 5 on purpose of being equal in both places.
double hash(double i, double n) {
    const double v = std::sin(12.9898 * i + 78.233 * n) * 43758.5453;
    return v - std::floor(v);
}

// At night only thunder has its own colours. The views point to string literals, so they stay
// valid after the call.
std::pair<std::string_view, std::string_view> sky(WeatherKind kind, bool night) {
    if (night) {
        return kind == WeatherKind::thunder ? std::pair{"#141A30", "#2B3352"} : std::pair{"#1E2A4E", "#3D4B7A"};
    }
    switch (kind) {
    case WeatherKind::clear: return {"#7EC8F2", "#CDEEFF"};
    case WeatherKind::partly: return {"#93C4E6", "#DCEFFA"};
    case WeatherKind::cloudy: return {"#A6B3C3", "#D8DEE6"};
    case WeatherKind::fog: return {"#C4CAD3", "#E9EBEF"};
    case WeatherKind::rain: return {"#7A92AC", "#B5C4D3"};
    case WeatherKind::snow: return {"#B6C6D8", "#EEF3F8"};
    case WeatherKind::thunder: return {"#4C5670", "#7A8298"};
    }
    // Reached only when kind holds none of the listed values; it then gets the clear day's
    // colours.
    return {"#7EC8F2", "#CDEEFF"};
}

// Sun and moon never come together. Nights have 14 stars and a moon when clear or partly cloudy,
// otherwise 4 stars; days other than those two kinds light nothing.
SkyLights skyLights(WeatherKind kind, bool night) {
    const bool bright = kind == WeatherKind::clear || kind == WeatherKind::partly;
    if (night) return bright ? SkyLights{14, true, 0, false} : SkyLights{4, false, 0, false};
    if (kind == WeatherKind::clear) return {0, false, 0.09, true};
    if (kind == WeatherKind::partly) return {0, false, 0.075, false};
    return {};
}

Clouds clouds(WeatherKind kind, bool night) {
    Clouds layer;
    switch (kind) {
    case WeatherKind::partly: layer = {2, "#FFFFFF", 0.95}; break;
    case WeatherKind::cloudy: layer = {3, "#EEF1F5", 0.95}; break;
    case WeatherKind::rain: layer = {3, "#8E9AAA", 1}; break;
    case WeatherKind::snow: layer = {2, "#E3E8EF", 1}; break;
    case WeatherKind::thunder: layer = {3, "#5E6577", 1}; break;
    case WeatherKind::clear:
    case WeatherKind::fog: return {};
    }
    // Night halves the opacity, so partly cloudy goes from 0.95 to 0.475. Clear and fog have
    // already returned with a count of 0.
    if (night) layer.alpha /= 2;
    return layer;
}

std::string_view groundColor(WeatherKind kind, bool night) {
    if (night) return kind == WeatherKind::snow ? "#B8C2D8" : "#46604F";
    switch (kind) {
    case WeatherKind::rain:
    case WeatherKind::thunder: return "#86A97A";
    case WeatherKind::snow: return "#F4F7FB";
    default: return "#9FCF82";
    }
}

std::optional<std::string_view> moteColor(WeatherKind kind, bool night) {
    // Fog is tested before night, so it has no motes at any hour, while a clear sky has them at
    // night only.
    if (kind == WeatherKind::fog) return std::nullopt;
    if (night) return "#DDE6FF";
    switch (kind) {
    case WeatherKind::partly: return "#FFF2B0";
    case WeatherKind::cloudy:
    case WeatherKind::snow: return "#FFFFFF";
    case WeatherKind::rain: return "#E3F1FF";
    case WeatherKind::thunder: return "#FFE45C";
    default: return std::nullopt;
    }
}

// The path is s + w long, so a cloud has left the square on one side before it enters on the
// other. Higher indices drift faster: with w = 0.42 s, cloud 0 needs about 118 seconds for a round
// and cloud 2 about 66.
double cloudPlace(int index, double s, double t) {
    const double w = (0.36 + 0.12 * hash(index, 5)) * s;
    const double drift = 0.012 * s * t;
    return std::fmod(hash(index, 6) * (s + w) + (1 + 0.4 * index) * drift, s + w);
}

// A flash opens each period of 4.5 seconds and fades evenly over 0.35 seconds. At t = 9.07 the
// phase is 0.07, giving 0.28 / 0.35 x 0.55 = 0.44; at t = 10 the phase is 1 and there is none.
std::optional<double> lightningFlash(double t) {
    const double phase = t - 4.5 * std::floor(t / 4.5);
    if (phase >= 0.35) return std::nullopt;
    return (0.35 - phase) / 0.35 * 0.55;
}

void air(QPainter& painter, double s, WeatherKind kind, bool night) {
    const auto [top, bottom] = sky(kind, night);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, s));
    gradient.setColorAt(0, color(top));
    gradient.setColorAt(1, color(bottom));
    painter.fillRect(QRectF(0, 0, s, s), gradient);
}

void stars(QPainter& painter, double s, double u, WeatherKind kind, bool night, double t, const OrbLens& lens) {
    // By day the star count is 0, so nothing is drawn.
    starField(painter, skyLights(kind, night).stars, s, u, t, lens);
}

void lights(QPainter& painter, double s, WeatherKind kind, bool night, const OrbLens& lens) {
    const SkyLights lights = skyLights(kind, night);
    if (lights.moon) moon(painter, s, lens);
    if (lights.sunRadius > 0) sun(painter, s, lights.sunRadius, lens);
}

void drifting(QPainter& painter, double s, double u, WeatherKind kind, bool night, double t, const OrbLens& lens) {
    // Sparkles belong to clear days, which have no clouds, so the two do not meet.
    if (skyLights(kind, night).sparkles) sparkles(painter, s, u, t, lens);
    cloudLayer(painter, clouds(kind, night), s, t, lens);
}

void land(QPainter& painter, double s, double u, WeatherKind kind, bool night, double ground, const OrbLens& lens) {
    QPainterPath horizon;
    for (int k = 0; k <= 24; ++k) {
        // The horizon is sampled at 25 points from -0.1 s to 1.1 s so that the lens curves it.
        const QPointF p = lens.through(QPointF(-0.1 * s + k * 1.2 * s / 24, ground - u));
        if (k == 0) {
            horizon.moveTo(p);
        } else {
            horizon.lineTo(p);
        }
    }
    // The fill is closed on a copy, which leaves horizon an open line; the stroke below then marks
    // only the top edge.
    QPainterPath shape = horizon;
    shape.lineTo(1.2 * s, 1.2 * s);
    shape.lineTo(-0.2 * s, 1.2 * s);
    shape.closeSubpath();

    painter.fillPath(shape, color(groundColor(kind, night)));
    QLinearGradient dusk(QPointF(0, ground), QPointF(0, s));
    dusk.setColorAt(0, black(0));
    dusk.setColorAt(1, black(night ? 0.18 : 0.12));
    painter.fillPath(shape, dusk);
    painter.strokePath(horizon, pen(black(0.08), u));

    if (kind == WeatherKind::rain || kind == WeatherKind::thunder) {
        const QPointF at(0.34 * s, ground + 0.06 * s);
        // The puddle's size takes the magnification at its centre, as the discs do.
        const double m = lens.scale(at);
        const QPointF p = lens.through(at);
        painter.fillPath(ellipse(QRectF(p.x() - 0.15 * s * m, p.y() - 0.022 * s * m, 0.3 * s * m, 0.045 * s * m)),
                         color("#A9C8E0", night ? 0.5 : 0.9));
    }
}

void front(QPainter& painter, double s, double u, WeatherKind kind, bool night, double t, double ground, bool still,
           std::optional<int> season, const std::optional<Beam>& beam, const OrbLens& lens) {
    // Motes are painted over the weather and lightning over both, so its wash brightens everything
    // in front as well. A beam shows in fog only. Anything added here that moves needs its box in
    // moving.
    switch (kind) {
    case WeatherKind::fog:
        if (beam) beamLight(painter, s, u, *beam);
        fogBands(painter, s, night, t, lens);
        break;
    case WeatherKind::rain:
    case WeatherKind::thunder:
        rain(painter, kind == WeatherKind::rain ? 24 : 30, s, u, t, ground, lens);
        splashes(painter, s, u, t, ground, lens);
        break;
    case WeatherKind::snow: snow(painter, s, u, t, ground, lens); break;
    case WeatherKind::clear:
    case WeatherKind::partly:
    case WeatherKind::cloudy:
        if (petalsFall(kind, season)) fall(painter, *season, s, u, t, ground, lens);
        break;
    }
    if (const auto hex = moteColor(kind, night)) motes(painter, *hex, s, u, t, lens);
    if (kind == WeatherKind::thunder && !still) lightning(painter, s, u, t, lens);
}

void shimmer(QPainter& painter, double s, double t) {
    const double p = shimmerSweep(t);
    if (p >= 1) return;
    painter.save();
    // The true argument combines the band's place with the painter's transform instead of
    // replacing it. The gradient is set in the band's own coordinates, so it turns with the band.
    painter.setWorldTransform(shimmerPlace(s, p), true);
    const QRectF band = shimmerRect(s);
    QLinearGradient light(QPointF(band.left(), 0), QPointF(band.right(), 0));
    light.setColorAt(0, white(0));
    light.setColorAt(0.5, white(0.22));
    light.setColorAt(1, white(0));
    painter.fillRect(band, light);
    painter.restore();
}

std::vector<QRectF> moving(double s, double u, WeatherKind kind, bool night, std::optional<int> season, double from,
                           double to, const OrbLens& lens) {
    // Here particles, fog or lightning may reach anywhere, so the whole square stands for all
    // layers.
    const bool fills = kind == WeatherKind::fog || kind == WeatherKind::rain || kind == WeatherKind::thunder ||
                       kind == WeatherKind::snow || petalsFall(kind, season);
    if (fills) return {QRectF(0, 0, s, s)};
    std::vector<QRectF> boxes;
    const SkyLights sky = skyLights(kind, night);
    for (int j = 0; j < sky.stars; ++j) boxes.push_back(starBox(j, s, u, lens));
    if (sky.sparkles) {
        // The box takes the full arm of 2 u whatever the sparkle's present size, so it holds at
        // both moments.
        for (int k = 0; k < sparkleCount; ++k) boxes.push_back(twinkleBox(sparklePoint(k, s, lens), 2 * u));
    }
    const bool withMotes = moteColor(kind, night).has_value();
    // Drifting things are listed where they were and where they are going, covering both the old
    // pixels and the new. Places between the two moments are not included, and boxes may overlap
    // or reach past the square.
    for (const double t : {from, to}) {
        for (int i = 0; i < clouds(kind, night).count; ++i) boxes.push_back(cloudBox(i, s, t, lens));
        if (withMotes) {
            for (int j = 0; j < moteCount; ++j) boxes.push_back(twinkleBox(motePoint(j, s, u, t, lens), 1.3 * u));
        }
        if (const std::optional<QPolygonF> band = shimmerBand(s, t)) boxes.push_back(band->boundingRect());
    }
    return boxes;
}

const Reaction& reaction(WeatherKind kind, bool asleep) {
    static const Reaction sleepy{{"z", "Z", "z"}, "#B7C4F5"};
    // The entries are picked by the numeric value of the weather kind, so they must follow that
    // order, and a new kind needs its own entry: the index is not checked. Being static, the
    // entries outlive the returned reference.
    static const std::array<Reaction, 7> awake{{
        {{"♥", "✦", "♥"}, "#F07C9A"},
        {{"♥", "☁\uFE0E", "♥"}, "#F07C9A"},
        {{"♥", "☁\uFE0E", "♥"}, "#F07C9A"},
        {{"♥", "?", "♥"}, "#F07C9A"},
        {{"♪", "♥", "♪"}, "#F07C9A"},
        {{"❄\uFE0E", "♥", "❄\uFE0E"}, "#F07C9A"},
        {{"!", "♥", "!"}, "#F07C9A"},
    }};
    return asleep ? sleepy : awake[static_cast<std::size_t>(kind)];
}

}  // namespace kettlemoor::WeatherArt
