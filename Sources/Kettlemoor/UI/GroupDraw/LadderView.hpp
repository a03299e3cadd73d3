#pragma once

#include <string>
#include <vector>

#include <QPointF>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The ladder with the winner's path drawn for `progress` (0 to 1; values outside are clamped)
// of its length.
viewkit::View LadderView(std::vector<std::string> items, DrawPlan plan, double progress);

// The polyline from the first point along the points for the fraction f of its whole length,
// at constant speed.
std::vector<QPointF> ladderPartial(const std::vector<QPointF>& points, double f);

}  // namespace kettlemoor
