#pragma once

#include <string>
#include <string_view>

namespace kettlemoor {

// A byte stream to a mail server. The operations block the calling thread (run a conversation on
// a worker, never on the main thread) and fail with IMAPError; one operation at a time, except
// close(), which any thread may call to cut a pending one short.
class IMAPTransport {
public:
    virtual ~IMAPTransport() = default;

    // Writes all the bytes.
    virtual void send(std::string_view bytes) = 0;
    // The next chunk that arrived, 1 to 65,536 bytes; empty when the peer closed the stream.
    virtual std::string receive() = 0;
    // Cancels the connection; pending and later operations fail.
    virtual void close() = 0;
};

}  // namespace kettlemoor
