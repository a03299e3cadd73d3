/*
 * Colours are turned into concrete QColor values here. A fixed colour takes its light or dark
 * components, a semantic one is looked up in a built-in table, and the opacity is multiplied in
 * last on both paths. The Environment overload first replaces the accent by the environment's own,
 * then hands over to the Appearance overload.
 */
#include "ViewKit/Color.hpp"

#include <array>

#include "ViewKit/Environment.hpp"

namespace viewkit {
namespace {

struct Pair {
    QColor light, dark;
};

// The desktop's usual system colours, light and dark; renders must not depend on the theme.
Pair system(Color::Semantic semantic) {
    using S = Color::Semantic;
    switch (semantic) {
    case S::primary: return {QColor(0, 0, 0, 217), QColor(255, 255, 255, 217)};
    case S::secondary: return {QColor(0, 0, 0, 128), QColor(255, 255, 255, 140)};
    case S::windowBackground: return {QColor(236, 236, 236), QColor(50, 50, 50)};
    case S::controlBackground: return {QColor(255, 255, 255), QColor(30, 30, 30)};
    case S::separator: return {QColor(0, 0, 0, 26), QColor(255, 255, 255, 26)};
    case S::red: return {QColor(255, 59, 48), QColor(255, 69, 58)};
    case S::orange: return {QColor(255, 149, 0), QColor(255, 159, 10)};
    case S::yellow: return {QColor(255, 204, 0), QColor(255, 214, 10)};
    case S::green: return {QColor(40, 205, 65), QColor(50, 215, 75)};
    case S::mint: return {QColor(0, 199, 190), QColor(102, 212, 207)};
    case S::teal: return {QColor(89, 173, 196), QColor(106, 196, 220)};
    case S::cyan: return {QColor(85, 190, 240), QColor(90, 200, 245)};
    case S::accent:
    // The accent falls back to blue when the environment names no other colour.
    case S::blue: return {QColor(0, 122, 255), QColor(10, 132, 255)};
    case S::indigo: return {QColor(88, 86, 214), QColor(94, 92, 230)};
    case S::purple: return {QColor(175, 82, 222), QColor(191, 90, 242)};
    case S::pink: return {QColor(255, 45, 85), QColor(255, 55, 95)};
    case S::brown: return {QColor(162, 132, 94), QColor(172, 142, 104)};
    case S::gray: return {QColor(142, 142, 147), QColor(152, 152, 157)};
    case S::none: break;
    }
    // Gives two invalid colours. resolve handles Semantic::none before it calls system, so it does
    // not get this result.
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::hex(std::string_view text) {
    // The length is checked first, so the indexing below stays inside the text.
    if (text.size() != 7 || text[0] != '#') return black;
    std::array<int, 3> channel{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Channel i has its digits at 1 + 2i and 2 + 2i, so green (i = 1) reads positions 3 and 4.
        // "#FF8000" gives 255, 128, 0.
        const int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return black;
        channel[i] = high * 16 + low;
    }
    return rgb(channel[0] / 255.0, channel[1] / 255.0, channel[2] / 255.0);
}

QColor Color::resolve(Appearance appearance) const {
    QColor c;
    if (semantic_ == Semantic::none) {
        const Rgba& v = appearance == Appearance::dark ? dark_ : light_;
        c = QColor::fromRgbF(float(v.r), float(v.g), float(v.b), float(v.a));
    } else {
        const Pair pair = system(semantic_);
        c = appearance == Appearance::dark ? pair.dark : pair.light;
    }
    // Multiplied, not replaced: light primary has alpha 217/255, about 0.85, so an opacity of 0.5
    // leaves about 0.43.
    c.setAlphaF(float(c.alphaF() * opacity_));
    return c;
}

QColor Color::resolve(const Environment& environment) const {
    // An environment accent that is itself Semantic::accent names no concrete colour, so it falls
    // through to the table's blue.
    if (semantic_ == Semantic::accent && environment.accent.semantic() != Semantic::accent) {
        // This colour's factor goes on top of the environment accent's own opacity, so
        // Color::accent.opacity(0.75) stays a faded accent under a custom accent too.
        return environment.accent.opacity(opacity_).resolve(environment.appearance);
    }
    return resolve(environment.appearance);
}

}  // namespace viewkit
