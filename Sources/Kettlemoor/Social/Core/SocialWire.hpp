#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Kettlemoor/Social/Core/SocialCrypto.hpp"

// The frames of a friend link: a 4-byte big-endian body length, then the body.
namespace kettlemoor::SocialWire {

inline constexpr std::size_t headerSize = 4;
inline constexpr std::size_t maxBody = 65'536;

// The frame of a body; none for a body over maxBody, which the peer would close the link on.
std::optional<Bytes> frame(std::span<const std::uint8_t> body);
std::optional<Bytes> frame(std::string_view body);

// The body length a header announces; none unless the header is exactly 4 bytes and the length
// at most maxBody.
std::optional<std::size_t> length(std::span<const std::uint8_t> header);

}  // namespace kettlemoor::SocialWire
