#pragma once

namespace kettlemoor {

// The moment `secondsIntoDay` after local midnight of the day of `now` in the user's calendar,
// in seconds since 1970; `now` itself when the calendar cannot tell. The screenshot scenes date
// their sample talk with it.
double todayAt(double now, double secondsIntoDay);

}  // namespace kettlemoor
