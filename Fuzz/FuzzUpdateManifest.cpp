// Arbitrary bytes as the update site's "version.json" and "version.json.sig": the manifest
// reader alone, and the signature check in front of it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateManifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)kettlemoor::UpdateManifest::parse(bytes);
    // The first line stands for the signature file, the rest for the manifest.
    const auto split = bytes.find('\n');
    const auto signature = bytes.substr(0, split);
    const auto manifest = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    (void)kettlemoor::UpdateManifest::verified(manifest, signature, "Jp2AbqhgbOYzVHpQw4ftHbkrxBhScYMLNBD2FyLQUIo=");
    return 0;
}
