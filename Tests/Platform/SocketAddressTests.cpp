/*
 * Checks the conversion between endpoints, which hold a host as text, and the binary socket
 * addresses the system calls use. The first test goes from text to address and looks at family,
 * zone and port; the second fills an address by hand, reads it as an endpoint and converts that
 * back.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "Platform/Net/SocketAddress.hpp"

using platform::NetEndpoint;
using platform::NetService;
using platform::SocketAddress;

TEST(SocketAddress, NumericHostsOnlyAndLinkLocalZonesFromTheServiceWhenMissing) {
    const NetService onInterface2{"a1b2c3d4", "_bramblewick._tcp", "local", 2};
    struct Case {
        NetEndpoint endpoint;
        bool valid;
        int family;
        std::uint32_t scope;
    };
    // A zone written in the host wins over the service's interface: fe80::1%3 keeps 3, while plain
    // fe80::1 takes 2. The global 2001:db8::1 gets no zone even with a service given. Names and
    // bracketed hosts yield no address.
    const Case cases[] = {
        {{"192.168.1.10", 5000, std::nullopt}, true, AF_INET, 0},
        {{"::1", 5000, std::nullopt}, true, AF_INET6, 0},
        {{"fe80::1", 5000, onInterface2}, true, AF_INET6, 2},
        {{"fe80::1%3", 5000, onInterface2}, true, AF_INET6, 3},
        {{"2001:db8::1", 5000, onInterface2}, true, AF_INET6, 0},
        {{"localhost", 5000, std::nullopt}, false, 0, 0},
        {{"", 5000, onInterface2}, false, 0, 0},
        {{"[::1]", 5000, std::nullopt}, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto address = SocketAddress::of(c.endpoint);
        ASSERT_EQ(address.has_value(), c.valid) << c.endpoint.host;
        if (!address) continue;
        EXPECT_EQ(address->family(), c.family) << c.endpoint.host;
        // The cast is valid only for an IPv6 address, as sockaddr_in has no scope field.
        if (c.family == AF_INET6) {
            EXPECT_EQ(reinterpret_cast<const sockaddr_in6*>(address->get())->sin6_scope_id, c.scope) << c.endpoint.host;
        }
        EXPECT_EQ(address->endpoint().port, 5000) << c.endpoint.host;
    }
}

TEST(SocketAddress, PeersReadAsPlainAddressesWithTheirZone) {
    struct Case {
        const char* text;
        std::uint32_t scope;
        const char* host;
    };
    const Case cases[] = {
        {"::ffff:192.168.1.20", 0, "192.168.1.20"},
        {"fe80::1", 4, "fe80::1%4"},
        {"2001:db8::2", 0, "2001:db8::2"},
    };
    for (const auto& c : cases) {
        SocketAddress address;
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address.storage);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(6000);
        v6.sin6_scope_id = c.scope;
        ASSERT_EQ(inet_pton(AF_INET6, c.text, &v6.sin6_addr), 1) << c.text;
        // The storage is larger than any one address kind, so the length says how much of it is in
        // use.
        address.length = sizeof v6;
        EXPECT_EQ(address.endpoint(), (NetEndpoint{c.host, 6000, std::nullopt})) << c.text;
        // A mapped peer comes back as plain IPv4, so endpoints are compared here, not raw bytes.
        const auto back = SocketAddress::of(address.endpoint());
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->endpoint(), address.endpoint()) << c.text << " reads back as the same endpoint";
    }
}
