#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

namespace ThrowRules {

inline constexpr double hitSlack = 8;

// The ids of the frames in others that a flying frame hits, each frame shrunk by the slack on
// every side, less those already hit; in the order of the ids.
std::vector<std::string> hits(const desktop::Rect& frame, const std::map<std::string, desktop::Rect>& others,
                              const std::set<std::string>& already);

}  // namespace ThrowRules
}  // namespace kettlemoor
