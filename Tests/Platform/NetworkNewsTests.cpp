/*
 * Checks which rtnetlink messages make networkMayBeBack report that the network may have returned.
 * The helpers build datagrams in the kernel's binary layout: a body for a link, address or route
 * is filled in and framed with a header, and the results can be joined into one datagram or given
 * a false length. A single table then pairs each datagram with the expected answer, malformed ones
 * included.
 */
#include <gtest/gtest.h>

#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Net/NetworkNews.hpp"

// Named, not anonymous: the unity build joins this file with others that have helpers of these names.
namespace kernel_news {

using Datagram = std::vector<std::byte>;

template <class T>
void append(Datagram& out, const T& value) {
    // Copies the value's memory as it is, so T must be a plain structure without pointers or owned
    // data.
    const auto* bytes = reinterpret_cast<const std::byte*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// One message as the kernel frames it: its header, then the structure of its type, padded.
template <class T>
Datagram message(std::uint16_t type, const T& body) {
    nlmsghdr header{};
    // The length covers header and body but not the padding added below, which lets the next
    // message of a joined datagram start on an aligned offset.
    header.nlmsg_len = NLMSG_LENGTH(sizeof(T));
    header.nlmsg_type = type;
    Datagram out;
    append(out, header);
    append(out, body);
    out.resize(NLMSG_ALIGN(out.size()));
    return out;
}

Datagram link(std::uint16_t type, unsigned flags) {
    ifinfomsg body{};
    body.ifi_index = 2;
    body.ifi_flags = flags;
    return message(type, body);
}

Datagram address(std::uint16_t type, unsigned char flags, unsigned char scope = RT_SCOPE_UNIVERSE) {
    ifaddrmsg body{};
    body.ifa_family = AF_INET6;
    body.ifa_prefixlen = 64;
    body.ifa_flags = flags;
    body.ifa_scope = scope;
    body.ifa_index = 2;
    return message(type, body);
}

Datagram route(std::uint16_t type, unsigned char kind) {
    rtmsg body{};
    body.rtm_family = AF_INET;
    body.rtm_dst_len = 24;
    body.rtm_table = RT_TABLE_MAIN;
    body.rtm_type = kind;
    return message(type, body);
}

Datagram joined(std::initializer_list<Datagram> parts) {
    Datagram out;
    for (const Datagram& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The message with the length its header gives changed by `by`, its bytes unchanged.
Datagram lengthened(Datagram bytes, int by) {
    nlmsghdr header{};
    // Copied out and back rather than accessed through a cast pointer, as the buffer holds bytes
    // and not an nlmsghdr object.
    std::memcpy(&header, bytes.data(), sizeof(header));
    // Computed with signed numbers so that a negative change shortens the length.
    header.nlmsg_len = static_cast<std::uint32_t>(static_cast<int>(header.nlmsg_len) + by);
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes;
}

TEST(NetworkNews, OnlyALinkRunningAReadyAddressOrANewUnicastRouteMayMeanTheNetworkIsBack) {
    const Datagram running = link(RTM_NEWLINK, IFF_UP | IFF_RUNNING);
    struct Case {
        std::string what;
        Datagram datagram;
        bool back;
    };
    // One qualifying message is enough, whatever comes before it, as long as the lengths hold. A
    // running link takes 16 + 16 = 32 bytes: cut by 4 it has 28 while its header says 32, and
    // lengthened by 4 it claims 36. Shortened by 32 it claims 0, which would never lead on to the
    // next message, so reading ends there and the good link behind it does not count. The last
    // case claims 16, a complete header with no link after it.
    const Case cases[] = {
        {"a link up and running", running, true},
        {"a link up without a carrier", link(RTM_NEWLINK, IFF_UP), false},
        {"a link going down", link(RTM_NEWLINK, IFF_RUNNING), false},
        {"the loopback running", link(RTM_NEWLINK, IFF_UP | IFF_RUNNING | IFF_LOOPBACK), false},
        {"a link removed", link(RTM_DELLINK, IFF_UP | IFF_RUNNING), false},
        {"an address ready", address(RTM_NEWADDR, IFA_F_PERMANENT), true},
        {"an address still checked for a duplicate", address(RTM_NEWADDR, IFA_F_TENTATIVE), false},
        {"an address found to be a duplicate", address(RTM_NEWADDR, IFA_F_DADFAILED), false},
        {"the machine's own address", address(RTM_NEWADDR, IFA_F_PERMANENT, RT_SCOPE_HOST), false},
        {"an address removed", address(RTM_DELADDR, IFA_F_PERMANENT), false},
        {"a unicast route added", route(RTM_NEWROUTE, RTN_UNICAST), true},
        {"a local route added", route(RTM_NEWROUTE, RTN_LOCAL), false},
        {"a unicast route removed", route(RTM_DELROUTE, RTN_UNICAST), false},
        {"a removed address, then a running link", joined({address(RTM_DELADDR, 0), running}), true},
        {"a running link after a message of another kind", joined({message(NLMSG_NOOP, 0u), running}), true},
        {"nothing", {}, false},
        {"a running link cut short", Datagram(running.begin(), running.end() - 4), false},
        {"a header whose length runs past the datagram", lengthened(running, 4), false},
        {"a header shorter than itself, before a running link",
         joined({lengthened(running, -static_cast<int>(running.size())), running}), false},
        {"a link message with no room for its link",
         lengthened(Datagram(running.begin(), running.begin() + NLMSG_HDRLEN), -static_cast<int>(sizeof(ifinfomsg))), false},
    };
    // The name of the case is printed on a mismatch, since the loop gives every case the same
    // source line.
    for (const Case& c : cases) EXPECT_EQ(platform::networkMayBeBack(c.datagram), c.back) << c.what;
}

}  // namespace kernel_news
