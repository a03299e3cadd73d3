#include "Kettlemoor/Assistant/Integrations/URLSayLimiter.hpp"

#include <algorithm>

namespace kettlemoor {

bool URLSayLimiter::allow(double now) {
    constexpr double hour = 3600, spacing = 30;
    constexpr std::size_t perHour = 10;
    // A clock set back makes later entries meaningless: they are dropped with the old ones.
    std::erase_if(recent_, [now](double date) { return !(now - date < hour) || date > now; });
    if (!recent_.empty() && now - recent_.back() < spacing) return false;
    if (recent_.size() >= perHour) return false;
    recent_.push_back(now);
    return true;
}

}  // namespace kettlemoor
