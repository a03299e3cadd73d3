#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The lots `at` seconds after the draw began: the folded papers with the lit one lifted, and the
// winner's paper unfolding beside them.
viewkit::View LotsView(std::vector<std::string> items, DrawPlan plan, double at);

namespace LotsPaper {
inline constexpr viewkit::Color paperColor = viewkit::Color::rgb(0.99, 0.97, 0.90);
// One paper, folded with its crease and "?", or open; it fills the frame it is given.
viewkit::View paper(bool folded, const viewkit::Color& tint);
}  // namespace LotsPaper

}  // namespace kettlemoor
