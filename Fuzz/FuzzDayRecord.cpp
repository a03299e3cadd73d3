// The day record read back from Day.json, and the own AI's answer to a batch: damaged input
// must throw a JSON error (the file) or give unlabelled entries (the answer), nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JSONRoundTrip.hpp"
#include "Kettlemoor/Drift/Day/DayAI.hpp"
#include "Kettlemoor/Drift/Day/DayLog.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (kettlemoor::DayAI::parse(text, 8).size() != 8) __builtin_trap();
    if (const auto json = fuzzjson::parsed(text)) fuzzjson::expectRoundTrip<kettlemoor::DayLog>(*json);
    return 0;
}
