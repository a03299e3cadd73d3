#pragma once

#include <deque>

namespace kettlemoor {

// The rate limit of say URLs: at most one in any 30 seconds and ten in any hour. Times are
// seconds since 1970.
class URLSayLimiter {
public:
    // True when one more may go through now, which is then counted; a refusal is not.
    bool allow(double now);

private:
    std::deque<double> recent_;  // the ones let through during the last hour, oldest first
};

}  // namespace kettlemoor
