#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

namespace ThrowRules {

inline constexpr double hitSlack = 8;
// The wire numbers of the hits that are no thrown item: a bump by a flying seat, the walking
// scare and the walking kiss.
inline constexpr std::int64_t bumpWire = 0;
inline constexpr std::int64_t scareWire = 90;
inline constexpr std::int64_t kissWire = 91;

// The point at fraction u (kept within 0 to 1) of a thrown item's flight: along the straight
// line from one point to the other, lifted by a parabola whose top, half-way, stands a quarter
// of the distance (40 to 160 points) above the line.
desktop::Point point(desktop::Point from, desktop::Point to, double u);

// Whether a hit's item number means anything: a bump, a walking move or a throwable's wire.
bool valid(std::int64_t wire);

// The ids of the frames in others that a flying frame hits, each frame shrunk by the slack on
// every side, less those already hit; in the order of the ids.
std::vector<std::string> hits(const desktop::Rect& frame, const std::map<std::string, desktop::Rect>& others,
                              const std::set<std::string>& already);

}  // namespace ThrowRules
}  // namespace kettlemoor
