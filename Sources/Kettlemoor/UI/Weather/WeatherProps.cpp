/*
 * Holds the small pixel-art pictures the character carries, picks one for the weather and computes
 * where it lies. Each picture is turned from rows of characters into an image once, then shared by
 * reference. The caller first asks for a prop, which may be none, then passes it to the placement
 * with the head point of the moment, so position and bobbing are worked out anew for each body.
 */
#include "Kettlemoor/UI/Weather/WeatherProps.hpp"

#include <cmath>

#include "Kettlemoor/UI/Weather/PixelArt.hpp"

namespace kettlemoor {

namespace {

WeatherProps::Prop make(const std::vector<std::string>& rows, double dx, double dy, bool mirrors, bool bobs) {
    return {pixelArt(rows), dx, dy, mirrors, bobs};
}

double halfPoint(double value) { return std::round(value * 2) / 2; }

}  // namespace

const WeatherProps::Prop& WeatherProps::umbrella() {
    // Built on the first call and kept until the program ends, so the pointer that prop() returns
    // stays valid inside drawing closures.
    static const Prop prop = make({"....rrrrr....", "..rrrrrrrrr..", ".rrrwrrrwrrr.", "rrrrrrrrrrrrr", "RRR.RRRRR.RRR",
                                   "......T......", "......T......"},
                                  0, 2, false, true);
    return prop;
}

const WeatherProps::Prop& WeatherProps::knitHat() {
    static const Prop prop = make({"....w....", "...www...", "..lllll..", ".lllllll.", "lLlLlLlLl"}, 0, 4, false, false);
    return prop;
}

const WeatherProps::Prop& WeatherProps::balloon() {
    static const Prop prop = make({"..www...", ".wwwwww.", "wwwwwwww", "wwwwwwww", ".WWWWWW.", "...k....", "...k....",
                                   "...k....", "...k....", "...k...."},
                                  4, 2, true, true);
    return prop;
}

const WeatherProps::Prop& WeatherProps::littleCloud() {
    static const Prop prop = make({"..NNN.....", ".NNNNN.NN.", "NNNNNNNNNN", ".nnnnnnnn."}, 0, -3, false, true);
    return prop;
}

const WeatherProps::Prop& WeatherProps::sunglasses() {
    static const Prop prop = make({"wk.wk", "kk.kk"}, 0, 6, true, false);
    return prop;
}

const WeatherProps::Prop& WeatherProps::flashlight() {
    static const Prop prop = make({"nnnny", "Nnnny"}, 5, 9, true, false);
    return prop;
}

const WeatherProps::Prop* WeatherProps::prop(WeatherKind kind, bool night, std::optional<long long> temp) {
    const bool sunny = kind == WeatherKind::clear || kind == WeatherKind::partly;
    // A daytime reading overrides the switch below under a sunny sky: at 28 a partly cloudy day
    // gives sunglasses, at 27 still the balloon.
    if (!night && sunny && temp) {
        if (*temp > 27) return &sunglasses();
        if (*temp < 4) return &knitHat();
    }
    switch (kind) {
    case WeatherKind::partly: return night ? nullptr : &balloon();
    case WeatherKind::cloudy: return &littleCloud();
    case WeatherKind::fog: return night ? nullptr : &flashlight();
    case WeatherKind::rain: return &umbrella();
    case WeatherKind::snow: return night ? nullptr : &knitHat();
    case WeatherKind::clear:
    case WeatherKind::thunder: return nullptr;
    }
    return nullptr;
}

WeatherProps::Placed WeatherProps::place(const Prop& prop, double headX, double headY, double u, bool flip,
                                         bool animating, double t) {
    const bool mirrored = prop.mirrors && flip;
    const double sx = mirrored ? -1 : 1;
    const double width = prop.image.width() * u;
    const double height = prop.image.height() * u;
    // Rounding moves the prop in whole points: with u = 2 it bobs between -2 and 2.
    const double bob = prop.bobs && animating ? std::round(std::sin(2 * t) * u) : 0;
    // With dx 4 and u = 2 the centre lies 8 points right of the head, or 8 left when mirrored.
    return {halfPoint(headX + prop.dx * sx * u - width / 2), halfPoint(headY - height + prop.dy * u + bob), width,
            height, mirrored};
}

}  // namespace kettlemoor
