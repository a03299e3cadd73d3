/*
 * Listens on a non-blocking netlink socket for link, address and route changes and turns them into
 * cameBack. The constructor subscribes and hands the socket to a Qt notifier; an activation runs
 * drain(), which empties the socket and pokes settled_ for relevant news, and settled_ emits the
 * signal once the pokes stop. A failed setup leaves socket_ at -1 and no notifier, so the signal
 * stays silent.
 */
#include "Platform/qt/NetworkWatch.hpp"

#include <QSocketNotifier>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <span>

#include "Platform/Net/NetworkNews.hpp"

namespace platform {

NetworkWatch::NetworkWatch(MainQueue& queue) : settled_(queue, 1.0, [this] { cameBack.emit(); }) {
    socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket_ < 0) return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(socket_);
        socket_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
}

NetworkWatch::~NetworkWatch() {
    // The notifier goes before the descriptor, so Qt never watches a closed one.
    notifier_.reset();
    if (socket_ >= 0) ::close(socket_);
}

void NetworkWatch::drain() {
    alignas(nlmsghdr) std::array<std::byte, 16384> buffer;
    for (;;) {
        sockaddr_nl from{};
        socklen_t length = sizeof(from);
        const auto got = ::recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) {
            // Too much news at once: some was lost, and it may have been the news awaited.
            if (errno == ENOBUFS) {
                settled_.poke();
                continue;
            }
            if (errno == EINTR) continue;
            // Usually EAGAIN: the socket is empty, and the notifier fires again on the next news.
            return;
        }
        // Only the kernel's own news counts.
        if (from.nl_pid != 0) continue;
        if (networkMayBeBack(std::span(buffer.data(), static_cast<std::size_t>(got)))) settled_.poke();
    }
}

}  // namespace platform
