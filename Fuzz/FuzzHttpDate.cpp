// Arbitrary bytes as a forecast answer's Expires header.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Metrics/Weather/WeatherCalendar.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)kettlemoor::httpDate(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
