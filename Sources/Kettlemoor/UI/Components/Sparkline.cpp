/*
 * Draws a history of readings as a filled area under a line. Once the offered size is known, the
 * constructor's reader picks the scale with top, and chart turns the readings into points with
 * path. The same line then serves both the fill and the stroke, so the two edges match.
 */
#include "Kettlemoor/UI/Components/Sparkline.hpp"

#include <algorithm>
#include <cmath>

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

View chart(const std::vector<double>& values, double top, const Color& color, QSizeF size) {
    const QPainterPath line = Sparkline::path(values, top, size);
    View area;
    // With fewer than two readings the line is empty and the area stays an empty view, so only the
    // thin base line remains visible.
    if (!line.isEmpty()) {
        // The line is closed through the bottom right and bottom left corners, back to the first
        // reading, which makes it a region that can be filled.
        area = Path([line](QSizeF s) {
                   QPainterPath closed = line;
                   closed.lineTo(s.width(), s.height());
                   closed.lineTo(0, s.height());
                   closed.closeSubpath();
                   return closed;
               }).fill(color.opacity(0.85));
    }
    // Drawn in this order so that the line lies over the area, and the area over the base line.
    return ZStack(Alignment::bottom,
                  {
                      Rectangle().fill(color.opacity(0.35)).frame(std::nullopt, 0.5),
                      area,
                      Path([line](QSizeF) { return line; })
                          .stroke(color, StrokeStyle{1, Qt::FlatCap, Qt::RoundJoin}),
                  })
        .frame(size.width(), size.height(), Alignment::bottom);
}

}  // namespace

Sparkline::Sparkline(std::vector<double> values, std::optional<double> maxValue, viewkit::Color color)
    : View(GeometryReader([values = std::move(values), maxValue, color](QSizeF size) {
                   // Scaled at each layout from the captured readings, so the chart follows a
                   // change of size.
                   return chart(values, top(values, maxValue), color, size);
               })
               .accessibilityElement(false)
               .accessibilityLabel(tessel::L("최근 1분 기록"))) {}

double Sparkline::top(const std::vector<double>& values, std::optional<double> maxValue) {
    // Stays 0 when there is neither a maximum nor a reading. The floor below then keeps path from
    // dividing by zero, and a history of zeros lies flat on the bottom edge.
    double top = 0;
    if (maxValue) {
        top = *maxValue;
    } else if (!values.empty()) {
        top = *std::max_element(values.begin(), values.end());
    }
    // NaN compares false, so a NaN top also falls back to the floor.
    return top >= 0.000001 ? top : 0.000001;
}

QPainterPath Sparkline::path(const std::vector<double>& values, double top, QSizeF size) {
    QPainterPath line;
    if (values.size() < 2) return line;
    // n readings span n - 1 gaps: four readings across a width of 60 lie 20 apart, the last one on
    // the right edge. The size check above also keeps this divisor from being zero.
    const double step = size.width() / double(values.size() - 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double ratio = values[i] / top;
        // The ratio is flipped because y grows downward. With height 20 and top 10, a reading of 5
        // gives y 10 and one of 15 is capped to y 0. NaN fails the comparison and lands at y 20.
        const double y = ratio >= 0 ? size.height() * (1 - std::min(ratio, 1.0)) : size.height();
        const QPointF point(double(i) * step, y);
        if (i == 0) {
            line.moveTo(point);
        } else {
            line.lineTo(point);
        }
    }
    return line;
}

}  // namespace kettlemoor
