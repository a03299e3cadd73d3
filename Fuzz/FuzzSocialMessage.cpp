// Every frame body of a friend or pairing link comes from another machine. Reading must never fail
// unsafely, and whatever reads must be written again and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Social/Core/PairStep.hpp"
#include "Kettlemoor/Social/Core/SocialMessage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kettlemoor;
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    const auto decoded = SocialMessage::decode(body);
    if (decoded) {
        if (!decoded.error.empty()) std::abort();
        const auto json = decoded.message->encode();
        if (!json) std::abort();
        const auto again = SocialMessage::decode(*json);
        if (!again || !(*again.message == *decoded.message)) std::abort();
    } else if (decoded.error.empty()) {
        std::abort();
    }

    if (const auto step = PairStep::decode(body)) {
        const auto json = step->encode();
        if (!json) std::abort();
        const auto again = PairStep::decode(*json);
        if (!again || !(*again == *step)) std::abort();
    }
    return 0;
}
