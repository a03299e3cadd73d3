#include "Kettlemoor/UI/Drift/DriftRing.hpp"

#include <cmath>

#include "Kettlemoor/UI/Drift/DriftColors.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

DriftRing::Shares DriftRing::shares(int focus, int drift) {
    const int total = focus + drift;
    const double divisor = total < 2 ? 1 : total;
    return {focus / divisor, drift / divisor};
}

View DriftRing::body() const {
    const Shares share = shares(focus, drift);
    View arcs = Canvas([share](QPainter& painter, QSizeF size, const Environment& environment) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRectF circle(QPointF(0, 0), size);
        auto stroke = [&](const Color& color) {
            painter.setPen(QPen(color.resolve(environment), 5, Qt::SolidLine, Qt::FlatCap));
            painter.setBrush(Qt::NoBrush);
        };
        stroke(Color::primary.opacity(0.1));
        painter.drawEllipse(circle);
        // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
        auto arc = [&](double from, double fraction, const Color& color) {
            if (fraction <= 0) return;
            stroke(color);
            painter.drawArc(circle, int(std::lround((90 - 360 * from) * 16)), int(std::lround(-360 * fraction * 16)));
        };
        arc(share.focus, share.drift, labelColor(DriftLabel::drift));
        arc(0, share.focus, labelColor(DriftLabel::focus));
    });
    return ZStack({arcs, Text("🐾").font(Font::system(size * 0.36))}).frame(size, size).accessibilityHidden();
}

}  // namespace kettlemoor
