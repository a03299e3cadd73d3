#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QPainter>
#include <QPointF>
#include <QRectF>

#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"
#include "Kettlemoor/UI/Weather/OrbLens.hpp"

// The weather inside the ball, on a canvas that is the ball's bounding square of side s (origin
// top left, y down). Every layer is a function of its arguments only: particles are placed by a
// fixed hash of their index and by the time t (seconds since 1 January 2001 UTC), so a moment
// always draws the same picture.
namespace kettlemoor::WeatherArt {

// fract(sin(12.9898 i + 78.233 n) x 43758.5453): in [0, 1) for any i and channel n.
double hash(double i, double n);

// The sky's colours at the top and at the bottom, "#RRGGBB".
std::pair<std::string_view, std::string_view> sky(WeatherKind kind, bool night);

// What lights the sky and how many clouds cover it.
struct SkyLights {
    int stars = 0;
    bool moon = false;
    double sunRadius = 0;  // in orb diameters; 0 without a sun
    bool sparkles = false;
};
SkyLights skyLights(WeatherKind kind, bool night);

struct Clouds {
    int count = 0;
    std::string_view hex;
    double alpha = 0;
};
Clouds clouds(WeatherKind kind, bool night);

std::string_view groundColor(WeatherKind kind, bool night);
// The floating motes' colour; none where there are no motes.
std::optional<std::string_view> moteColor(WeatherKind kind, bool night);

// A cloud's left-edge place before the lens: its right edge runs from 0 to s + w as it drifts.
double cloudPlace(int index, double s, double t);
// The lightning's white wash at t: its opacity while a flash lasts, none between flashes.
std::optional<double> lightningFlash(double t);

// The flashlight's light: the character's head point and whether it faces left.
struct Beam {
    QPointF point;
    bool facingLeft = false;
};

// Behind the character, in this order: the air (the sky's colours), the stars, the lights (the
// moon, the sun), what drifts (the sun's sparkles, the clouds) and the land (the ground, and the
// puddle in rain). The air, the lights and the land stand still; the stars twinkle.
void air(QPainter& painter, double s, WeatherKind kind, bool night);
void stars(QPainter& painter, double s, double u, WeatherKind kind, bool night, double t, const OrbLens& lens);
void lights(QPainter& painter, double s, WeatherKind kind, bool night, const OrbLens& lens);
void drifting(QPainter& painter, double s, double u, WeatherKind kind, bool night, double t, const OrbLens& lens);
void land(QPainter& painter, double s, double u, WeatherKind kind, bool night, double ground, const OrbLens& lens);
// What lies in front of the character: fog, rain, snow or the season's petals and leaves, the
// motes, and lightning unless still. season is the month when seasonal decorations are on.
void front(QPainter& painter, double s, double u, WeatherKind kind, bool night, double t, double ground, bool still,
           std::optional<int> season, const std::optional<Beam>& beam, const OrbLens& lens);
// The band of light that sweeps across the ball once every 9 seconds.
void shimmer(QPainter& painter, double s, double t);

// The boxes that hold every pixel the inside's moving layers (the stars, what drifts, what lies in
// front and the shimmer) may paint at either moment; the air, the lights and the land stand
// still. Boxes are on the canvas, before antialiasing's last pixel and before the ball's clip.
std::vector<QRectF> moving(double s, double u, WeatherKind kind, bool night, std::optional<int> season, double from,
                           double to, const OrbLens& lens);

// The three marks that rise after a click and their colour.
struct Reaction {
    std::array<std::string_view, 3> marks;
    std::string_view hex;
};
const Reaction& reaction(WeatherKind kind, bool asleep);

}  // namespace kettlemoor::WeatherArt
