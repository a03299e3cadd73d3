/*
 * Reads the uptime file under the given root first, and falls back to the running kernel's boot
 * clock, which ignores that root, when the text is missing, malformed or negative.
 */
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"

#include <ctime>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {

double Sysctl::uptime(const std::string& root) {
    if (const auto line = systemfiles::readLine(systemfiles::join(root, "proc/uptime"))) {
        if (const auto seconds = systemfiles::parseLeadingDouble(*line); seconds && *seconds >= 0) return *seconds;
    }
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace kettlemoor
