#pragma once

#include <unicode/timezone.h>

#include <ctime>

#include "Support/ScopedVariable.hpp"

namespace testsupport {

// Runs one scope in the given time zone, then puts the old zone back, so later tests see the zone
// the run started in. Both clocks follow it: the C library rereads TZ, and ICU, which keeps the
// zone of its first use for the whole process, is given the host's zone again.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) : tz_("TZ", zone) { followHostZone(); }

private:
    static void followHostZone() {
        ::tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    }
    struct Reread {
        ~Reread() { followHostZone(); }
    };
    Reread reread_;  // members end in reverse order: this one once TZ is back
    ScopedVariable tz_;
};

}  // namespace testsupport
