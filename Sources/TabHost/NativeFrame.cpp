// TabHost holds kettlemoor-tab-host: the browsers' framing, the caller check and the relay.
#include "TabHost/NativeFrame.hpp"

#include <cstring>

namespace tabhost {

std::optional<std::string> NativeFrame::encode(std::string_view message) {
    if (message.size() > toBrowserLimit) return std::nullopt;
    // The limit check above makes this narrowing lossless. A 5-byte message gives a 9-byte frame.
    const auto length = static_cast<std::uint32_t>(message.size());
    std::string frame(sizeof length, '\0');
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(message);
    return frame;
}

NativeFrameReader::Step NativeFrameReader::next(std::string& message) {
    std::uint32_t length = 0;
    if (buffer_.size() < sizeof length) return Step::more;
    std::memcpy(&length, buffer_.data(), sizeof length);
    // The bytes stay in the buffer, so a damaged stream is reported again on later calls.
    if (length > NativeFrame::fromBrowserLimit) return Step::damaged;
    // Cannot wrap below zero, since the prefix is known to be there. A length of 0 yields an empty
    // message.
    if (buffer_.size() - sizeof length < length) return Step::more;
    message.assign(buffer_, sizeof length, length);
    buffer_.erase(0, sizeof length + length);
    return Step::message;
}

}  // namespace tabhost
