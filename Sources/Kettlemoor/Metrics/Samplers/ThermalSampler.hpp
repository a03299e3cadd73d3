#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Models/ThermalState.hpp"

namespace kettlemoor {

// The thermal state from the kernel's thermal zones (/sys/class/thermal): each zone's
// temperature against its own trip points. A zone at its passive trip is being throttled
// (serious); at a hot or critical trip it is about to shut down (critical); within 10 °C below
// its lowest trip it is warm (fair). Zones without such trip points cannot be judged; with none
// left the state is unknown. The zones and trips are found once; each sample reads only the
// temperatures.
class ThermalSampler {
public:
    explicit ThermalSampler(std::string root = "/");

    ThermalState sample() const;

private:
    struct Zone {
        std::string temperaturePath;
        std::optional<long> passive;   // millidegrees Celsius
        std::optional<long> shutdown;  // the lowest hot or critical trip
        long lowestTrip = 0;
    };
    std::vector<Zone> zones_;
};

}  // namespace kettlemoor
