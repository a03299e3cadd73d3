/*
 * Translates between libical components and the program's event and task items. Reading goes
 * through occurrences() and task(), which resolve times with moment() and leave out an item whose
 * start, end or due time makes no sense. Reading supplies the user's zone, the lookup of zones by
 * TZID and the user's addresses. Writing goes through newEvent(), newTask() and setCompleted(),
 * which store moments in UTC; the first two add the mark that byProgram() later looks for. Nothing
 * is kept between calls.
 */
#include "Kettlemoor/Eds/ICalItems.hpp"

#include <libecal/libecal.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "Kettlemoor/Eds/GLibRef.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::eds {

namespace {

using Time = GRef<ICalTime>;
using Property = GRef<ICalProperty>;

Property first(ICalComponent* component, ICalPropertyKind kind) {
    return Property(i_cal_component_get_first_property(component, kind));
}

// Every property of the kind, in order.
template <class Visit>
void each(ICalComponent* component, ICalPropertyKind kind, Visit visit) {
    // libical keeps the position of this walk inside the component, so visit must not start
    // another walk over the same component's properties.
    for (Property at = first(component, kind); at; at.reset(i_cal_component_get_next_property(component, kind))) visit(at.get());
}

std::string cut(const char* text) { return text ? tessel::text::prefix(text, maxText) : std::string(); }

std::optional<std::string> tzidOf(ICalProperty* property) {
    GRef<ICalParameter> parameter(i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER));
    if (!parameter) return std::nullopt;
    const char* tzid = i_cal_parameter_get_tzid(parameter.get());
    return tzid ? std::optional<std::string>(tzid) : std::nullopt;
}

// The moment a time names: UTC, in the zone of its TZID, or, floating or a date, in the user's
// zone. None for a missing or broken time or a zone that is not known.
std::optional<double> moment(const ICalTime* time, const std::optional<std::string>& tzid, const Reading& reading) {
    if (!time || i_cal_time_is_null_time(time) || !i_cal_time_is_valid_time(time)) return std::nullopt;
    // The order of the cases matters. UTC wins over a TZID, then comes the zone the TZID names,
    // then the one the time itself carries, and last the user's zone. A date skips the named and
    // carried zones, so an all-day event normally begins at the user's own midnight.
    ICalTimezone* zone = nullptr;
    if (i_cal_time_is_utc(time)) {
        zone = i_cal_timezone_get_utc_timezone();
    } else if (tzid && !i_cal_time_is_date(time)) {
        zone = reading.zones ? reading.zones(tzid->c_str()) : nullptr;
        // Falling back to the user's zone could put the event hours off, so an unknown zone gives
        // no moment at all.
        if (!zone) return std::nullopt;
    } else if (ICalTimezone* carried = i_cal_time_get_timezone(time); carried && !i_cal_time_is_date(time)) {
        zone = carried;
    } else {
        zone = reading.local;
    }
    // libical keeps what it parsed as it came and would roll a 13th month into the next year:
    // a part out of its range makes the time a broken one.
    const int year = i_cal_time_get_year(time), month = i_cal_time_get_month(time);
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    const int dayOfMonth = i_cal_time_get_day(time);
    // The month's length depends on the year: 29 February passes in 2024 and is refused in 2023.
    if (dayOfMonth < 1 || dayOfMonth > i_cal_time_days_in_month(month, year)) return std::nullopt;
    // Second 60 is let through because iCalendar allows it for leap seconds. A date has no clock
    // part to check.
    if (!i_cal_time_is_date(time) &&
        (i_cal_time_get_hour(time) > 23 || i_cal_time_get_minute(time) > 59 || i_cal_time_get_second(time) > 60))
        return std::nullopt;
    return static_cast<double>(i_cal_time_as_timet_with_zone(time, zone));
}

struct Span {
    double start = 0, end = 0;
    bool allDay = false;
};

// The component's own start and end: DTEND, else DTSTART plus DURATION, else the start (a day
// for an all-day event).
std::optional<Span> span(ICalComponent* component, const Reading& reading) {
    const Property dtstart = first(component, I_CAL_DTSTART_PROPERTY);
    if (!dtstart) return std::nullopt;
    const Time start(i_cal_property_get_dtstart(dtstart.get()));
    const auto from = moment(start.get(), tzidOf(dtstart.get()), reading);
    if (!from) return std::nullopt;
    // The end begins equal to the start, so a timed event with neither DTEND nor DURATION has
    // length zero.
    Span made{*from, *from, static_cast<bool>(i_cal_time_is_date(start.get()))};
    if (const Property dtend = first(component, I_CAL_DTEND_PROPERTY)) {
        const Time end(i_cal_property_get_dtend(dtend.get()));
        const auto to = moment(end.get(), tzidOf(dtend.get()), reading);
        // A DTEND that is there but broken drops the span; DURATION is consulted only when DTEND
        // is absent.
        if (!to) return std::nullopt;
        made.end = *to;
    } else if (const Property duration = first(component, I_CAL_DURATION_PROPERTY)) {
        GRef<ICalDuration> length(i_cal_property_get_duration(duration.get()));
        if (!length) return std::nullopt;
        // The duration counts in seconds: a start of 1000 with PT1H ends at 4600. A negative
        // duration is caught by the check below.
        made.end = made.start + i_cal_duration_as_int(length.get());
    } else if (made.allDay) {
        made.end = made.start + 86'400;
    }
    // An end equal to the start is kept, and overlaps() has a case of its own for it.
    if (made.end < made.start) return std::nullopt;
    return made;
}

std::string lowered(std::string_view text) { return tessel::text::lowered(text); }

std::string withoutMailto(std::string address) {
    // Only the lower-case prefix is recognised, so the text has to be lowered first, as
    // described() does. What remains is compared with reading.me, whose entries must be bare
    // lower-case addresses to match.
    if (address.rfind("mailto:", 0) == 0) address.erase(0, 7);
    return address;
}

// What every occurrence of the component shares; times are filled in by the caller.
EventItem described(ICalComponent* component, const Reading& reading) {
    EventItem item;
    item.uid = cut(i_cal_component_get_uid(component));
    item.title = cut(i_cal_component_get_summary(component));
    if (const char* location = i_cal_component_get_location(component)) item.location = cut(location);
    item.cancelled = i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED;
    if (const Property transp = first(component, I_CAL_TRANSP_PROPERTY)) {
        const auto value = i_cal_property_get_transp(transp.get());
        item.free = value == I_CAL_TRANSP_TRANSPARENT || value == I_CAL_TRANSP_TRANSPARENTNOCONFLICT;
    }
    each(component, I_CAL_ATTENDEE_PROPERTY, [&](ICalProperty* attendee) {
        const char* address = i_cal_property_get_attendee(attendee);
        GRef<ICalParameter> partstat(i_cal_property_get_first_parameter(attendee, I_CAL_PARTSTAT_PARAMETER));
        // The two flags say whether the attendee is the user and whether that attendee declined.
        // Without a PARTSTAT the attendee counts as not declined, and one without an address still
        // gets an entry.
        item.attendees.push_back(
            {address && reading.me.count(withoutMailto(lowered(address))) > 0,
             partstat && i_cal_parameter_get_partstat(partstat.get()) == I_CAL_PARTSTAT_DECLINED});
    });
    item.byProgram = byProgram(component);
    return item;
}

// The result is empty both when there is no RECURRENCE-ID and when it cannot be read;
// occurrences() tells the two apart by asking for the property again.
std::optional<double> recurrenceID(ICalComponent* component, const Reading& reading) {
    const Property property = first(component, I_CAL_RECURRENCEID_PROPERTY);
    if (!property) return std::nullopt;
    const Time time(i_cal_property_get_recurrenceid(property.get()));
    return moment(time.get(), tzidOf(property.get()), reading);
}

ICalTime* utcTime(double moment) {
    // Rounds down, also before 1970: -0.5 becomes -1, where a plain cast would give 0. The caller
    // owns the returned time.
    return i_cal_time_new_from_timet_with_zone(static_cast<time_t>(std::floor(moment)), FALSE,
                                               i_cal_timezone_get_utc_timezone());
}

// Series whose occurrences are asked for: instances within [from, to), the changed ones left out.
struct Expansion {
    // Borrowed pointers to what occurrences() holds, good only while the instances are being
    // generated.
    const Reading* reading;
    const EventItem* shared;
    const std::vector<double>* changed;
    std::vector<EventItem>* out;
};

gboolean instance(ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
    auto& expansion = *static_cast<Expansion*>(data);
    // No TZID is at hand here, so moment() goes by the zone the time carries, else by the user's.
    const auto from = moment(start, std::nullopt, *expansion.reading);
    const auto to = moment(end, std::nullopt, *expansion.reading);
    // TRUE asks for the next instance. FALSE would end the series here, so a skipped instance
    // returns TRUE as well.
    if (!from || !to || *to < *from) return TRUE;
    // Comparing doubles exactly works because moment() yields whole seconds on both sides. If a
    // 9:00 occurrence was moved to 10:00, its RECURRENCE-ID still says 9:00: the 9:00 instance is
    // skipped here and the changed component supplies the one at 10:00.
    if (std::find(expansion.changed->begin(), expansion.changed->end(), *from) != expansion.changed->end()) return TRUE;
    EventItem item = *expansion.shared;
    item.start = *from;
    item.end = *to;
    expansion.out->push_back(std::move(item));
    return TRUE;
}

ICalTimezone* resolve(const gchar* tzid, gpointer data, GCancellable*, GError**) {
    const auto& reading = *static_cast<const Reading*>(data);
    return reading.zones ? reading.zones(tzid) : nullptr;
}

}  // namespace

bool overlaps(double start, double end, double from, double to) {
    // The window includes from and excludes to. For 100 to 200, an event from 50 to 100 is out, as
    // is one from 200 to 250. An event of no length at 100 is in, though the general test would
    // lose it because its end is not after from.
    return start == end ? start >= from && start < to : end > from && start < to;
}

bool recurring(ICalComponent* component) {
    // A single changed occurrence counts as recurring too, though it has no rule of its own.
    return first(component, I_CAL_RRULE_PROPERTY) || first(component, I_CAL_RDATE_PROPERTY) ||
           first(component, I_CAL_RECURRENCEID_PROPERTY);
}

bool byProgram(ICalComponent* component) {
    bool marked = false;
    each(component, I_CAL_X_PROPERTY, [&](ICalProperty* property) {
        const char* name = i_cal_property_get_x_name(property);
        // Only the property's name is compared; the value that newEvent() and newTask() write is
        // not looked at.
        marked = marked || (name && agentMark == name);
    });
    return marked;
}

std::vector<EventItem> occurrences(const std::vector<ICalComponent*>& components, double from, double to,
                                   const Reading& reading) {
    std::vector<EventItem> found;
    std::vector<double> changed;
    // The first pass takes the changed occurrences. It must be complete before any series is
    // unrolled, because components may come in any order and instance() needs every changed
    // moment. These moments are not kept apart by uid, so the components of one call should belong
    // to one event.
    for (ICalComponent* component : components) {
        if (!component || i_cal_component_isa(component) != I_CAL_VEVENT_COMPONENT) continue;
        const auto rid = recurrenceID(component, reading);
        // A component without a RECURRENCE-ID waits for the second pass. One whose RECURRENCE-ID
        // cannot be read stays in this pass and is listed at its own time, but hides no instance.
        if (!rid && !first(component, I_CAL_RECURRENCEID_PROPERTY)) continue;
        // Noted before the window is tested: an occurrence moved out of the window must still hide
        // the instance at its old time.
        if (rid) changed.push_back(*rid);
        const auto own = span(component, reading);
        if (!own || !overlaps(own->start, own->end, from, to)) continue;
        EventItem item = described(component, reading);
        item.start = own->start;
        item.end = own->end;
        item.allDay = own->allDay;
        found.push_back(std::move(item));
    }
    for (ICalComponent* component : components) {
        if (!component || i_cal_component_isa(component) != I_CAL_VEVENT_COMPONENT) continue;
        if (first(component, I_CAL_RECURRENCEID_PROPERTY)) continue;
        const auto own = span(component, reading);
        if (!own) continue;
        EventItem shared = described(component, reading);
        shared.allDay = own->allDay;
        if (!first(component, I_CAL_RRULE_PROPERTY) && !first(component, I_CAL_RDATE_PROPERTY)) {
            if (!overlaps(own->start, own->end, from, to)) continue;
            shared.start = own->start;
            shared.end = own->end;
            found.push_back(std::move(shared));
            continue;
        }
        // Occurrences that began before the window may still run into it.
        const double length = own->end - own->start;
        // With a window from 10000 and a length of 7200, the search begins at 2799, so an
        // occurrence from 3000 to 10200 is found. The extra second on both sides is slack, and
        // what it lets in is removed below.
        Time start(utcTime(from - length - 1)), end(utcTime(to + 1));
        Expansion expansion{&reading, &shared, &changed, &found};
        // Marks where this series begins in found, so that a failure or the clean-up below touches
        // none of the items added earlier.
        const std::size_t before = found.size();
        ErrorSlot slot;
        if (!e_cal_recur_generate_instances_sync(component, start.get(), end.get(), instance, &expansion, resolve,
                                                 const_cast<Reading*>(&reading), reading.local, nullptr, slot.out())) {
            found.resize(before);  // a series that cannot be unrolled is left out whole
            continue;
        }
        found.erase(std::remove_if(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
                                   [&](const EventItem& item) { return !overlaps(item.start, item.end, from, to); }),
                    found.end());
    }
    // Stable, so items with the same start keep the order they were found in, changed occurrences
    // first.
    std::stable_sort(found.begin(), found.end(), [](const EventItem& a, const EventItem& b) { return a.start < b.start; });
    return found;
}

std::optional<TaskItem> task(ICalComponent* component, const Reading& reading) {
    if (!component || i_cal_component_isa(component) != I_CAL_VTODO_COMPONENT) return std::nullopt;
    TaskItem item;
    item.uid = cut(i_cal_component_get_uid(component));
    item.title = cut(i_cal_component_get_summary(component));
    item.byProgram = byProgram(component);
    if (const Property due = first(component, I_CAL_DUE_PROPERTY)) {
        const Time time(i_cal_property_get_due(due.get()));
        const auto when = moment(time.get(), tzidOf(due.get()), reading);
        // A due time that cannot be understood drops the task, which would otherwise look like one
        // with no due date.
        if (!when) return std::nullopt;
        if (i_cal_time_is_date(time.get())) {
            // A date is copied as written, with no zone involved, and the empty hour marks it as a
            // whole day.
            item.due = CalendarStore::Due{i_cal_time_get_year(time.get()), i_cal_time_get_month(time.get()),
                                          i_cal_time_get_day(time.get()), std::nullopt, 0};
        } else {
            // The day and hour are those on the user's clock: 23:30 UTC on 1 May becomes 1:30 on 2
            // May in a zone two hours ahead.
            const Time local(i_cal_time_new_from_timet_with_zone(static_cast<time_t>(*when), FALSE, reading.local));
            item.due = CalendarStore::Due{i_cal_time_get_year(local.get()), i_cal_time_get_month(local.get()),
                                          i_cal_time_get_day(local.get()), i_cal_time_get_hour(local.get()),
                                          i_cal_time_get_minute(local.get())};
        }
    }
    // A COMPLETED property makes the task done whatever its STATUS says. The value 0 stands for
    // done at a moment that is not given or cannot be read.
    if (const Property completed = first(component, I_CAL_COMPLETED_PROPERTY)) {
        const Time time(i_cal_property_get_completed(completed.get()));
        item.completed = moment(time.get(), tzidOf(completed.get()), reading).value_or(0);
    } else if (i_cal_component_get_status(component) == I_CAL_STATUS_COMPLETED) {
        item.completed = 0;
    }
    return item;
}

ICalComponent* newEvent(const std::string& title, double start, double end, const std::optional<std::string>& location,
                        const std::optional<std::string>& notes) {
    // The caller owns the event returned. Its times are written in UTC, so no zone definition has
    // to go with it.
    ICalComponent* event = i_cal_component_new_vevent();
    i_cal_component_set_summary(event, title.c_str());
    Time from(utcTime(start)), to(utcTime(end));
    i_cal_component_set_dtstart(event, from.get());
    i_cal_component_set_dtend(event, to.get());
    if (location) i_cal_component_set_location(event, location->c_str());
    if (notes) i_cal_component_set_description(event, notes->c_str());
    ICalProperty* mark = i_cal_property_new_x("1");
    i_cal_property_set_x_name(mark, std::string(agentMark).c_str());
    // The event takes over the reference to the mark, so it is not released here.
    i_cal_component_take_property(event, mark);
    return event;
}

ICalComponent* newTask(const std::string& title, const std::optional<std::string>& notes,
                       const std::optional<CalendarStore::Due>& due, std::optional<double> alarm, ICalTimezone* local) {
    ICalComponent* todo = i_cal_component_new_vtodo();
    i_cal_component_set_summary(todo, title.c_str());
    if (notes) i_cal_component_set_description(todo, notes->c_str());
    if (due) {
        Time time(i_cal_time_new_null_time());
        i_cal_time_set_date(time.get(), due->year, due->month, due->day);
        // With an hour, the wall time is read in the user's zone and stored in UTC: 9:00 in a zone
        // two hours ahead becomes 7:00 UTC. Without one, DUE stays a plain date, which task()
        // reads back as the same day in any zone.
        if (due->hour) {
            i_cal_time_set_time(time.get(), *due->hour, due->minute, 0);
            i_cal_time_set_is_date(time.get(), FALSE);
            time.reset(utcTime(static_cast<double>(i_cal_time_as_timet_with_zone(time.get(), local))));
        } else {
            i_cal_time_set_is_date(time.get(), TRUE);
        }
        i_cal_component_set_due(todo, time.get());
    }
    if (alarm) {
        const Time at(utcTime(*alarm));
        // The trigger is an absolute moment, which iCalendar wants in UTC, so the alarm works for
        // a task without a due time as well. A moment of 0 is written as 19700101T000000Z.
        GRef<ICalComponent> valarm(i_cal_component_new_from_string(
            fmt::format("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER;VALUE=DATE-TIME:{:04d}{:02d}{:02d}T{:02d}{:02d}{:02d}Z\r\nEND:VALARM\r\n",
                        i_cal_time_get_year(at.get()), i_cal_time_get_month(at.get()), i_cal_time_get_day(at.get()),
                        i_cal_time_get_hour(at.get()), i_cal_time_get_minute(at.get()), i_cal_time_get_second(at.get()))
                .c_str()));
        // release() passes ownership to the task. If the text could not be parsed, the task is
        // still made, without its alarm.
        if (valarm) i_cal_component_take_component(todo, valarm.release());
    }
    ICalProperty* mark = i_cal_property_new_x("1");
    i_cal_property_set_x_name(mark, std::string(agentMark).c_str());
    i_cal_component_take_property(todo, mark);
    return todo;
}

void setCompleted(ICalComponent* task, bool completed, double now) {
    // Old values go first, so repeated calls do not pile up properties. Each round asks for the
    // first one again, because removing a property disturbs a walk in progress.
    for (const auto kind : {I_CAL_COMPLETED_PROPERTY, I_CAL_PERCENTCOMPLETE_PROPERTY}) {
        while (Property property = first(task, kind)) i_cal_component_remove_property(task, property.get());
    }
    i_cal_component_set_status(task, completed ? I_CAL_STATUS_COMPLETED : I_CAL_STATUS_NEEDSACTION);
    i_cal_component_take_property(task, i_cal_property_new_percentcomplete(completed ? 100 : 0));
    // A reopened task must be left without COMPLETED, since task() would read it as done again.
    if (completed) {
        Time at(utcTime(now));
        i_cal_component_take_property(task, i_cal_property_new_completed(at.get()));
    }
}

}  // namespace kettlemoor::eds
