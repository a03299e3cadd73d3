#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Mail/IMAP/IMAPResponse.hpp"

namespace kettlemoor {

// Cuts received bytes into responses: lines ended by CR LF, a line ending in a byte count in
// braces being followed by a literal of that many raw bytes, after which the response goes on.
// Every received byte is looked at once, however the bytes are cut into chunks.
class IMAPReader {
public:
    static constexpr std::size_t literalLimit = 4'194'304;

    void append(std::string_view bytes) { buf_.append(bytes); }
    // The bytes received and not yet taken as part of a response.
    std::string_view pending() const { return std::string_view(buf_).substr(taken_); }

    // Takes the first complete response out of the pending bytes, or gives none and keeps them.
    // A line announcing a literal larger than literalLimit (or with more than nine digits) fails
    // with server "response too large": its bytes are never read as lines.
    std::optional<IMAPResponse> next();

    // The size of the literal a line announces ("{5}" or "{5+}" at its end), or none.
    static std::optional<std::size_t> literalLength(std::string_view line);

private:
    void drop();

    std::string buf_;
    std::size_t taken_ = 0;  // bytes at the front of buf_ already given out in responses
    // The response coming in: its lines and literals so far, the offset in buf_ where its
    // current line starts, how far that line was already searched for its end, and the length
    // of the literal its last line announced while its bytes have yet to come.
    IMAPResponse partial_;
    std::size_t line_ = 0;
    std::size_t searched_ = 0;
    std::optional<std::size_t> literal_;
};

}  // namespace kettlemoor
