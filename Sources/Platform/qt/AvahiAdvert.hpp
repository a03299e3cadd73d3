#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Net/Zeroconf.hpp"
#include "Platform/qt/AvahiClientCore.hpp"

namespace platform {

// One service in an Avahi entry group, registered whenever the daemon runs. A name collision or a
// refusal ends it: it reports once and stays withdrawn. The handle lives on the main thread; its
// entry group lives on the Avahi thread, and going, the handle only asks for it to be freed there.
class AvahiAdvert final : public ZeroconfAdvert {
public:
    AvahiAdvert(const std::shared_ptr<AvahiClientCore>& core, std::string name, std::string type,
                std::uint16_t port, TxtRecord txt, Zeroconf::ErrorHandler onError);
    ~AvahiAdvert() override;

private:
    class Group;

    std::shared_ptr<AvahiThread> thread_;
    std::shared_ptr<Group> group_;
    Zeroconf::ErrorHandler onError_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
