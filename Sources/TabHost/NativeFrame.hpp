#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabhost {

// The browsers' native-messaging framing: a 32-bit length in the machine's byte order, then that
// many bytes of UTF-8 JSON. A browser accepts at most 1 MB from its host and sends at most 64 MiB.
struct NativeFrame {
    static constexpr std::size_t toBrowserLimit = 1024 * 1024;
    static constexpr std::size_t fromBrowserLimit = 64 * 1024 * 1024;

    // The frame for a message to the browser; none when the message is over the browser's limit.
    static std::optional<std::string> encode(std::string_view message);
};

// Cuts the browser's byte stream into messages.
class NativeFrameReader {
public:
    enum class Step { more, message, damaged };

    void feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole message when there is one; damaged when a length is over the limit.
    Step next(std::string& message);
    // Bytes of an unfinished frame are left: the stream ended inside a frame.
    bool midFrame() const { return !buffer_.empty(); }

private:
    std::string buffer_;
};

}  // namespace tabhost
