#pragma once

#include <avahi-common/watch.h>

namespace platform {

// Avahi's main-loop hooks over the Qt event loop of the thread that makes it: file descriptor
// watches become QSocketNotifiers, timeouts QTimers. Watches and timeouts may be freed from inside
// their own callbacks. It must outlive every Avahi object made with api().
class QtAvahiPoll {
public:
    QtAvahiPoll();
    QtAvahiPoll(const QtAvahiPoll&) = delete;
    QtAvahiPoll& operator=(const QtAvahiPoll&) = delete;

    const AvahiPoll* api() const { return &api_; }

private:
    AvahiPoll api_;
};

}  // namespace platform
