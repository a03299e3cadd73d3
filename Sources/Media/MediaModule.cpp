// The entry points of kettlemoor-media.so, the module that holds FFmpeg (see Desktop/MediaDecoder).
#include "Media/MediaModule.hpp"

#include "Media/FFmpegDecoder.hpp"

const char* kettlemoor_media_version() { return BW_MODULE_VERSION; }

bool kettlemoor_media_decode(const std::uint8_t* bytes, std::size_t size, desktop::PCM* out) {
    auto pcm = media::decodeWithFFmpeg({bytes, size});
    if (!pcm) return false;
    *out = std::move(*pcm);
    return true;
}
