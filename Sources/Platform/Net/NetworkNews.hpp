#pragma once

#include <cstddef>
#include <span>

namespace platform {

// Reads one datagram of the kernel's link, address and route news (route netlink) for a sign that
// a way onto a network may be back: a link other than loopback up and running, an address ready
// for use (no longer checked for a duplicate, and not the machine's own), a unicast route added.
// A message cut short ends the reading.
bool networkMayBeBack(std::span<const std::byte> datagram);

}  // namespace platform
