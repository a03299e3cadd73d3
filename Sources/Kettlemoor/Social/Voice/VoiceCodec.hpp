#pragma once

#include <span>
#include <string>
#include <vector>

namespace kettlemoor {

// The walkie-talkie's sound on the friend link: 16,000 samples a second, one channel, signed
// 16-bit samples stored low byte first, sent in chunks of 640 bytes (20 ms).
struct VoiceCodec {
    static constexpr int sampleRate = 16000;
    static constexpr std::size_t chunkBytes = 640;
    static constexpr double chunkSeconds = 0.02;

    // Samples from -1 to 1 as bytes: 1 or more, and NaN, give 32,767; below -1 counts as -1; the
    // product with 32,767 is cut toward zero.
    static std::string encode(std::span<const float> samples);
    // Pairs of bytes as samples divided by 32,767 (so -32,768 is a little below -1); a trailing
    // odd byte is ignored.
    static std::vector<float> decode(std::string_view bytes);
};

}  // namespace kettlemoor
