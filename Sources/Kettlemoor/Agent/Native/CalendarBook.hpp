#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"

namespace kettlemoor {

// The writing side of the owner's calendars and reminder lists, as the agent's acts use it: the
// program's book is Evolution Data Server's (EdsCalendarBook); tests give their own. The listings
// and reminder lookups answer from memory; creating, saving, removing and looking up an event
// may wait for the store, so the acts do those off the main thread.
class CalendarBook {
public:
    struct Calendar {
        std::string id;
        std::string title;
        bool writable = true;    // allows content modifications
        bool hasSource = true;   // belongs to an account new calendars can be made in
    };

    struct NewEvent {
        std::string calendarID;
        std::string title;
        double start = 0, end = 0;  // seconds since 1970
        std::optional<std::string> location, notes;
    };

    struct NewReminder {
        std::string calendarID;
        std::string title;
        std::optional<std::string> notes;
        std::optional<CalendarStore::Due> due;  // down to the minute
        std::optional<double> alarm;            // one alarm at this moment
    };

    // A calendar item looked up by its identifier.
    struct Item {
        bool reminder = false;
        std::string calendarID;
        bool completed = false;
        bool byProgram = false;  // written by the program's agent
    };

    virtual ~CalendarBook() = default;

    // The calendars of the kind, in the store's order.
    virtual std::vector<Calendar> calendars(CalendarEntity type) const = 0;
    virtual std::optional<Calendar> calendar(const std::string& id) const = 0;
    // The calendar new items of the kind go into by default.
    virtual std::optional<Calendar> defaultCalendar(CalendarEntity type) const = 0;
    // Makes and saves a calendar in the account of `sameAccountAs`; its id, or none on failure.
    virtual std::optional<std::string> createCalendar(CalendarEntity type, const std::string& title,
                                                      const std::string& sameAccountAs) = 0;
    // Saves a new item; its identifier, or none on failure.
    virtual std::optional<std::string> save(const NewEvent& event) = 0;
    virtual std::optional<std::string> save(const NewReminder& reminder) = 0;
    virtual std::optional<Item> item(const std::string& id) const = 0;
    // False when deleting or saving failed.
    virtual bool remove(const std::string& id) = 0;
    virtual bool setCompleted(const std::string& id, bool completed) = 0;

    // The program's book.
    static CalendarBook& program();
};

}  // namespace kettlemoor
