#pragma once

#include <string>

namespace kettlemoor::WorkHours {

// The local calendar day of a moment (seconds since 1970) as "%04d-%02d-%02d", in the process's
// time zone, so the day turns at local midnight. A moment the calendar cannot place gives
// "0000-00-00".
std::string day(double now);

}  // namespace kettlemoor::WorkHours
