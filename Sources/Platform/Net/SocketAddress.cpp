/*
 * Turns endpoints into socket addresses and back, with sockaddr_storage holding either IP family.
 * Parsing is left to getaddrinfo in numeric mode, so no name lookup takes place. The interface
 * index of a link-local address travels as sin6_scope_id one way and as a "%" suffix the other.
 */
#include "Platform/Net/SocketAddress.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>

namespace platform {

std::optional<SocketAddress> SocketAddress::of(const NetEndpoint& endpoint) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint.port);
    // An empty host is refused before the call; on failure there is no result list to free.
    if (endpoint.host.empty() || getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found) != 0) return std::nullopt;
    SocketAddress address;
    std::memcpy(&address.storage, found->ai_addr, found->ai_addrlen);
    address.length = found->ai_addrlen;
    freeaddrinfo(found);

    if (address.family() == AF_INET6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address.storage);
        // A zone already parsed from the host wins over the service's interface.
        if (IN6_IS_ADDR_LINKLOCAL(&v6.sin6_addr) && v6.sin6_scope_id == 0 && endpoint.service)
            v6.sin6_scope_id = static_cast<std::uint32_t>(endpoint.service->interfaceIndex);
    }
    return address;
}

// A family other than the two IP ones yields a default endpoint.
NetEndpoint SocketAddress::endpoint() const {
    char text[INET6_ADDRSTRLEN] = {};
    NetEndpoint result;
    if (family() == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(storage);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        result.host = text;
        result.port = ntohs(v4.sin_port);
    } else if (family() == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(storage);
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            // The last four of the 16 bytes hold the IPv4 address, already in network order.
            inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
            result.host = text;
        } else {
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            result.host = text;
            if (IN6_IS_ADDR_LINKLOCAL(&v6.sin6_addr) && v6.sin6_scope_id != 0)
                result.host += "%" + std::to_string(v6.sin6_scope_id);
        }
        result.port = ntohs(v6.sin6_port);
    }
    return result;
}

}  // namespace platform
