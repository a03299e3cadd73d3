#pragma once

#include <string>

namespace kettlemoor {

// The texts of the dashboard's speed row, also printed by the speed-test command.
struct SpeedRow {
    // "8.4" below 10 Mbps, "313" from 10 up.
    static std::string number(double mbps);
    // "방금" within a minute, otherwise how long ago in the user's language ("5분 전").
    static std::string age(double date, double now);
};

}  // namespace kettlemoor
