// Arbitrary bytes as "sponsors.json": the top level, each card on its own, and the link rule.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        (void)kettlemoor::SponsorCheck::parse(bytes);
    } catch (const kettlemoor::SponsorCheck::Error&) {
    }
    (void)kettlemoor::SponsorCheck::allowed(bytes, {"tea.example"});
    return 0;
}
