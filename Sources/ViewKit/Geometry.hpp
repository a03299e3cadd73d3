/*
 * Supplies the small value types layout works with: what a parent offers, where a child sits, and
 * which edges or points of a rectangle are meant. A Proposal goes from parent to child, the child
 * answers with a size, and that size with an Alignment gives the child's rectangle. The types hold
 * plain values and share no state, so they can be copied freely.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace viewkit {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// What a parent offers a child along each axis: a length, nothing (the child's ideal size),
// 0 (its minimum) or infinity (its maximum).
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;

    static Proposal unspecified() { return {}; }
    static Proposal of(QSizeF size) { return {size.width(), size.height()}; }
    // An empty length equals only another empty one, so an unspecified axis is not the same as an
    // offer of 0.
    friend bool operator==(const Proposal&, const Proposal&) = default;
};

enum class Axis : std::uint8_t { horizontal, vertical };

enum class HorizontalAlignment : std::uint8_t { leading, center, trailing };
enum class VerticalAlignment : std::uint8_t { top, center, bottom };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    // Declared const here and defined inline constexpr below: the struct is still incomplete at
    // this point, so it cannot hold a constexpr member of its own type.
    static const Alignment center, leading, trailing, top, bottom;
    static const Alignment topLeading, topTrailing, bottomLeading, bottomTrailing;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};
inline constexpr Alignment Alignment::center{};
inline constexpr Alignment Alignment::leading{HorizontalAlignment::leading, VerticalAlignment::center};
inline constexpr Alignment Alignment::trailing{HorizontalAlignment::trailing, VerticalAlignment::center};
inline constexpr Alignment Alignment::top{HorizontalAlignment::center, VerticalAlignment::top};
inline constexpr Alignment Alignment::bottom{HorizontalAlignment::center, VerticalAlignment::bottom};
inline constexpr Alignment Alignment::topLeading{HorizontalAlignment::leading, VerticalAlignment::top};
inline constexpr Alignment Alignment::topTrailing{HorizontalAlignment::trailing, VerticalAlignment::top};
inline constexpr Alignment Alignment::bottomLeading{HorizontalAlignment::leading, VerticalAlignment::bottom};
inline constexpr Alignment Alignment::bottomTrailing{HorizontalAlignment::trailing, VerticalAlignment::bottom};

// Where a child of the given size sits inside a rectangle.
QRectF aligned(QSizeF child, const QRectF& in, Alignment alignment);

enum class Edges : std::uint8_t {
    top = 1, leading = 2, bottom = 4, trailing = 8,
    horizontal = leading | trailing, vertical = top | bottom, all = 15,
};
// True when the two share at least one bit, not only when the set holds the whole of edge: top (1)
// against vertical (1 | 4 = 5) leaves 1, so it counts as contained.
constexpr bool contains(Edges set, Edges edge) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(edge)) != 0;
}

struct Insets {
    double top = 0, leading = 0, bottom = 0, trailing = 0;
    static Insets of(Edges edges, double length);
};

// A unit point inside a rectangle: (0, 0) is the top leading corner, (0.5, 0.5) the centre.
struct UnitPoint {
    double x = 0.5, y = 0.5;
    static const UnitPoint center, top, bottom, leading, trailing, topLeading, topTrailing,
        bottomLeading, bottomTrailing;
    // Nothing is clamped. In a rectangle at (10, 20) sized 200 by 100, trailing (1, 0.5) gives
    // (210, 70), and an x of 2 would land beyond the right edge.
    QPointF in(const QRectF& rect) const {
        return {rect.left() + x * rect.width(), rect.top() + y * rect.height()};
    }
};
inline constexpr UnitPoint UnitPoint::center{0.5, 0.5};
inline constexpr UnitPoint UnitPoint::top{0.5, 0};
inline constexpr UnitPoint UnitPoint::bottom{0.5, 1};
inline constexpr UnitPoint UnitPoint::leading{0, 0.5};
inline constexpr UnitPoint UnitPoint::trailing{1, 0.5};
inline constexpr UnitPoint UnitPoint::topLeading{0, 0};
inline constexpr UnitPoint UnitPoint::topTrailing{1, 0};
inline constexpr UnitPoint UnitPoint::bottomLeading{0, 1};
inline constexpr UnitPoint UnitPoint::bottomTrailing{1, 1};

}  // namespace viewkit
