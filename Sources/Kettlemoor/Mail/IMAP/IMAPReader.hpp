#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Mail/IMAP/IMAPResponse.hpp"

namespace kettlemoor {

// Cuts received bytes into responses: lines ended by CR LF, a line ending in a byte count in
// braces being followed by a literal of that many raw bytes, after which the response goes on.
struct IMAPReader {
    static constexpr std::size_t literalLimit = 4'194'304;

    std::string buf;  // received and not yet consumed; the owner appends to it

    // Takes the first complete response out of buf, or leaves buf as it is and gives none.
    // A line announcing a literal larger than literalLimit (or with more than nine digits) fails
    // with server "response too large": its bytes are never read as lines.
    std::optional<IMAPResponse> next();

    // The size of the literal a line announces ("{5}" or "{5+}" at its end), or none.
    static std::optional<std::size_t> literalLength(std::string_view line);
};

}  // namespace kettlemoor
