#pragma once

#include <string>

namespace kettlemoor {

struct Sysctl {
    // Seconds since boot, time asleep included: the first field of /proc/uptime, or the boot-time
    // clock when that file cannot be read.
    static double uptime(const std::string& root = "/");
};

}  // namespace kettlemoor
