#pragma once

#include <memory>

#include "Platform/MainQueue.hpp"
#include "Platform/Net/Zeroconf.hpp"

namespace platform {

class AvahiClientCore;

// Zeroconf over the Avahi daemon on the system bus, driven by the Qt event loop of the main
// thread: make it there, with the program's main queue. Adverts and browses wait while no daemon
// runs and pick up again when one appears; when the daemon goes away, browses report an empty
// set. Handles may outlive this object; they are inert after it.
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
    std::shared_ptr<AvahiClientCore> core_;
};

}  // namespace platform
