#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Kettlemoor/App/Hanging/HangFigure.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"

namespace kettlemoor {

// The base wind strength of a level, points per second squared, always towards positive x.
double windPush(WindLevel level);

// The wind on the hanging friends: a base strength with gusts, eased towards its target.
struct Breeze {
    double push = 0;    // base strength of the level
    double now = 0;     // strength in force
    double target = 0;  // push, or the gust's strength during a gust
    double gustEnd = 0;
    std::optional<double> nextGust;  // none until the first step with wind

    // Advances to uptime t after dt seconds; roll gives uniform numbers in [0, 1). True while
    // any wind blows. No push stops the wind at once and keeps the gust schedule.
    bool step(double t, double dt, const std::function<double()>& roll);
};

// What one animation step did.
struct HangStep {
    bool moving = false;     // something still swings or is held
    std::vector<int> chimes;  // notes of the hard bumps that should ring
};

// One animation step of all friends, in order: the breeze, every rope under its share of the
// wind, the frames (advanced every 0.12 s while held or faster than 40 points per second, else
// back to the first) and, unless still, the bumps between neighbours on the same screen. The
// chimes are listed only when ringing is on.
HangStep stepFriends(std::vector<HangFigure*>& friends, Breeze& breeze, double t, double dt, bool still,
                     bool ringing, const std::function<double()>& roll);

// Pushes overlapping friends of the same screen apart; an approaching pair exchanges the normal
// parts of their velocities. Returns whether a moving pair collided and notes the hard hits
// (approach above 600 points per second) when ringing.
bool bumpNeighbours(std::vector<HangFigure*>& friends, bool ringing, std::vector<int>& chimes);

}  // namespace kettlemoor
