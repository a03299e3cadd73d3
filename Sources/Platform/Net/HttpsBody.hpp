#pragma once

#include <cstddef>
#include <string>

namespace platform {

// An answer's body as a transfer writes it, up to a limit: a longer body ends the transfer and
// marks the sink overflowed.
struct HttpsBody {
    std::string body;
    std::size_t maxBytes;
    bool overflowed = false;

    // The transfer's write callback; `user` is the sink.
    static std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
        auto* sink = static_cast<HttpsBody*>(user);
        const std::size_t bytes = size * count;
        if (sink->body.size() + bytes > sink->maxBytes) {
            sink->overflowed = true;
            return 0;  // ends the transfer
        }
        sink->body.append(data, bytes);
        return bytes;
    }
};

}  // namespace platform
