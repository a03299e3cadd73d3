// The guard's records read back from disk and the settings: Drift.json, "drift.hours" and
// "drift.lists". A damaged document must throw a JSON error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JSONRoundTrip.hpp"
#include "Kettlemoor/Drift/DriftLog.hpp"
#include "Kettlemoor/Drift/DriftTypes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = fuzzjson::parsed(text);
    if (!json) return 0;
    fuzzjson::expectRoundTrip<kettlemoor::DriftLog>(*json);
    try {
        (void)json->get<kettlemoor::DriftHours>();
    } catch (const nlohmann::json::exception&) {
    }
    try {
        (void)json->get<kettlemoor::DriftLists>();
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
