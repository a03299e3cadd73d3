#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"

typedef struct _ICalComponent ICalComponent;
typedef struct _ICalTimezone ICalTimezone;

// The program's reading and writing of iCalendar components (libical): events and their
// occurrences in a window, tasks, and the components the agent makes. Dates are seconds since
// 1970. Times take their zone from the component; a floating time or a date is read in the
// user's zone, which callers pass in. What cannot be read (a missing or broken time, an end
// before the start, a zone nobody knows) is left out, never guessed.
namespace kettlemoor::eds {

// Titles and places longer than this many characters are cut; descriptions are not read at all.
inline constexpr std::size_t maxText = 1000;
// The property that marks what the program's agent wrote.
inline constexpr std::string_view agentMark = "X-KETTLEMOOR-AGENT";

struct EventItem {
    std::string uid;
    std::string title;
    std::optional<std::string> location;
    double start = 0, end = 0;
    bool allDay = false;
    bool cancelled = false;
    bool free = false;
    std::vector<CalendarStore::Attendee> attendees;
    bool byProgram = false;
    friend bool operator==(const EventItem&, const EventItem&) = default;
};

struct TaskItem {
    std::string uid;
    std::string title;
    std::optional<CalendarStore::Due> due;
    std::optional<double> completed;  // none while open; 0 when done at an unknown time
    bool byProgram = false;
};

// The zone a TZID names, or null when none is known by that name.
using ZoneLookup = std::function<ICalTimezone*(const char* tzid)>;

// What reading needs besides the components.
struct Reading {
    ZoneLookup zones;
    ICalTimezone* local = nullptr;  // the user's zone, for floating times and dates
    std::set<std::string> me;       // the user's addresses, lower case, without "mailto:"
};

// Whether an item from start to end shows in [from, to); one without length shows at its start.
bool overlaps(double start, double end, double from, double to);
// Whether the component repeats (RRULE or RDATE) or is one changed occurrence (RECURRENCE-ID).
bool recurring(ICalComponent* component);
// The occurrences overlapping [from, to) of one event given as all its components (the series
// and its changed occurrences), by start. An occurrence that was changed shows only as changed.
std::vector<EventItem> occurrences(const std::vector<ICalComponent*>& components, double from, double to,
                                   const Reading& reading);
// None for a task whose due time cannot be read.
std::optional<TaskItem> task(ICalComponent* component, const Reading& reading);
bool byProgram(ICalComponent* component);

// New components carrying the agent's mark; the caller owns them.
ICalComponent* newEvent(const std::string& title, double start, double end, const std::optional<std::string>& location,
                        const std::optional<std::string>& notes);
// due: a day, or a time of day in the user's zone `local`; alarm: one alarm at that moment.
ICalComponent* newTask(const std::string& title, const std::optional<std::string>& notes,
                       const std::optional<CalendarStore::Due>& due, std::optional<double> alarm, ICalTimezone* local);
// Marks a task done at `now` (or open again).
void setCompleted(ICalComponent* task, bool completed, double now);

}  // namespace kettlemoor::eds
