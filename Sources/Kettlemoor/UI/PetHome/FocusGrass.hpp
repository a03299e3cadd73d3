#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Pet/PetState.hpp"

namespace kettlemoor {

// The twelve-week record of finished focus sessions: one column per week, Monday at the top,
// the current week on the right, cut at the pet's today. Weeks start on Monday whatever the
// user's calendar says.
struct FocusGrass {
    static constexpr int weeks = 12;
    static constexpr int weekDays = 7;

    struct Cell {
        std::int64_t day = 0;
        std::int64_t count = 0;
        bool today = false;
        bool future = false;  // keeps its place but is not drawn
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    std::int64_t today = 0;
    std::int64_t monday = 0;  // of the current week
    std::vector<Cell> cells;  // column by column, oldest first; cell (c, r) is cells[c * 7 + r]
    std::int64_t weekTotal = 0;  // Monday through today
    // The day with the most sessions over the grid up to today; the latest of equals.
    std::optional<std::int64_t> bestDay;
    std::int64_t bestCount = 0;

    static FocusGrass of(const PetState& state);

    // Day numbers count from Thursday, 1970-01-01.
    static int daysSinceMonday(std::int64_t day);
    // How strongly a cell is tinted: 0 for none, then 0.35, 0.55, 0.8 and 1 from four on.
    static double strength(std::int64_t count);
    // A moment on the pet's day `day`, taken from now (which may already be past midnight while
    // the pet's state still reads the day before); now itself when the calendar cannot say.
    static double dateOf(std::int64_t day, std::int64_t today, double now, const LocalCalendar& calendar);
};

}  // namespace kettlemoor
