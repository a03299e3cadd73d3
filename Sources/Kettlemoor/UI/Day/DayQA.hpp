#pragma once

#include <filesystem>

#include <unicode/uversion.h>

#include "Kettlemoor/Drift/Day/DayLog.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

class DriftCenter;

// The day record's screenshot scenes (--render-day).
namespace DayQA {

// Writes, light then dark, the day settings card off and on, the timeline and the summary row;
// then the strip of four rings light and dark, and the sample week as day.csv. Nothing is shown
// on the desktop and no record file is written. Throws the first failure; files written before
// it stay, and the CSV comes last.
void render(const std::filesystem::path& folder);

// A week as the day record would have kept it: today from 09:00 to 14:39, fed through the guard's
// rules and the recorder, and six earlier days of ready-made runs from 09:30.
DayLog sample(const DriftCenter& center, double today, const icu::Calendar& calendar);

}  // namespace DayQA

}  // namespace kettlemoor
