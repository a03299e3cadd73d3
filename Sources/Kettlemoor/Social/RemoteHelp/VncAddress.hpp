#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// Where remote help looks and what it opens.
struct VncAddress {
    // The vnc address of a friend's host (a numeric IPv4 or IPv6 address, a link-local one with its
    // zone after "%"): "vnc://" and the dotted address (also for an IPv4-mapped IPv6 address), or
    // "vnc://[" and the IPv6 text "]" with "%25" and the interface's name for a link-local address.
    // None for a host name or anything else. No port is added.
    static std::optional<std::string> url(std::string_view host);
    // The port a VNC server of the X display listens on: 5900 plus the display's number (":1" is
    // 5901); 5900 when the display names a host or cannot be read.
    static int displayPort(std::string_view display);
};

}  // namespace kettlemoor
