#pragma once

#include <limits>
#include <string>
#include <vector>

namespace kettlemoor {

// When clicks on the weather orb earn a line: the third click since the last line, and no sooner
// than 20 s after it. Lives in memory only, so the third click after launch may speak already.
class WeatherQuipCycle {
public:
    static constexpr int clicksPerLine = 3;
    static constexpr double secondsBetweenLines = 20;

    // Counts one click at `now` (seconds); true when a line is due, which starts a new cycle
    // whether or not the line is then shown. With chatter off the clicks only add up.
    bool click(double now, bool chatter);

    int clickCount() const { return clickCount_; }

private:
    int clickCount_ = 0;
    double lastLine_ = -std::numeric_limits<double>::infinity();
};

// The lines the character may say at night (thunder keeps its own).
std::vector<std::string> weatherNightLines();

}  // namespace kettlemoor
