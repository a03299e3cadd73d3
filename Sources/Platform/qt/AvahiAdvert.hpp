#pragma once

#include <avahi-client/publish.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Net/Zeroconf.hpp"
#include "Platform/qt/AvahiClientCore.hpp"

namespace platform {

// One service in an Avahi entry group, registered whenever the daemon runs. A name collision or a
// refusal ends it: it reports once and stays withdrawn.
class AvahiAdvert final : public ZeroconfAdvert, private AvahiClientCore::User {
public:
    AvahiAdvert(std::shared_ptr<AvahiClientCore> core, std::string name, std::string type,
                std::uint16_t port, TxtRecord txt, Zeroconf::ErrorHandler onError);
    ~AvahiAdvert() override;

private:
    void clientRunning(AvahiClient* client) override;
    void clientRegistering() override;
    void clientLost() override;
    void groupChanged(AvahiEntryGroupState state);
    void fail(ZeroconfAdvertError error);

    std::weak_ptr<AvahiClientCore> core_;
    MainQueue& queue_;
    std::string name_, type_;
    std::uint16_t port_;
    TxtRecord txt_;
    Zeroconf::ErrorHandler onError_;
    AvahiEntryGroup* group_ = nullptr;
    bool ended_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
