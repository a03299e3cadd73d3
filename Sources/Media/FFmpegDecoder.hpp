#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "Desktop/Sound/AudioPlayer.hpp"

namespace media {

// The first sound stream of a media container FFmpeg reads (MPEG-4 audio such as .m4a with AAC or
// ALAC, and the rest of its formats), as float samples at the stream's own rate. None when there is
// no sound in it that can be decoded, or when it holds more than an hour of it.
std::optional<desktop::PCM> decodeWithFFmpeg(std::span<const std::uint8_t> bytes);

}  // namespace media
