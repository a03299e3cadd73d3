#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/App/Focus/FocusTheme.hpp"

namespace kettlemoor {

// The task a session works on; id is the reminder it came from, absent for any other task.
struct FocusTask {
    std::optional<std::string> id;
    std::string title;
    friend bool operator==(const FocusTask&, const FocusTask&) = default;
};

// One focus session: a stopwatch from start, stopped while paused. Times are seconds since 1970.
struct FocusSession {
    double start = 0;
    std::optional<double> pausedAt;  // when the current pause began
    double pausedTotal = 0;          // the finished pauses

    friend bool operator==(const FocusSession&, const FocusSession&) = default;

    bool paused() const { return pausedAt.has_value(); }
    // The focus time at `now`: the clock stands still during a pause and never goes below 0.
    double elapsed(double now) const;
    // The elapsed time in whole minutes, the fraction dropped.
    long long minutes(double now) const { return static_cast<long long>(elapsed(now) / 60); }
    // Begins a pause at `now` unless one runs.
    void pause(double now);
    // Ends the pause at `now`, adding its length (never negative) to pausedTotal.
    void resume(double now);

    // "MM:SS" under an hour, then "H:MM:SS"; negative seconds count as 0, fractions are dropped.
    static std::string clock(double seconds);
    // The card's mood line for the elapsed seconds, the hour of the day (0 to 23) and the pause.
    static std::string mood(double elapsed, int hour, bool paused, bool polite);
};

}  // namespace kettlemoor
