/*
 * Filters, sorts and words what the store holds for today, with the caller's `now` as the present
 * and calendar_ deciding where the day starts and ends. todayEvents() and todayTodos() do the
 * choosing; the line forms and the open part of the progress are built on them, so they agree on
 * what counts. ready() waits for the same window from now to midnight that todayEvents() reads.
 * Access is checked before the store is read, and a missing one gives an empty result.
 */
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <unicode/calendar.h>

#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

std::string entityName(CalendarEntity type) {
    return type == CalendarEntity::reminders ? L("미리알림") : L("캘린더");
}

}  // namespace

std::optional<double> CalendarLink::dueMoment(const CalendarStore::Due& due, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    if (!copy) return std::nullopt;
    // Works on a copy, as the caller's calendar is const. clear() also drops the milliseconds,
    // which the set() below does not touch and which would otherwise leak into the result.
    copy->clear();
    // Strict mode makes February 30 fail in getTime() instead of rolling over into March.
    copy->setLenient(false);
    // ICU counts months from 0, so March, 3 in Due, goes in as 2. Without an hour the minute is
    // ignored too, which gives 00:00.
    copy->set(due.year, due.month - 1, due.day, due.hour.value_or(0), due.hour ? due.minute : 0, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = copy->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return millis / 1000.0;
}

namespace {

// Looks at the first attendee marked as the user; an event without one counts as not declined.
bool declinedByUser(const CalendarStore::Event& event) {
    const auto me = std::find_if(event.attendees.begin(), event.attendees.end(),
                                 [](const CalendarStore::Attendee& attendee) { return attendee.currentUser; });
    return me != event.attendees.end() && me->declined;
}

}  // namespace

bool CalendarLink::spokenOf(const CalendarStore::Event& event) {
    if (event.allDay || event.cancelled || event.free) return false;
    return !cancelledTitle(event.title.value_or("")) && !declinedByUser(event);
}

// The store is held by reference and has to outlive the link.
CalendarLink::CalendarLink(CalendarStore& store, std::unique_ptr<icu::Calendar> calendar)
    : store_(store), calendar_(std::move(calendar)) {}

// Defined here because the header only declares icu::Calendar, and unique_ptr needs the complete
// type to delete it.
CalendarLink::~CalendarLink() = default;

CalendarLink& CalendarLink::shared() {
    // programStore is a null function pointer until it is installed, so that has to happen before
    // the first call.
    static CalendarLink link(programStore(), driftcalendar::current());
    return link;
}

bool CalendarLink::canAsk(CalendarEntity type) const { return store_.canAsk(type); }

void CalendarLink::request(CalendarEntity type, std::function<void(std::optional<std::string>)> done) {
    const std::string name = entityName(type);
    if (!canAsk(type)) {
        done(L("이 빌드에서는 %@%@ 연결할 수 없어요.", name, koreanPiece(particle(name, "을", "를"))));
        return;
    }
    if (store_.fullAccess(type)) {
        done(std::nullopt);
        return;
    }
    // The name is captured by value, since the answer may come after request() has returned; the
    // two cases above call `done` before it returns.
    store_.requestAccess(type, [name, done = std::move(done)](bool granted) {
        if (granted) {
            done(std::nullopt);
        } else {
            done(L("켜져 있는 %@ 목록을 찾지 못했어요. evolution-data-server가 설치돼 있는지, GNOME 캘린더나 Evolution에서 %@ 목록을 켰는지 확인해 주세요.", name, name));
        }
    });
}

std::vector<CalendarStore::Event> CalendarLink::todayEvents(double now) const {
    if (!store_.fullAccess(CalendarEntity::events)) return {};
    const double end = driftcalendar::startOfDayMoved(now, 1, *calendar_);
    std::vector<CalendarStore::Event> events;
    for (auto& event : store_.events(now, end)) {
        // The store may return more than the window, so the overlap is tested again. At 10:30 an
        // event from 10:00 to 11:00 still counts, one that ends at 10:30 no longer does, and one
        // that starts at midnight belongs to tomorrow.
        if (!(event.end > now && event.start < end) || !spokenOf(event)) continue;
        events.push_back(std::move(event));
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return events;
}

std::vector<std::string> CalendarLink::todayLines(double now, bool enabled) const {
    if (!enabled) return {};
    const auto events = todayEvents(now);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::min<std::size_t>(events.size(), 3); ++i) {
        const auto& title = events[i].title;
        lines.push_back(clock(events[i].start) + " " + (title && !title->empty() ? *title : "일정"));
    }
    return lines;
}

std::vector<CalendarLink::Todo> CalendarLink::todayTodos(double now, bool enabled) const {
    if (!enabled || !store_.fullAccess(CalendarEntity::reminders)) return {};
    const double start = driftcalendar::startOfDay(now, *calendar_);
    const double end = driftcalendar::startOfDayMoved(now, 1, *calendar_);
    std::vector<Todo> todos;
    for (const auto& reminder : store_.reminders()) {
        if (reminder.completed || !reminder.due) continue;
        const auto due = dueMoment(*reminder.due, *calendar_);
        // Measured from the start of the day, not from now: a reminder due at 09:00 is still
        // listed at 15:00 while it is open.
        if (!due || *due < start || *due >= end) continue;
        const bool titled = reminder.title && !reminder.title->empty();
        // A due date without an hour and one at 00:00 give the same moment; `timed` keeps them
        // apart, so that only the second shows a clock time.
        todos.push_back({reminder.id, titled ? *reminder.title : L("할 일"), *due, reminder.due->hour.has_value()});
    }
    std::stable_sort(todos.begin(), todos.end(), [](const Todo& a, const Todo& b) { return a.due < b.due; });
    return todos;
}

std::vector<std::string> CalendarLink::todayReminders(double now, bool enabled) const {
    std::vector<std::string> lines;
    for (const auto& todo : todayTodos(now, enabled)) {
        lines.push_back("할 일: " + (todo.timed ? clock(todo.due) + " " : std::string()) + todo.title);
    }
    return lines;
}

std::optional<TodoProgress> CalendarLink::todayProgress(double now, bool enabled) const {
    if (!enabled || !store_.fullAccess(CalendarEntity::reminders)) return std::nullopt;
    const auto open = static_cast<long long>(todayTodos(now, true).size());
    const double start = driftcalendar::startOfDay(now, *calendar_);
    const auto reminders = store_.reminders();
    // Done goes by the moment of completion, whatever the due date: a reminder due last week and
    // ticked off this morning counts. With 2 done and 3 open the result is 2 of 5.
    const auto done = static_cast<long long>(std::count_if(reminders.begin(), reminders.end(), [&](const auto& reminder) {
        return reminder.completed && *reminder.completed >= start && *reminder.completed <= now;
    }));
    return TodoProgress{done, done + open};
}

void CalendarLink::ready(double now, std::function<void()> done) {
    store_.whenRead(now, driftcalendar::startOfDayMoved(now, 1, *calendar_), std::move(done));
}

void CalendarLink::complete(const std::string& id, std::function<void(bool)> done) {
    if (!store_.fullAccess(CalendarEntity::reminders)) return done(false);
    store_.complete(id, std::move(done));
}

bool CalendarLink::cancelledTitle(std::string_view title) {
    const auto first = title.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    const auto last = title.find_last_not_of(" \t");
    // The prefixes are in lower case, so the title is lowered to match "Canceled: Lunch". The
    // colon or brackets are part of the mark: "취소 수수료" is an ordinary title.
    const std::string lowered = tessel::text::lowered(title.substr(first, last - first + 1));
    constexpr std::array prefixes{"취소:", "취소됨:", "[취소]", "canceled:", "cancelled:"};
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const char* prefix) { return lowered.starts_with(prefix); });
}

std::string CalendarLink::clock(double date) const {
    const auto moment = driftcalendar::moment(date, *calendar_);
    return fmt::format("{:02d}:{:02d}", moment.hour, moment.minute);
}

}  // namespace kettlemoor
