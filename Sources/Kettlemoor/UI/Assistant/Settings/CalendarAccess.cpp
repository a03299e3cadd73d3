// UI/Assistant/Settings holds the assistant's settings sections.
#include "Kettlemoor/UI/Assistant/Settings/CalendarAccess.hpp"

#include <utility>

#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"

namespace kettlemoor {

CalendarAccess CalendarAccess::live() {
    return {
        // There is no permission prompt on this desktop: asking only connects to the store.
        [](CalendarEntity) { return false; },
        [](CalendarEntity type, std::function<void(std::optional<std::string>)> done) {
            CalendarLink::shared().request(type, std::move(done));
        },
    };
}

}  // namespace kettlemoor
