#pragma once

#include "Kettlemoor/Agent/Native/CalendarBook.hpp"
#include "Kettlemoor/Eds/EdsCalendar.hpp"

namespace kettlemoor::eds {

// The agent's book over Evolution Data Server. New calendars can be made only beside a calendar
// of the computer's own account (an online account's server decides its own calendars); what the
// agent writes carries the program's mark.
class EdsCalendarBook final : public CalendarBook {
public:
    explicit EdsCalendarBook(EdsCalendar& calendar) : calendar_(calendar) {}

    std::vector<Calendar> calendars(CalendarEntity type) const override;
    std::optional<Calendar> calendar(const std::string& id) const override;
    std::optional<Calendar> defaultCalendar(CalendarEntity type) const override;
    std::optional<std::string> createCalendar(CalendarEntity type, const std::string& title,
                                              const std::string& sameAccountAs) override;
    std::optional<std::string> save(const NewEvent& event) override;
    std::optional<std::string> save(const NewReminder& reminder) override;
    std::optional<Item> item(const std::string& id) const override;
    bool remove(const std::string& id) override;
    bool setCompleted(const std::string& id, bool completed) override;

private:
    EdsCalendar& calendar_;
};

}  // namespace kettlemoor::eds
