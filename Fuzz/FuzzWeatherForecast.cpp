// Arbitrary bytes as the forecast service's answer, read for a city at a fixed moment.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Metrics/Weather/WeatherNow.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kettlemoor::WeatherCity seoul{"서울", 37.5665, 126.978, "Asia/Seoul"};
    if (const auto now = kettlemoor::WeatherNow::parse(bytes, seoul, 1'766'000'000)) {
        (void)now->answer(false, 0);
        (void)now->answer(true, 1);
    }
    return 0;
}
