// UI/PetHome holds the pet home: the pet room, the walker, the focus grass.
#include "Kettlemoor/UI/PetHome/FocusGrass.hpp"

namespace kettlemoor {

int FocusGrass::daysSinceMonday(std::int64_t day) {
    // Day 0 is a Thursday, three days past Monday: day 4 gives 7 % 7 = 0, a Monday.
    const auto shifted = (day + 3) % weekDays;
    // The remainder keeps the sign of a negative day: day -4 gives -1, moved up to 6, a Sunday.
    return static_cast<int>(shifted < 0 ? shifted + weekDays : shifted);
}

double FocusGrass::strength(std::int64_t count) {
    if (count <= 0) return 0;
    switch (count) {
    case 1: return 0.35;
    case 2: return 0.55;
    case 3: return 0.8;
    default: return 1.0;
    }
}

double FocusGrass::dateOf(std::int64_t day, std::int64_t today, double now, const LocalCalendar& calendar) {
    // With now on day 101 and today 100, the anchor is one day back; day 98 then lies two days
    // before it.
    const double anchor = calendar.daysBefore(now, calendar.dayNumber(now) - today);
    return day == today ? anchor : calendar.daysBefore(anchor, today - day);
}

FocusGrass FocusGrass::of(const PetState& state) {
    FocusGrass grass;
    grass.today = state.today.day;
    grass.monday = grass.today - daysSinceMonday(grass.today);
    // The Monday eleven weeks, or 77 days, before the current one.
    const std::int64_t first = grass.monday - (weeks - 1) * weekDays;
    grass.cells.reserve(weeks * weekDays);
    for (std::int64_t day = first; day < first + weeks * weekDays; ++day) {
        const bool future = day > grass.today;
        const std::int64_t count = future ? 0 : state.focusCount(day);
        grass.cells.push_back({day, count, day == grass.today, future});
        if (future) continue;
        if (day >= grass.monday) grass.weekTotal += count;
        // The >= lets a later day win a tie; a grid without sessions leaves bestDay empty.
        if (count >= 1 && count >= grass.bestCount) {
            grass.bestDay = day;
            grass.bestCount = count;
        }
    }
    return grass;
}

}  // namespace kettlemoor
