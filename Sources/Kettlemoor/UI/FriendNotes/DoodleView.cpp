/*
 * Turns a doodle's unit strokes into one stroked path that is rebuilt for the size it is given.
 */
#include "Kettlemoor/UI/FriendNotes/DoodleView.hpp"

#include <algorithm>

#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"

namespace kettlemoor {

using namespace viewkit;

View DoodleView(const Doodle& doodle, Color color) {
    // The strokes are captured by value, so the view does not depend on the doodle staying alive.
    return GeometryReader([strokes = doodle.unitStrokes(), color](QSizeF size) {
        const Shape path = Path([strokes](QSizeF area) {
            QPainterPath drawn;
            for (const auto& points : strokes) {
                if (points.empty()) continue;
                // Unit coordinates are scaled by the area: (0.5, 0.25) in 96 by 96 becomes (48,
                // 24).
                const auto at = [&](const DoodlePoint& p) { return QPointF(p.x * area.width(), p.y * area.height()); };
                drawn.moveTo(at(points.front()));
                // A lone move draws nothing, so a half-point line with round caps makes the dot.
                if (points.size() == 1) {
                    drawn.lineTo(at(points.front()) + QPointF(0.5, 0));
                    continue;
                }
                for (std::size_t i = 1; i < points.size(); ++i) drawn.lineTo(at(points[i]));
            }
            return drawn;
        });
        // A width of 192 gives a 4.8-point line, 96 gives 2.4, and 60 would give 1.5 but is raised
        // to 2.
        const StrokeStyle style{std::max(size.width() / 40, 2.0), Qt::RoundCap, Qt::RoundJoin};
        return path.stroke(color, style);
    });
}

}  // namespace kettlemoor
