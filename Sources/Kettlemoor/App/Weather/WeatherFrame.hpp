#pragma once

#include <array>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor::WeatherFrame {

// The scale of each size step of the weather window, step 0 to 6.
inline constexpr std::array<double, 7> scales{0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};

// The step brought into 0 to 6; the stored step itself may lie outside.
int clampStep(int step);
double scale(int step);
// "50% 꼬마", "75%", "100% 보통", ... "200% 크게".
std::string label(int step);
// The scene's box at a step: 160 × scale wide and 1.16 × that width tall, to the nearest point.
desktop::Size sceneSize(int step);

// Whether a point of a box of that size (origin at the lower left) lies on the orb or its stand.
bool hits(desktop::Point point, desktop::Size size);

// The clickable area of a box of that size as rectangles in content points (origin at the lower
// left): for every whole-point row, the runs of points whose centres hit the orb.
std::vector<desktop::Rect> inputRects(desktop::Size size);

}  // namespace kettlemoor::WeatherFrame
