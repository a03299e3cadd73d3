/*
 * Builds and reads the length prefix that separates message bodies on a byte stream, with frame
 * writing the four bytes that length decodes, both under the same size limit.
 */
#include "Kettlemoor/Social/Core/SocialWire.hpp"

namespace kettlemoor::SocialWire {

std::optional<Bytes> frame(std::span<const std::uint8_t> body) {
    // Tested before the cast, so narrowing to 32 bits cannot lose part of the size.
    if (body.size() > maxBody) return std::nullopt;
    const auto size = static_cast<std::uint32_t>(body.size());
    // A body of 300 bytes gets the header 0, 0, 1, 44; an empty body gives a frame of just four
    // zero bytes.
    Bytes out{static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
              static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::optional<Bytes> frame(std::string_view body) {
    return frame(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

std::optional<std::size_t> length(std::span<const std::uint8_t> header) {
    if (header.size() != headerSize) return std::nullopt;
    // Widening comes before the shift, since a byte promoted to int would reach the sign bit at
    // 24.
    const std::size_t value = std::size_t{header[0]} << 24 | std::size_t{header[1]} << 16 |
                              std::size_t{header[2]} << 8 | std::size_t{header[3]};
    if (value > maxBody) return std::nullopt;
    return value;
}

}  // namespace kettlemoor::SocialWire
