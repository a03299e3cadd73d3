/*
 * A colour is kept as a small compile-time value describing a choice, and becomes a QColor only
 * when resolve is given an appearance or environment. The same Color can therefore be stored in a
 * view and drawn in light or dark. The semantic tag decides which fields count: with none the
 * stored components are used, otherwise they are ignored in favour of a lookup. Opacity is kept
 * apart from both, so it works the same for either kind.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include <QColor>

namespace viewkit {

// A declaration is enough for the reference parameter of resolve, and avoids including a header
// that itself needs Color.
struct Environment;

enum class Appearance : std::uint8_t { light, dark };

// A colour that may depend on the environment: a fixed sRGB colour, a light/dark pair, or one of
// the semantic colours, each with an opacity on top.
class Color {
public:
    enum class Semantic : std::uint8_t {
        none, primary, secondary, accent, windowBackground, controlBackground, separator,
        red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, pink, brown, gray,
    };

    constexpr Color() = default;
    static constexpr Color rgb(double r, double g, double b, double a = 1) {
        Color c;
        // Both sides get the same components, so the appearance makes no difference.
        c.light_ = c.dark_ = {r, g, b, a};
        return c;
    }
    // Takes only the components of its arguments, so both must be fixed colours: a semantic tag or
    // an opacity factor on them is not carried over.
    static constexpr Color dynamic(Color light, Color dark) {
        Color c;
        c.light_ = light.light_;
        c.dark_ = dark.dark_;
        return c;
    }
    // "#RRGGBB"; anything else is opaque black.
    static Color hex(std::string_view text);

    // Only declared here, because Color is still incomplete inside its own body. The definitions
    // follow the class.
    static const Color clear, black, white;
    static const Color primary, secondary, accent, windowBackground, controlBackground, separator;
    static const Color red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, pink,
        brown, gray;
    // The program's warning colour: a dark brown-orange in light appearance, a light orange in dark.
    static const Color warn;

    constexpr Color opacity(double factor) const {
        Color c = *this;
        // Factors accumulate on a copy: opacity(0.5) applied twice gives 0.25, and the original is
        // unchanged.
        c.opacity_ *= factor;
        return c;
    }
    constexpr Semantic semantic() const { return semantic_; }

    QColor resolve(const Environment& environment) const;
    QColor resolve(Appearance appearance) const;

    // Compares the stored description, not the resolved result: accent and blue are unequal even
    // where both resolve to the same blue.
    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    struct Rgba {
        // Alpha starts at 0, so a default Color is transparent. Color::clear relies on this.
        double r = 0, g = 0, b = 0, a = 0;
        friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
    };
    static constexpr Color named(Semantic semantic) {
        Color c;
        c.semantic_ = semantic;
        return c;
    }
    Semantic semantic_ = Semantic::none;
    Rgba light_{}, dark_{};
    double opacity_ = 1;
};

// Being inline, these constants can be defined in a header included by many sources, and being
// constexpr, they are ready before any run-time initialisation uses them.
inline constexpr Color Color::clear{};
inline constexpr Color Color::black = Color::rgb(0, 0, 0);
inline constexpr Color Color::white = Color::rgb(1, 1, 1);
inline constexpr Color Color::primary = Color::named(Semantic::primary);
inline constexpr Color Color::secondary = Color::named(Semantic::secondary);
inline constexpr Color Color::accent = Color::named(Semantic::accent);
inline constexpr Color Color::windowBackground = Color::named(Semantic::windowBackground);
inline constexpr Color Color::controlBackground = Color::named(Semantic::controlBackground);
inline constexpr Color Color::separator = Color::named(Semantic::separator);
inline constexpr Color Color::red = Color::named(Semantic::red);
inline constexpr Color Color::orange = Color::named(Semantic::orange);
inline constexpr Color Color::yellow = Color::named(Semantic::yellow);
inline constexpr Color Color::green = Color::named(Semantic::green);
inline constexpr Color Color::mint = Color::named(Semantic::mint);
inline constexpr Color Color::teal = Color::named(Semantic::teal);
inline constexpr Color Color::cyan = Color::named(Semantic::cyan);
inline constexpr Color Color::blue = Color::named(Semantic::blue);
inline constexpr Color Color::indigo = Color::named(Semantic::indigo);
inline constexpr Color Color::purple = Color::named(Semantic::purple);
inline constexpr Color Color::pink = Color::named(Semantic::pink);
inline constexpr Color Color::brown = Color::named(Semantic::brown);
inline constexpr Color Color::gray = Color::named(Semantic::gray);
inline constexpr Color Color::warn = Color::dynamic(Color::rgb(0.62, 0.29, 0.0), Color::rgb(1.0, 0.72, 0.42));

}  // namespace viewkit
