#pragma once

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"
#include "Kettlemoor/Eds/EdsCalendar.hpp"

namespace kettlemoor::eds {

// The calendar link's store over Evolution Data Server. Access to a kind is there when EDS
// answers and has a switched-on calendar (events) or task list (reminders); there is no
// permission prompt, so asking means connecting.
class EdsCalendarStore final : public CalendarStore {
public:
    // Announces the calendar's changes as its own.
    explicit EdsCalendarStore(EdsCalendar& calendar)
        : calendar_(calendar), forwarding_(calendar.changed.connect([this] { changed.emit(); })) {}

    bool fullAccess(CalendarEntity type) const override { return calendar_.linked(type); }
    bool canAsk(CalendarEntity) const override { return true; }
    void requestAccess(CalendarEntity type, std::function<void(bool granted)> done) override;
    void whenRead(double from, double to, std::function<void()> done) override;
    std::vector<Event> events(double from, double to) const override;
    std::vector<Reminder> reminders() const override;
    void complete(const std::string& id, std::function<void(bool saved)> done) override;

private:
    EdsCalendar& calendar_;
    platform::Subscription forwarding_;
};

}  // namespace kettlemoor::eds
