#pragma once

#include <ctime>

#include "Support/ScopedVariable.hpp"

namespace testsupport {

// Runs one scope in the given time zone (TZ), then puts the old zone back and has the C library
// read it again, so later tests see the zone the run started in.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) : tz_("TZ", zone) { ::tzset(); }

private:
    struct Reread {
        ~Reread() { ::tzset(); }
    };
    Reread reread_;  // members end in reverse order: this one once TZ is back
    ScopedVariable tz_;
};

}  // namespace testsupport
