// Arbitrary bytes as "update.json" (the rules behind the signature check) and as its ".sig" file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Updates/Release/ReleaseManifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        (void)kettlemoor::UpdateCheck::decode(bytes);
    } catch (const kettlemoor::UpdateError&) {
    }
    (void)kettlemoor::UpdateCheck::signatureValid("{}", bytes, kettlemoor::UpdateCheck::publicKey);
    return 0;
}
