// Arbitrary bytes as "season.json": the format rules behind the signature check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Updates/Seasons/SeasonCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kettlemoor::SeasonCheck::KnownIDs known{"s-bell", "bubble-snow", "t-snowball", "chair-sofa"};
    try {
        (void)kettlemoor::SeasonCheck::parse(std::string_view(reinterpret_cast<const char*>(data), size), known);
    } catch (const kettlemoor::SeasonCheck::Error&) {
    }
    return 0;
}
