#pragma once

#include <cstddef>
#include <cstdint>

#include "Desktop/Sound/AudioPlayer.hpp"

// The media module's entry points, looked up by these names when the program loads it.
extern "C" {
const char* kettlemoor_media_version();
// The sound of the container's bytes into out; false when there is none to decode.
bool kettlemoor_media_decode(const std::uint8_t* bytes, std::size_t size, desktop::PCM* out);
}
