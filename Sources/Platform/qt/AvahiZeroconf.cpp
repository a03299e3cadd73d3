#include "Platform/qt/AvahiZeroconf.hpp"

#include "Platform/qt/AvahiAdvert.hpp"
#include "Platform/qt/AvahiBrowse.hpp"
#include "Platform/qt/AvahiClientCore.hpp"

namespace platform {

AvahiZeroconf::AvahiZeroconf(MainQueue& queue) : core_(AvahiClientCore::make(queue)) {}

AvahiZeroconf::~AvahiZeroconf() = default;

std::unique_ptr<ZeroconfAdvert> AvahiZeroconf::advertise(const std::string& name, const std::string& type,
                                                         std::uint16_t port, const TxtRecord& txt,
                                                         ErrorHandler onError) {
    return std::make_unique<AvahiAdvert>(core_, name, type, port, txt, std::move(onError));
}

std::unique_ptr<ZeroconfBrowse> AvahiZeroconf::browse(const std::string& type, ResultsHandler onChange) {
    return std::make_unique<AvahiBrowse>(core_, type, std::move(onChange));
}

}  // namespace platform
