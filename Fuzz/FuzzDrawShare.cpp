// A friend's draw share arrives as JSON from the network. Decoding and the check must never fail
// unsafely, and a share that passes the check must travel unchanged within its size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Services/Draws/DrawShare.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kettlemoor::DrawShare;
    const auto share = DrawShare::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!share) return 0;
    const auto checked = DrawShare::received(*share);
    if (!checked) return 0;
    if (!(*checked == *share)) std::abort();
    const auto json = checked->encoded();
    if (!json || json->size() > DrawShare::maxEncodedBytes) std::abort();
    const auto again = DrawShare::decode(*json);
    if (!again || !(*again == *checked)) std::abort();
    return 0;
}
