// UI/Assistant/Settings holds the assistant's settings sections.
#include "Kettlemoor/UI/Assistant/Settings/CalendarAccess.hpp"

#include <utility>

#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"

namespace kettlemoor {

CalendarAccess CalendarAccess::live() {
    return {
        // The store tells only whether access is there, so any state short of it may still ask.
        [](CalendarEntity type) {
            CalendarLink& link = CalendarLink::shared();
            return link.canAsk(type) && !link.store().fullAccess(type);
        },
        [](CalendarEntity type, std::function<void(std::optional<std::string>)> done) {
            CalendarLink::shared().request(type, std::move(done));
        },
    };
}

}  // namespace kettlemoor
