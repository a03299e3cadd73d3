/*
 * Formats a moment as local date text, checking the range before the number becomes a time_t.
 */
#include "Kettlemoor/Models/WorkHours.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace kettlemoor::WorkHours {

std::string day(double now) {
    std::tm local{};
    const bool representable = std::isfinite(now) && now > double(std::numeric_limits<std::time_t>::min()) &&
                               now < double(std::numeric_limits<std::time_t>::max());
    // floor keeps moments before 1970 on the right second: -0.5 becomes -1, where a plain cast
    // would give 0.
    const std::time_t seconds = representable ? std::time_t(std::floor(now)) : 0;
    if (!representable || ::localtime_r(&seconds, &local) == nullptr) return "0000-00-00";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

}  // namespace kettlemoor::WorkHours
