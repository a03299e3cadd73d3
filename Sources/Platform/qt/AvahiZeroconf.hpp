#pragma once

#include <memory>

#include "Platform/MainQueue.hpp"
#include "Platform/Net/Zeroconf.hpp"
#include "Platform/Signal.hpp"

namespace platform {

class AvahiClientCore;

// Zeroconf over the Avahi daemon on the system bus. Make it on the main thread, with the program's
// main queue: every call into Avahi runs on a thread of its own, so no call here waits for the
// daemon, and the results come back through the queue. Adverts and browses wait while no daemon
// runs or answers and pick up again once one does; when the daemon goes away, browses report an
// empty set. Handles may outlive this object; they are inert after it. When the program's end
// begins, nothing reaches the main queue any more and the connection is let go on its thread
// under a claim on the end, which waits for it only as long as it waits for every worker.
class AvahiZeroconf final : public Zeroconf {
public:
    explicit AvahiZeroconf(MainQueue& queue);
    ~AvahiZeroconf() override;

    [[nodiscard]] std::unique_ptr<ZeroconfAdvert> advertise(const std::string& name,
                                                            const std::string& type, std::uint16_t port,
                                                            const TxtRecord& txt,
                                                            ErrorHandler onError) override;
    [[nodiscard]] std::unique_ptr<ZeroconfBrowse> browse(const std::string& type,
                                                         ResultsHandler onChange) override;

private:
    void release();

    std::shared_ptr<AvahiClientCore> core_;
    Subscription ending_;
};

}  // namespace platform
