#pragma once

#include <avahi-client/lookup.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/Net/Zeroconf.hpp"
#include "Platform/qt/AvahiClientCore.hpp"

namespace platform {

// An Avahi service browser with one resolver per service found, so that every result carries its
// address, port, interface and TXT record. A service seen over both IPv4 and IPv6 on one interface
// is one result, with its IPv4 address when it has one.
class AvahiBrowse final : public ZeroconfBrowse, private AvahiClientCore::User {
public:
    AvahiBrowse(std::shared_ptr<AvahiClientCore> core, std::string type, Zeroconf::ResultsHandler onChange);
    ~AvahiBrowse() override;

private:
    // What the browser reports a service as: interface, protocol, name, type, domain.
    using Key = std::tuple<AvahiIfIndex, AvahiProtocol, std::string, std::string, std::string>;
    struct Entry {
        AvahiBrowse* owner;
        AvahiServiceResolver* resolver = nullptr;
        std::optional<ZeroconfResult> result;  // none until resolved
    };

    void clientRunning(AvahiClient* client) override;
    void clientLost() override;
    void found(AvahiClient* client, const Key& key);
    void removed(const Key& key);
    void forgetAll();
    void changed();
    std::vector<ZeroconfResult> results() const;

    std::weak_ptr<AvahiClientCore> core_;
    MainQueue& queue_;
    std::string type_;
    std::shared_ptr<Zeroconf::ResultsHandler> onChange_;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<Key, Entry> entries_;
    std::vector<ZeroconfResult> delivered_;
    bool deliveryPosted_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
