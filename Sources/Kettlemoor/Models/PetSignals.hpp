#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "Kettlemoor/Models/BatteryStats.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Something the user did elsewhere that the pet reacts to.
struct PetSignal {
    // A periodic reading of the machine: load 0 to 1, idle in seconds since the last input.
    struct Sample {
        std::optional<BatteryStats> battery;
        double load = 0;
        double idle = 0;
        friend bool operator==(const Sample&, const Sample&) = default;
    };
    // A cleaning run finished, having freed this many bytes.
    struct Cleaned {
        std::uint64_t bytes = 0;
        friend bool operator==(const Cleaned&, const Cleaned&) = default;
    };
    // A network speed test finished with a reading.
    struct SpeedTest {
        friend bool operator==(const SpeedTest&, const SpeedTest&) = default;
    };

    std::variant<Sample, Cleaned, SpeedTest> value;

    static PetSignal sample(std::optional<BatteryStats> battery, double load, double idle) {
        return {Sample{std::move(battery), load, idle}};
    }
    static PetSignal cleaned(std::uint64_t bytes) { return {Cleaned{bytes}}; }
    static PetSignal speedTest() { return {SpeedTest{}}; }

    friend bool operator==(const PetSignal&, const PetSignal&) = default;
};

// The channel through which features report to the pet. It keeps nothing: a subscriber hears only
// what is sent after it connected, synchronously on the sending thread (senders use the main thread).
class PetSignals {
public:
    static PetSignals& shared();

    platform::Signal<const PetSignal&> events;
};

}  // namespace kettlemoor
