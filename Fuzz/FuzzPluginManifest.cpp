// Arbitrary bytes as "plugins.json": the format rules behind the signature check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)kettlemoor::PluginCheck::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kettlemoor::PluginCheck::Failure&) {
    }
    return 0;
}
