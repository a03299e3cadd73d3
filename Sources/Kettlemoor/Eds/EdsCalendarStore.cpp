#include "Kettlemoor/Eds/EdsCalendarStore.hpp"

namespace kettlemoor::eds {

void EdsCalendarStore::requestAccess(CalendarEntity type, std::function<void(bool)> done) {
    calendar_.connect([this, type, done = std::move(done)] { done(calendar_.linked(type)); });
}

void EdsCalendarStore::whenRead(double from, double to, std::function<void()> done) {
    calendar_.whenRead(from, to, std::move(done));
}

std::vector<CalendarStore::Event> EdsCalendarStore::events(double from, double to) const {
    std::vector<Event> found;
    for (auto& [id, calendarID, item] : calendar_.events(from, to)) {
        found.push_back({item.title.empty() ? std::nullopt : std::optional<std::string>(item.title), item.start,
                         item.end, item.allDay, item.cancelled, item.free, item.attendees, id, item.location});
    }
    return found;
}

std::vector<CalendarStore::Reminder> EdsCalendarStore::reminders() const {
    std::vector<Reminder> found;
    for (auto& [id, calendarID, item] : calendar_.tasks()) {
        found.push_back({id, item.title.empty() ? std::nullopt : std::optional<std::string>(item.title), item.due,
                         item.completed});
    }
    return found;
}

void EdsCalendarStore::complete(const std::string& id, std::function<void(bool)> done) {
    calendar_.setCompleted(id, true, std::move(done));
}

}  // namespace kettlemoor::eds
