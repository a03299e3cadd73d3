#pragma once

#include <optional>
#include <vector>

#include "ViewKit/Geometry.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// Stacks. Only the alignment component across the stack's axis is used: a VStack aligns its
// children horizontally, an HStack vertically.
View VStack(double spacing, Alignment alignment, std::vector<View> children);
View VStack(double spacing, std::vector<View> children);
View HStack(double spacing, Alignment alignment, std::vector<View> children);
View HStack(double spacing, std::vector<View> children);
View ZStack(Alignment alignment, std::vector<View> children);
View ZStack(std::vector<View> children);

// Flexible along the enclosing stack's axis, at least minLength; no size across it.
View Spacer(double minLength = 0);
// A hairline across the enclosing stack's axis.
View Divider();

// Views for each element of a range, in order.
template <class Range, class F>
std::vector<View> ForEach(const Range& range, F&& make) {
    std::vector<View> views;
    for (const auto& item : range) views.push_back(make(item));
    return views;
}

}  // namespace viewkit
