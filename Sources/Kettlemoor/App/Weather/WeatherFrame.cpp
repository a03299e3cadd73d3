/*
 * Turns a size step into a scale, a label and a scene size, and finds which points belong to the
 * orb and its stand. hits() decides for a single point; inputRects() asks it for each pixel and
 * joins the answers into rectangles.
 */
#include "Kettlemoor/App/Weather/WeatherFrame.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/UI/Weather/WeatherStand.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::WeatherFrame {

int clampStep(int step) { return std::clamp(step, 0, int(scales.size()) - 1); }

double scale(int step) { return scales[std::size_t(clampStep(step))]; }

std::string label(int step) {
    const double k = scale(step);
    std::string text = std::to_string(std::lround(k * 100)) + "%";
    if (k == 0.5) text += " " + tessel::L("꼬마");
    if (k == 1.0) text += " " + tessel::L("보통");
    if (k == 2.0) text += " " + tessel::L("크게");
    return text;
}

// A scale of 1 gives 160 by 186, the height being 185.6 rounded.
desktop::Size sceneSize(int step) {
    const double width = 160 * scale(step);
    return {width, std::round(1.16 * width)};
}

bool hits(desktop::Point point, desktop::Size size) {
    const double w = size.width;
    // Flips y, because the art is laid out from the top. At width 160 the orb's circle has its
    // centre at (80, 76.8) and a radius of 70.4.
    const QPointF q(point.x, size.height - point.y);
    const QPointF c(0.5 * w, 0.48 * w);
    const double r = 0.44 * w;
    const double dx = q.x() - c.x(), dy = q.y() - c.y();
    if (r * r >= dx * dx + dy * dy) return true;

    const WeatherArt::StandRings rings = WeatherArt::standRings(c, r);
    QPainterPath band = WeatherArt::turned(rings.collar, rings.neck);
    // With the winding rule, overlapping parts of the outline that turn the same way stay inside
    // instead of cancelling out.
    band.setFillRule(Qt::WindingFill);
    if (band.contains(q)) return true;
    QPainterPath foot = WeatherArt::turned(rings.footTop, rings.footBottom);
    foot.setFillRule(Qt::WindingFill);
    return foot.contains(q);
}

std::vector<desktop::Rect> inputRects(desktop::Size size) {
    std::vector<desktop::Rect> rects;
    const int columns = int(std::ceil(size.width)), rows = int(std::ceil(size.height));
    for (int y = 0; y < rows; ++y) {
        int runStart = -1;
        // Runs one step past the last column, where inside is false, so a run touching the right
        // edge is closed too.
        for (int x = 0; x <= columns; ++x) {
            const bool inside = x < columns && hits({x + 0.5, y + 0.5}, size);
            if (inside && runStart < 0) runStart = x;
            if (!inside && runStart >= 0) {
                // Hits in columns 3, 4 and 5 give one rectangle at x 3, 3 wide and 1 high.
                rects.push_back({double(runStart), double(y), double(x - runStart), 1});
                runStart = -1;
            }
        }
    }
    return rects;
}

}  // namespace kettlemoor::WeatherFrame
