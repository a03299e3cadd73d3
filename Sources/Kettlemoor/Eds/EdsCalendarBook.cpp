#include "Kettlemoor/Eds/EdsCalendarBook.hpp"

namespace kettlemoor {

namespace eds {

namespace {

CalendarBook::Calendar shown(const EdsCalendar::Calendar& calendar) {
    return {calendar.id, calendar.title, calendar.writable, calendar.local};
}

}  // namespace

std::vector<CalendarBook::Calendar> EdsCalendarBook::calendars(CalendarEntity type) const {
    std::vector<Calendar> found;
    for (const auto& calendar : calendar_.calendars(type)) found.push_back(shown(calendar));
    return found;
}

std::optional<CalendarBook::Calendar> EdsCalendarBook::calendar(const std::string& id) const {
    const auto found = calendar_.calendar(id);
    return found ? std::optional<Calendar>(shown(*found)) : std::nullopt;
}

std::optional<CalendarBook::Calendar> EdsCalendarBook::defaultCalendar(CalendarEntity type) const {
    const auto found = calendar_.defaultCalendar(type);
    return found ? std::optional<Calendar>(shown(*found)) : std::nullopt;
}

std::optional<std::string> EdsCalendarBook::createCalendar(CalendarEntity type, const std::string& title,
                                                           const std::string& sameAccountAs) {
    return calendar_.createCalendar(type, title, sameAccountAs);
}

std::optional<std::string> EdsCalendarBook::save(const NewEvent& event) {
    return calendar_.createEvent(event.calendarID, event.title, event.start, event.end, event.location, event.notes);
}

std::optional<std::string> EdsCalendarBook::save(const NewReminder& reminder) {
    return calendar_.createTask(reminder.calendarID, reminder.title, reminder.notes, reminder.due, reminder.alarm);
}

std::optional<CalendarBook::Item> EdsCalendarBook::item(const std::string& id) const {
    const auto found = calendar_.item(id);
    if (!found) return std::nullopt;
    return Item{found->task, found->calendarID, found->completed, found->byProgram};
}

bool EdsCalendarBook::remove(const std::string& id) { return calendar_.remove(id); }

bool EdsCalendarBook::setCompleted(const std::string& id, bool completed) { return calendar_.setCompleted(id, completed); }

}  // namespace eds

}  // namespace kettlemoor
