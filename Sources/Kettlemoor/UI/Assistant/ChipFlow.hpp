#pragma once

#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// Lays chips out left to right in child order and starts a new line when the next chip would pass
// the width. Chips always get their ideal size: one wider than the width sits alone on its line and
// sticks out. `spacing` is both the gap between chips on a line and the gap between lines. Nothing
// is cached: every pass measures each chip once and breaks the lines again.
struct ChipFlow {
    double spacing = 0;

    using Line = std::vector<QSizeF>;

    // The chip sizes, in order, broken into lines for the available width.
    std::vector<Line> rows(const std::vector<QSizeF>& sizes, double width) const;
    // The size the chips take: the proposed width when there is one (every chip on one line
    // without), and the lines' heights with the gaps between them.
    QSizeF measure(const std::vector<QSizeF>& sizes, std::optional<double> width) const;
    // The top-left corner of each chip, in order, for the given bounds.
    std::vector<QPointF> place(const std::vector<QSizeF>& sizes, const QRectF& bounds) const;

    // The chips as one view laid out this way.
    viewkit::View operator()(std::vector<viewkit::View> chips) const;
};

}  // namespace kettlemoor
