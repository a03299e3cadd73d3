#pragma once

#include <vector>

#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"
#include "Platform/Clock.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The row under the dashboard's network rates: the last Internet speed reading, its age and a
// button that measures again. It keeps no state and no timer of its own: it is rebuilt whenever
// the speed test publishes, and the age is worked out each time it is drawn.
class SpeedRowView {
public:
    SpeedRowView(SpeedTest& speed, const platform::Clock& clock) : speed_(speed), clock_(clock) {}

    // One view, or with a reading two, which the dashboard stacks vertically.
    std::vector<viewkit::View> body() const;

private:
    viewkit::View measureButton(const std::string& title, const char* symbol) const;
    SpeedTest& speed_;
    const platform::Clock& clock_;
};

}  // namespace kettlemoor
