// Social/Voice holds the walkie-talkie: the chunk format, the talk and the player.
#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"

#include <cmath>
#include <cstdint>

namespace kettlemoor {

std::string VoiceCodec::encode(std::span<const float> samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (float x : samples) {
        std::int16_t value = 32767;
        // Clamping comes before the cast, so the product always fits 16 bits. For 0.5 the product
        // 16383.5 becomes 16383, stored as the bytes ff 3f.
        if (x < 1 && !std::isnan(x)) value = std::int16_t(std::trunc(double(std::max(x, -1.0f)) * 32767));
        const auto bits = std::uint16_t(value);
        bytes.push_back(char(bits & 0xff));
        bytes.push_back(char(bits >> 8));
    }
    return bytes;
}

std::vector<float> VoiceCodec::decode(std::string_view bytes) {
    std::vector<float> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended, which would
        // overwrite the other half of the sample.
        const auto bits = std::uint16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8);
        samples[i] = float(std::int16_t(bits)) / 32767.0f;
    }
    return samples;
}

}  // namespace kettlemoor
