#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/Zeroconf.hpp"
#include "Platform/qt/AvahiClientCore.hpp"

namespace platform {

// An Avahi service browser with one resolver per service found, so that every result carries its
// address, port, interface and TXT record. A service seen over both IPv4 and IPv6 on one interface
// is one result, with its IPv4 address when it has one. The handle lives on the main thread; the
// browser and its resolvers live on the Avahi thread and send their result sets over.
class AvahiBrowse final : public ZeroconfBrowse {
public:
    AvahiBrowse(const std::shared_ptr<AvahiClientCore>& core, std::string type, Zeroconf::ResultsHandler onChange);
    ~AvahiBrowse() override;

private:
    class Browser;
    void deliver(std::vector<ZeroconfResult> current);

    std::shared_ptr<AvahiThread> thread_;
    std::shared_ptr<Browser> browser_;
    std::shared_ptr<Zeroconf::ResultsHandler> onChange_;
    std::vector<ZeroconfResult> delivered_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
