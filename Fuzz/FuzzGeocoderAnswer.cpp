// Arbitrary bytes as the geocoding service's answer to a city search.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Metrics/Weather/CitySearch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)kettlemoor::readGeocoderAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
