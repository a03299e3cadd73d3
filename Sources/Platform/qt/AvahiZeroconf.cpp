#include "Platform/qt/AvahiZeroconf.hpp"

#include "Platform/ProgramEnd.hpp"
#include "Platform/qt/AvahiAdvert.hpp"
#include "Platform/qt/AvahiBrowse.hpp"
#include "Platform/qt/AvahiClientCore.hpp"

namespace platform {

AvahiZeroconf::AvahiZeroconf(MainQueue& queue)
    : core_(std::make_shared<AvahiClientCore>(std::make_shared<AvahiThread>(queue))) {
    core_->thread()->post([core = std::weak_ptr(core_)] {
        if (const auto held = core.lock()) held->start();
    });
    ending_ = ProgramEnd::stopping().connect([this] { release(); });
}

AvahiZeroconf::~AvahiZeroconf() { release(); }

void AvahiZeroconf::release() {
    ending_.cancel();
    if (!core_) return;
    const auto thread = core_->thread();
    if (ProgramEnd::begun()) thread->closeMain();
    // The last owner of the connection lets it go on its thread; the end waits for that (within
    // its limit), as a daemon that still answers then withdraws the adverts at once.
    auto claim = std::make_shared<ProgramEnd::Claim>(ProgramEnd::claim());
    thread->post([core = std::move(core_), claim]() mutable {
        core.reset();
        claim->release();
    });
}

std::unique_ptr<ZeroconfAdvert> AvahiZeroconf::advertise(const std::string& name, const std::string& type,
                                                         std::uint16_t port, const TxtRecord& txt,
                                                         ErrorHandler onError) {
    if (!core_) return std::make_unique<ZeroconfAdvert>();
    return std::make_unique<AvahiAdvert>(core_, name, type, port, txt, std::move(onError));
}

std::unique_ptr<ZeroconfBrowse> AvahiZeroconf::browse(const std::string& type, ResultsHandler onChange) {
    if (!core_) return std::make_unique<ZeroconfBrowse>();
    return std::make_unique<AvahiBrowse>(core_, type, std::move(onChange));
}

}  // namespace platform
