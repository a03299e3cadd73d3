/*
 * Walks the netlink messages packed into one datagram and tells whether at least one of them is
 * hopeful news. Each check gets a single message, header included, and reads its payload behind
 * the header; a payload too short counts as no news.
 */
#include "Platform/Net/NetworkNews.hpp"

#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <cstring>

namespace platform {
namespace {

// The kernel's structures lie at aligned offsets of the datagram, which itself need not be
// aligned in memory: each is copied out.
template <class T>
bool readAt(std::span<const std::byte> bytes, std::size_t at, T& out) {
    // The first test keeps the subtraction from wrapping below zero when at lies past the end.
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) return false;
    std::memcpy(&out, bytes.data() + at, sizeof(T));
    return true;
}

bool linkRunning(std::span<const std::byte> message) {
    ifinfomsg link{};
    if (!readAt(message, NLMSG_HDRLEN, link)) return false;
    const unsigned flags = link.ifi_flags;
    return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

bool addressReady(std::span<const std::byte> message) {
    ifaddrmsg address{};
    return readAt(message, NLMSG_HDRLEN, address) && address.ifa_scope != RT_SCOPE_HOST &&
           !(address.ifa_flags & (IFA_F_TENTATIVE | IFA_F_DADFAILED));
}

bool unicastRoute(std::span<const std::byte> message) {
    rtmsg route{};
    return readAt(message, NLMSG_HDRLEN, route) && route.rtm_type == RTN_UNICAST;
}

}  // namespace

bool networkMayBeBack(std::span<const std::byte> datagram) {
    bool back = false;
    for (std::size_t at = 0;;) {
        nlmsghdr header{};
        // A length below the header's own size must end the loop: with zero, at would never
        // advance.
        if (!readAt(datagram, at, header) || header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > datagram.size() - at)
            break;
        const auto message = datagram.subspan(at, header.nlmsg_len);
        if (header.nlmsg_type == RTM_NEWLINK) back = linkRunning(message) || back;
        if (header.nlmsg_type == RTM_NEWADDR) back = addressReady(message) || back;
        if (header.nlmsg_type == RTM_NEWROUTE) back = unicastRoute(message) || back;
        // Messages start on 4-byte boundaries: a length of 29 advances by 32. Past the last
        // message readAt() fails and ends the loop.
        at += NLMSG_ALIGN(header.nlmsg_len);
    }
    return back;
}

}  // namespace platform
