/*
 * Turns a list of logged blocks into a painted strip with a time scale. The span is worked out
 * first, and the painter and the start time beneath both use it, so the printed time matches the
 * left edge. Blocks are placed by their start relative to that span, then coloured by label.
 */
#include "Kettlemoor/UI/Drift/DriftTimeline.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/UI/Drift/DriftColors.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

// The blocks may come in any order, so the earliest start is searched for. With now = 10000 and an
// earliest block at 9000, the strip starts at 6400 and spans 3600; with one at 2800 it starts
// there and spans 7200. An empty list gives the last hour.
DriftTimeline::Span DriftTimeline::span(const std::vector<DriftLog::Block>& blocks, double now) {
    double first = now;
    for (const auto& block : blocks) first = std::min(first, block.start);
    const double start = std::min(first, now - 3600);
    // The floor keeps the divisor in the drawing code well above zero.
    return {start, std::max(now - start, 3600.0)};
}

View DriftTimeline::body() const {
    const Span strip = span(blocks, now);
    const double radius = height / 3;
    // The painter holds its own copy of the blocks and the span, so painting does not depend on
    // this struct still existing.
    View canvas = Canvas([blocks = blocks, strip, radius](QPainter& painter, QSizeF size, const Environment& environment) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRectF whole(QPointF(0, 0), size);
        // The clip rounds the strip's ends and cuts off a block that reaches past now.
        painter.setClipPath(roundedRectPath(whole, radius, Corners::continuous));
        fillRoundedRect(painter, whole, radius, Corners::continuous, Color::primary.opacity(0.08).resolve(environment));
        const double w = size.width();
        for (const auto& block : blocks) {
            const double x = (block.start - strip.start) / strip.seconds * w;
            // On a long span a block could shrink below one point, so its width is held at 1 or
            // more to stay visible.
            const double width = std::max(DriftRules::blockSeconds / strip.seconds * w, 1.0);
            painter.fillRect(QRectF(x, 0, width, size.height()), labelColor(block.label).resolve(environment));
        }
    });
    const auto start = driftcalendar::moment(strip.start, calendar);
    const Font small = Font::system(9);
    return VStack(3, Alignment::center,
                  {
                      canvas.frame(std::nullopt, height),
                      HStack(0, {Text(fmt::format("{:02d}:{:02d}", start.hour, start.minute)).font(small).foregroundColor(Color::secondary),
                                 Spacer(),
                                 Text(tessel::L("지금")).font(small).foregroundColor(Color::secondary)}),
                  })
        .accessibilityElement(false)
        .accessibilityLabel(tessel::L("오늘 3분 블록 타임라인"));
}

}  // namespace kettlemoor
