#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Signal.hpp"

namespace kettlemoor {

// The two kinds of data the calendar link reads.
enum class CalendarEntity : std::uint8_t { events, reminders };

// The user's calendars and reminder lists as the calendar link reads them. Dates are seconds
// since 1970. The program's store is Evolution Data Server's (EdsCalendarStore); tests give their
// own. Reads come from memory and never wait; whenRead() says when that memory is filled.
class CalendarStore {
public:
    struct Attendee {
        bool currentUser = false;  // this attendee is the user
        bool declined = false;
    };

    struct Event {
        std::optional<std::string> title;
        double start = 0;
        double end = 0;
        bool allDay = false;
        bool cancelled = false;
        bool free = false;  // shown as free time
        std::vector<Attendee> attendees;
        std::string id;  // the same for every occurrence of a repeating event
        std::optional<std::string> location;
    };

    // A due date as the reminder keeps it: a day, with or without a time of day.
    struct Due {
        int year = 0;
        int month = 0;  // 1 ... 12
        int day = 0;
        std::optional<int> hour;
        int minute = 0;
    };

    struct Reminder {
        std::string id;
        std::optional<std::string> title;
        std::optional<Due> due;
        std::optional<double> completed;  // when it was completed; none while open
    };

    virtual ~CalendarStore() = default;

    // Whether the program may read and write the kind of data in full.
    virtual bool fullAccess(CalendarEntity type) const = 0;
    // Whether the program is able to ask the user for access to the kind of data at all.
    virtual bool canAsk(CalendarEntity type) const = 0;
    // Asks for access; `done` gets whether it was granted, on the main thread.
    virtual void requestAccess(CalendarEntity type, std::function<void(bool granted)> done) = 0;
    // `done` runs on the main thread once the events of [from, to) and the reminders have been
    // read (at once for a store that reads them on every call).
    virtual void whenRead(double from, double to, std::function<void()> done) {
        (void)from, (void)to;
        done();
    }

    // At least every event that overlaps the window [from, to), in the store's order.
    virtual std::vector<Event> events(double from, double to) const = 0;
    // Every reminder, open and completed, in the store's order.
    virtual std::vector<Reminder> reminders() const = 0;
    // Marks the reminder completed and saves it; `done` gets false, on the main thread, when no
    // reminder has that id or saving failed.
    virtual void complete(const std::string& id, std::function<void(bool saved)> done) = 0;

    // After the events or reminders in memory changed; on the main thread.
    platform::Signal<> changed;
};

}  // namespace kettlemoor
