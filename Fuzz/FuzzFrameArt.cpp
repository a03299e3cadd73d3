// Feeds arbitrary bytes to the pixel-art reader: it must either refuse them with an ArtFailure or
// return art that writes back to JSON and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/FrameArt.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const tessel::FrameArt art = tessel::FrameArt::parse(bytes);
        if (tessel::FrameArt::parse(art.json()) != art) std::abort();
        for (const auto& frames : art.nativeFrames(true)) {
            for (const auto& frame : frames) {
                if (frame.size() != 34 * 20 * 4) std::abort();
            }
        }
    } catch (const tessel::ArtFailure&) {
    }
    return 0;
}
