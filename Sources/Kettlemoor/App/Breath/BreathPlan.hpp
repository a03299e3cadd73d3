#pragma once

namespace kettlemoor::BreathPlan {

// The rhythm of one break, by the seconds t since it started: four breaths of eight seconds,
// four in and four out. A negative t is the first instant of breathing in; from 32 on the
// rhythm is over.
inline constexpr double length = 32;

// The countdown in the circle: 4, 3, 2, 1 within each half; 0 once the break is over.
int count(double t);
// How full the circle is, 0 to 1: easing up while breathing in and down while breathing out;
// 0 once the break is over.
double level(double t);
// True in the breathing-in half of a breath (and before the start); false once it is over.
bool breathingIn(double t);

}  // namespace kettlemoor::BreathPlan
