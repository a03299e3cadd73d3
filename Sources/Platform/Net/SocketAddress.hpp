#pragma once

#include <sys/socket.h>

#include <optional>

#include "Platform/Net/PskNet.hpp"

namespace platform {

// A socket address in the form the system calls take.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    int family() const { return storage.ss_family; }

    // The address an endpoint names: its host must be a numeric IPv4 or IPv6 address. A link-local
    // IPv6 address without a zone takes the service's interface index. None for anything else.
    static std::optional<SocketAddress> of(const NetEndpoint& endpoint);
    // The endpoint of an address the system gave: IPv4-mapped IPv6 addresses read as IPv4, and a
    // link-local IPv6 address carries its zone as "%<interface index>".
    NetEndpoint endpoint() const;
};

}  // namespace platform
