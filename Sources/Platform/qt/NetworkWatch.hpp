#pragma once

#include <memory>

#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

class QSocketNotifier;

namespace platform {

// Tells when a way onto a network may have come back, from the kernel's news of links, addresses
// and routes (networkMayBeBack). A link coming up brings its addresses and routes a moment apart:
// the burst is told once, a second after its last piece of news. Where the kernel's news cannot
// be had (a sandbox without netlink), it tells nothing.
class NetworkWatch {
public:
    explicit NetworkWatch(MainQueue& queue);
    ~NetworkWatch();
    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;

    Signal<> cameBack;

private:
    void drain();

    int socket_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    Debouncer settled_;
};

}  // namespace platform
