#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/Models/BatteryStats.hpp"
#include "Kettlemoor/Models/PetSignals.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Tells the pet once a minute how the machine and its user are doing: the battery, the
// processor load and the seconds since the last input, as one sample signal. Main thread only.
class PetSampler {
public:
    struct Readings {
        std::function<std::optional<BatteryStats>()> battery;
        std::function<double()> load;  // 0 to 1, since the previous reading
        std::function<double()> idle;  // seconds
    };

    static inline double interval = 60;  // seconds; a test run may shorten it

    PetSampler(PetSignals& signals, platform::MainQueue& queue, Readings readings);
    PetSampler(const PetSampler&) = delete;
    PetSampler& operator=(const PetSampler&) = delete;

    // The first sample a minute from now, then one every minute; a second start changes nothing.
    void start();

private:
    void sample();

    PetSignals& signals_;
    platform::MainQueue& queue_;
    Readings readings_;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
