/*
 * Shows a ladder as three stacked rows: the names, a canvas with rails, rungs and the winner's red
 * path, and the marks below. All three divide the width into n equal columns, which is what lines
 * a name up with its rail and its mark. The path from DrawRules::ladderPath is first scaled to
 * canvas points and only then cut by ladderPartial, so progress is a fraction of the length seen
 * on screen.
 */
#include "Kettlemoor/UI/GroupDraw/LadderView.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QPainterPath>

#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

// Measures the whole line first, then spends f of that length segment by segment. For (0,0),
// (0,30), (40,30) and f = 0.5 the budget is 35: the first segment uses 30, and the remaining 5 of
// 40 end the line at (5,30). With f at 0 only the first point comes back; above 1 the line ends at
// the last point.
std::vector<QPointF> ladderPartial(const std::vector<QPointF>& points, double f) {
    if (points.empty()) return {};
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += std::hypot(points[i].x() - points[i - 1].x(), points[i].y() - points[i - 1].y());
    std::vector<QPointF> path{points.front()};
    double budget = f * total;
    for (std::size_t i = 1; i < points.size() && budget > 0; ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Two equal neighbouring points have length 0; the lower bound avoids dividing by it, and
        // the cap at 1 simply repeats the point.
        const double share = std::min(1.0, budget / std::max(0.001, length));
        path.push_back(a + (b - a) * share);
        budget -= length;
    }
    return path;
}

viewkit::View LadderView(std::vector<std::string> items, DrawPlan plan, double progress) {
    using namespace viewkit;
    const int n = static_cast<int>(items.size());
    const bool done = progress >= 1;

    std::vector<View> names;
    for (int i = 0; i < n; ++i) {
        // The winner's name turns heavy only at the end, so the names do not give the result away
        // earlier.
        const bool heavy = done && i == plan.winner;
        names.push_back(Text(items[static_cast<std::size_t>(i)])
                            .font(Font::system(n >= 9 ? 8 : 10, heavy ? FontWeight::heavy : FontWeight::medium))
                            .lineLimit(2)
                            .multilineTextAlignment(TextAlignment::center)
                            .frame(FrameLimits().maxWidth(infinity)));
    }
    std::vector<View> marks;
    for (int c = 0; c < n; ++c) {
        // Unlike the heavy name, the crown's column is visible at any progress.
        marks.push_back(Text(c == plan.star ? "👑" : "·").font(Font::system(12)).frame(FrameLimits().maxWidth(infinity)));
    }

    // The lambda captures copies because it paints after this function has returned.
    auto canvas = Canvas([n, plan, progress](QPainter& painter, QSizeF size, const Environment& env) {
        if (n == 0) return;
        // One more than the rung rows leaves a gap above the first and below the last: 4 rows on a
        // height of 100 lie at 20, 40, 60 and 80.
        const double rows = static_cast<double>(plan.rungs.size()) + 1;
        // Gives the middle of a column: 4 columns on a width of 200 are at 25, 75, 125 and 175.
        // The early return for n == 0 protects this division.
        const auto x = [&](double column) { return (column + 0.5) / n * size.width(); };
        const QPen rail(Color::secondary.opacity(0.6).resolve(env), 2);
        for (int c = 0; c < n; ++c) {
            QPainterPath line;
            line.moveTo(x(c), 0);
            line.lineTo(x(c), size.height());
            painter.strokePath(line, rail);
        }
        for (std::size_t k = 0; k < plan.rungs.size(); ++k) {
            const double y = static_cast<double>(k + 1) / rows * size.height();
            for (std::size_t j = 0; j < plan.rungs[k].size(); ++j) {
                // A set flag j joins columns j and j + 1, so a row should hold no more than n - 1
                // flags.
                if (!plan.rungs[k][j]) continue;
                QPainterPath rung;
                rung.moveTo(x(static_cast<double>(j)), y);
                rung.lineTo(x(static_cast<double>(j + 1)), y);
                painter.strokePath(rung, rail);
            }
        }
        // Path heights are in the same row units as the rungs, so dividing by the same `rows` lays
        // the path exactly on them.
        std::vector<QPointF> points;
        for (const auto& p : DrawRules::ladderPath(plan.winner, plan.rungs, n))
            points.emplace_back(x(p.x), p.y / rows * size.height());
        const auto drawn = ladderPartial(points, std::clamp(progress, 0.0, 1.0));
        if (drawn.size() < 2) return;
        QPainterPath path(drawn.front());
        for (std::size_t i = 1; i < drawn.size(); ++i) path.lineTo(drawn[i]);
        painter.strokePath(path, QPen(Color::red.resolve(env), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    });

    return VStack(2, {HStack(0, std::move(names)).frame(std::nullopt, 26), canvas,
                      HStack(0, std::move(marks)).frame(std::nullopt, 16)})
        .accessibilityElement(false)
        .accessibilityLabel(tessel::L("사다리"));
}

}  // namespace kettlemoor
