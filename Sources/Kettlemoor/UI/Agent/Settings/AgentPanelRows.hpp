#pragma once

#include <string>
#include <vector>

#include "ViewKit/View.hpp"

// The rows the agent settings panel is made of.
namespace kettlemoor::AgentPanelRows {

// A hint or result line: 11-point, secondary, wrapped (never cut), across the full width.
viewkit::View note(const std::string& text);
// "·" and the text, 11-point, top-aligned (one font, so one first baseline) 5 apart; the text wraps.
viewkit::View bullet(const std::string& text);
// A section: a divider, the 12-point semibold title and the rows, leading, `spacing` apart.
viewkit::View section(double spacing, const std::string& title, std::vector<viewkit::View> rows);

}  // namespace kettlemoor::AgentPanelRows
