#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"
#include "Kettlemoor/Assistant/Integrations/TodoProgress.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// The program's one gateway to the user's calendars and reminders: access, today's remaining
// events and open reminders in the short line forms the assistant uses, today's progress, and
// marking a reminder done. "Today" runs from local midnight to the next local midnight of the
// link's calendar. The reads come from the store's memory; callers that need them right after
// launch wait for ready() first. Main thread.
class CalendarLink {
public:
    // One open reminder of today.
    struct Todo {
        std::string id;     // the key for complete()
        std::string title;  // "할 일" for a reminder without a title
        double due = 0;     // the due moment; the start of today when the reminder has no due date
        bool timed = false; // the due date carries a time of day
        friend bool operator==(const Todo&, const Todo&) = default;
    };

    // Reads `store` in the days and hours of `calendar`.
    CalendarLink(CalendarStore& store, std::unique_ptr<icu::Calendar> calendar);
    ~CalendarLink();
    CalendarLink(const CalendarLink&) = delete;
    CalendarLink& operator=(const CalendarLink&) = delete;

    // Over the program's store in the user's time zone, made on first use.
    static CalendarLink& shared();
    // The program's store: Evolution Data Server's, behind the module the agent's room loads with
    // its books and contacts; main gives it (installProgramSeams) before any mode runs.
    inline static CalendarStore& (*programStore)() = nullptr;

    CalendarStore& store() { return store_; }

    // None when access is there or was just granted; otherwise the note for the user. There is
    // no permission prompt on this desktop: asking means connecting to the store.
    void request(CalendarEntity type, std::function<void(std::optional<std::string> note)> done);
    // `done` runs on the main thread once today's events and the reminders have been read.
    void ready(double now, std::function<void()> done);
    bool canAsk(CalendarEntity type) const;

    // Today's remaining events, by start: not all-day, not cancelled, not free, no cancelled
    // title, not declined by the user. Empty without full access.
    std::vector<CalendarStore::Event> todayEvents(double now) const;
    // Up to three lines "HH:mm title" ("일정" for an event without a title).
    std::vector<std::string> todayLines(double now, bool enabled) const;
    // Today's open reminders by due moment. Reminders due on an earlier day are not today's.
    std::vector<Todo> todayTodos(double now, bool enabled) const;
    // One line per open reminder of today: "할 일: ", the due time and a space when it has one,
    // the title.
    std::vector<std::string> todayReminders(double now, bool enabled) const;
    // Completed today up to now, and all of today's: done and done + open. None when switched
    // off or without full access.
    std::optional<TodoProgress> todayProgress(double now, bool enabled) const;
    // `done` gets false without full access to reminders, for an id of no reminder, or when
    // saving fails; on the main thread.
    void complete(const std::string& id, std::function<void(bool saved)> done);

    // Whether the assistant speaks of the event at all: not all-day, not cancelled, not free, no
    // cancelled title, not declined by the user.
    static bool spokenOf(const CalendarStore::Event& event);
    // A title that marks its event as cancelled: after spaces and tabs, in any case, one of
    // "취소:", "취소됨:", "[취소]", "canceled:", "cancelled:".
    static bool cancelledTitle(std::string_view title);
    // The moment a reminder falls due in the calendar's zone (its day's start without a time of
    // day); none for parts that make no date.
    static std::optional<double> dueMoment(const CalendarStore::Due& due, const icu::Calendar& calendar);

private:
    std::string clock(double date) const;

    CalendarStore& store_;
    std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace kettlemoor
