#include "Desktop/Sound/MediaDecoder.hpp"

#include "Desktop/LateModules.hpp"
#include "Media/MediaModule.hpp"

namespace desktop {

// FFmpeg and the codecs it links take more memory than the rest of the program; they are loaded
// with the module at the first sound that libsndfile cannot read.
std::optional<PCM> decodeMedia(std::span<const std::uint8_t> bytes) {
    auto* decode = LateModules::media().entry<decltype(kettlemoor_media_decode)>("decode");
    if (!decode) return std::nullopt;
    PCM pcm;
    if (!decode(bytes.data(), bytes.size(), &pcm)) return std::nullopt;
    return pcm;
}

}  // namespace desktop
