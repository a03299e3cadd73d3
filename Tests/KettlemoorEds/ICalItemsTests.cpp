/*
 * Checks how iCalendar text becomes event and task items, and how items the program writes read
 * back. Cases wrap a few lines in a component, hand it to occurrences() or task() with the Reading
 * from seoul(), and compare times in seconds since 1970. That Reading supplies the zone for times
 * that name none, the lookup for named zones and the user's address, so the expected values are
 * worked out on Seoul's clock. Components stay owned by GRef while raw pointers to them are in
 * use.
 */
#include <gtest/gtest.h>

#include <libecal/libecal.h>

#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Eds/GLibRef.hpp"
#include "Kettlemoor/Eds/ICalItems.hpp"

using namespace kettlemoor;
using namespace kettlemoor::eds;

namespace {

// 2025-03-03 00:00 in Seoul (a Monday).
constexpr double seoulMonday = 1740927600;
// In seconds. Seoul has no daylight saving time in 2025, so seoulMonday plus whole days is
// midnight there again.
constexpr double hour = 3600, day = 86'400;

// Owns one component parsed from text. get() only lends the pointer, which is good for as long as
// this object lives.
struct Component {
    GRef<ICalComponent> held;
    explicit Component(const std::string& text) : held(i_cal_component_new_from_string(text.c_str())) {}
    ICalComponent* get() const { return held.get(); }
};

// iCalendar lines end in CRLF, so the lines passed in must bring their own. The UID is the same
// for each event made here, which is what ties a series to its moved occurrences.
std::string vevent(const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:u1\r\n" + lines + "END:VEVENT\r\n";
}

Reading seoul() {
    Reading reading;
    reading.local = i_cal_timezone_get_builtin_timezone("Asia/Seoul");
    // The lookup answers null for a zone name that libical does not know, such as Nowhere/Land.
    reading.zones = [](const char* tzid) { return i_cal_timezone_get_builtin_timezone(tzid); };
    reading.me = {"me@example.com"};
    return reading;
}

// held owns the components until occurrences() has returned, since the second vector only borrows
// them. Without other limits the window is the week from Monday the 3rd up to Monday the 10th.
std::vector<EventItem> read(const std::vector<std::string>& texts, double from = seoulMonday, double to = seoulMonday + 7 * day) {
    std::vector<Component> held;
    std::vector<ICalComponent*> components;
    for (const auto& text : texts) held.emplace_back(text);
    for (const auto& component : held) components.push_back(component.get());
    return occurrences(components, from, to, seoul());
}

}  // namespace

TEST(ICalItems, ReadsEachTimeInTheZoneItNames) {
    struct Case {
        const char* name;
        std::string lines;
        double start, end;
        bool allDay;
    };
    // New York is at UTC-5 on this date, so 09:00 there is 14:00 UTC and 23:00 in Seoul. An end
    // given as a date is not included: from the 4th to the 6th covers two days and stops at
    // seoulMonday + 3 * day. Without an end, a dated event lasts one day and a timed one has no
    // length.
    const Case cases[] = {
        {"zone", "DTSTART;TZID=Asia/Seoul:20250303T090000\r\nDTEND;TZID=Asia/Seoul:20250303T100000\r\n",
         seoulMonday + 9 * hour, seoulMonday + 10 * hour, false},
        {"other zone", "DTSTART;TZID=America/New_York:20250303T090000\r\nDTEND;TZID=America/New_York:20250303T093000\r\n",
         seoulMonday + 23 * hour, seoulMonday + 23.5 * hour, false},
        {"utc", "DTSTART:20250303T000000Z\r\nDTEND:20250303T010000Z\r\n", seoulMonday + 9 * hour, seoulMonday + 10 * hour, false},
        {"floating is the user's", "DTSTART:20250303T090000\r\nDURATION:PT45M\r\n", seoulMonday + 9 * hour,
         seoulMonday + 9.75 * hour, false},
        {"a day", "DTSTART;VALUE=DATE:20250304\r\n", seoulMonday + day, seoulMonday + 2 * day, true},
        {"two days", "DTSTART;VALUE=DATE:20250304\r\nDTEND;VALUE=DATE:20250306\r\n", seoulMonday + day,
         seoulMonday + 3 * day, true},
        {"no end", "DTSTART;TZID=Asia/Seoul:20250303T090000\r\n", seoulMonday + 9 * hour, seoulMonday + 9 * hour, false},
    };
    for (const auto& c : cases) {
        const auto found = read({vevent("SUMMARY:회의\r\n" + c.lines)});
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].start, c.start) << c.name;
        EXPECT_EQ(found[0].end, c.end) << c.name;
        EXPECT_EQ(found[0].allDay, c.allDay) << c.name;
        EXPECT_EQ(found[0].title, "회의") << c.name;
    }
}

TEST(ICalItems, LeavesOutEventsWhoseTimesCannotBeRead) {
    // An event is dropped whole rather than shown at a guessed time. That holds for an unknown
    // zone on either the start or the end, for a month 13, a 30 February or an hour 25, and for an
    // end before its start.
    const std::string cases[] = {
        "SUMMARY:no start\r\n",
        "DTSTART;TZID=Nowhere/Land:20250303T090000\r\nDTEND;TZID=Nowhere/Land:20250303T100000\r\n",
        "DTSTART;TZID=Asia/Seoul:20250303T090000\r\nDTEND;TZID=Nowhere/Land:20250303T100000\r\n",
        "DTSTART:20251345T990000\r\n",
        "DTSTART:not a time\r\n",
        "DTSTART:20250230T090000Z\r\n",
        "DTSTART:20250303T250000Z\r\n",
        "DTSTART;TZID=Asia/Seoul:20250303T100000\r\nDTEND;TZID=Asia/Seoul:20250303T090000\r\n",
    };
    for (const auto& lines : cases) EXPECT_TRUE(read({vevent(lines)}).empty()) << lines;
    // The readable one beside them still shows.
    EXPECT_EQ(read({vevent("DTSTART:20251345T990000\r\n"), "BEGIN:VEVENT\r\nUID:u2\r\nDTSTART:20250303T000000Z\r\nEND:VEVENT\r\n"})
                  .size(),
              1u);
}

TEST(ICalItems, CutsLongTextsAndNeverReadsTheDescription) {
    // The title and the place are both longer than maxText and must come back as exactly their
    // first maxText characters. The two-million-character description must not keep the event from
    // being read.
    const std::string longTitle(5000, 'a');
    const std::string description(2'000'000, 'x');
    const auto found =
        read({vevent("DTSTART:20250303T000000Z\r\nSUMMARY:" + longTitle + "\r\nLOCATION:" + std::string(3000, 'b') +
                     "\r\nDESCRIPTION:" + description + "\r\n")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, std::string(maxText, 'a'));
    EXPECT_EQ(found[0].location, std::string(maxText, 'b'));
}

TEST(ICalItems, ReadsStatusAvailabilityAndTheUsersAnswer) {
    // The second address differs from the one in seoul() by its letter case and the mailto:
    // prefix, and it must still be recognised as the user's. TRANSPARENT means that the event does
    // not take up the time, hence free.
    const auto found = read({vevent("DTSTART:20250303T000000Z\r\nSTATUS:CANCELLED\r\nTRANSP:TRANSPARENT\r\n"
                                    "ATTENDEE;PARTSTAT=ACCEPTED:mailto:boss@example.com\r\n"
                                    "ATTENDEE;PARTSTAT=DECLINED:mailto:ME@example.com\r\n")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].cancelled);
    EXPECT_TRUE(found[0].free);
    ASSERT_EQ(found[0].attendees.size(), 2u);
    EXPECT_FALSE(found[0].attendees[0].currentUser);
    EXPECT_TRUE(found[0].attendees[1].currentUser);
    EXPECT_TRUE(found[0].attendees[1].declined);
}

TEST(ICalItems, UnrollsASeriesWithoutItsSkippedAndMovedOccurrences) {
    // Daily from 24 February for 20 times runs to 15 March, so before any exceptions each day of
    // the window has an occurrence at 10:00.
    const std::string series = vevent("SUMMARY:주간 회의\r\nDTSTART;TZID=Asia/Seoul:20250224T100000\r\n"
                                      "DTEND;TZID=Asia/Seoul:20250224T110000\r\nRRULE:FREQ=DAILY;COUNT=20\r\n"
                                      "EXDATE;TZID=Asia/Seoul:20250304T100000\r\n");
    // The 5th of March moved to the 20th; the 6th moved to the afternoon and was renamed.
    const std::string movedOut = vevent("SUMMARY:주간 회의\r\nRECURRENCE-ID;TZID=Asia/Seoul:20250305T100000\r\n"
                                        "DTSTART;TZID=Asia/Seoul:20250320T100000\r\nDTEND;TZID=Asia/Seoul:20250320T110000\r\n");
    const std::string movedIn = vevent("SUMMARY:오후 회의\r\nRECURRENCE-ID;TZID=Asia/Seoul:20250306T100000\r\n"
                                       "DTSTART;TZID=Asia/Seoul:20250306T150000\r\nDTEND;TZID=Asia/Seoul:20250306T160000\r\n");
    const auto found = read({series, movedOut, movedIn});
    std::vector<double> starts;
    for (const auto& item : found) starts.push_back(item.start);
    // The 4th is skipped by EXDATE, the 5th has left the window, and the 6th shows at 15:00
    // instead of 10:00. That leaves the 3rd, 6th, 7th, 8th and 9th, in order of their starts.
    const std::vector<double> expected{seoulMonday + 10 * hour, seoulMonday + 3 * day + 15 * hour,
                                       seoulMonday + 4 * day + 10 * hour, seoulMonday + 5 * day + 10 * hour,
                                       seoulMonday + 6 * day + 10 * hour};
    EXPECT_EQ(starts, expected);
    ASSERT_EQ(found.size(), expected.size());
    EXPECT_EQ(found[1].title, "오후 회의");
    EXPECT_EQ(found[0].title, "주간 회의");
}

TEST(ICalItems, ShowsAnOccurrenceThatBeganBeforeTheWindow) {
    // The first occurrence runs from Sunday 23:00 to Monday 01:00 and so overlaps the window by an
    // hour. The second, on Sunday the 9th, lies past this one-day window.
    const auto found = read({vevent("DTSTART;TZID=Asia/Seoul:20250302T230000\r\nDTEND;TZID=Asia/Seoul:20250303T010000\r\n"
                                    "RRULE:FREQ=WEEKLY;COUNT=2\r\n")},
                            seoulMonday, seoulMonday + day);
    ASSERT_EQ(found.size(), 1u);
    // The start is reported as it is, not cut to the edge of the window.
    EXPECT_EQ(found[0].start, seoulMonday - hour);
}

TEST(ICalItems, ReadsTasksDueOnADayOrAtATime) {
    struct Case {
        const char* name;
        std::string lines;
        std::optional<CalendarStore::Due> due;
        std::optional<double> completed;
    };
    // A due time is turned to Seoul's clock: 00:30 UTC is 09:30, and 01:00 in Paris, at UTC+1, is
    // 09:00. A due date alone has no hour. A finished task without a known time gets 0.0, which
    // sets it apart from an open one, whose completed is empty.
    const Case cases[] = {
        {"day", "DUE;VALUE=DATE:20250304\r\n", CalendarStore::Due{2025, 3, 4, std::nullopt, 0}, std::nullopt},
        {"time in utc", "DUE:20250303T003000Z\r\n", CalendarStore::Due{2025, 3, 3, 9, 30}, std::nullopt},
        {"time in a zone", "DUE;TZID=Europe/Paris:20250303T010000\r\n", CalendarStore::Due{2025, 3, 3, 9, 0}, std::nullopt},
        {"no due", "", std::nullopt, std::nullopt},
        {"done", "COMPLETED:20250303T000000Z\r\nSTATUS:COMPLETED\r\n", std::nullopt, seoulMonday + 9 * hour},
        {"done at no known time", "STATUS:COMPLETED\r\n", std::nullopt, 0.0},
    };
    for (const auto& c : cases) {
        Component component("BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:장보기\r\n" + c.lines + "END:VTODO\r\n");
        const auto found = task(component.get(), seoul());
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->title, "장보기") << c.name;
        ASSERT_EQ(found->due.has_value(), c.due.has_value()) << c.name;
        if (c.due) {
            EXPECT_EQ(found->due->year, c.due->year) << c.name;
            EXPECT_EQ(found->due->month, c.due->month) << c.name;
            EXPECT_EQ(found->due->day, c.due->day) << c.name;
            EXPECT_EQ(found->due->hour, c.due->hour) << c.name;
            EXPECT_EQ(found->due->minute, c.due->minute) << c.name;
        }
        EXPECT_EQ(found->completed, c.completed) << c.name;
    }
    // A task with no due is kept, but one whose due cannot be read is dropped whole.
    for (const char* broken : {"DUE;TZID=Nowhere/Land:20250303T010000\r\n", "DUE:20251399T250000\r\n"}) {
        Component component(std::string("BEGIN:VTODO\r\nUID:t1\r\n") + broken + "END:VTODO\r\n");
        EXPECT_FALSE(task(component.get(), seoul())) << broken;
    }
}

TEST(ICalItems, WhatTheAgentWritesReadsBackWithItsMark) {
    // The comma, the semicolon and the line break have special meaning in iCalendar text, so the
    // title must come back with each of them unchanged.
    GRef<ICalComponent> event(newEvent("점심, 약속; \"맛집\"\n2층", seoulMonday + 12 * hour, seoulMonday + 13 * hour,
                                       std::string("강남역"), std::string("메모")));
    i_cal_component_set_uid(event.get(), "made");
    const auto events = occurrences({event.get()}, seoulMonday, seoulMonday + day, seoul());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "점심, 약속; \"맛집\"\n2층");
    EXPECT_EQ(events[0].start, seoulMonday + 12 * hour);
    EXPECT_EQ(events[0].end, seoulMonday + 13 * hour);
    EXPECT_EQ(events[0].location, "강남역");
    EXPECT_TRUE(events[0].byProgram);
    // A property of another name beginning with X- must not pass for the program's own mark.
    Component plain(vevent("DTSTART:20250303T000000Z\r\nX-OTHER-AGENT:1\r\n"));
    EXPECT_FALSE(byProgram(plain.get()));

    // Through text and back, as the store keeps it.
    gchar* text = i_cal_component_as_ical_string(event.get());
    Component stored(text);
    // The string belongs to the caller. Parsing has already built a separate component from it, so
    // it can go now.
    g_free(text);
    EXPECT_TRUE(byProgram(stored.get()));

    ICalTimezone* local = i_cal_timezone_get_builtin_timezone("Asia/Seoul");
    // The fourth argument is 17:30 on that Monday and yields one VALARM; the dated task below
    // passes none and gets no alarm.
    GRef<ICalComponent> timed(newTask("보고서", std::nullopt, CalendarStore::Due{2025, 3, 3, 17, 30}, seoulMonday + 17.5 * hour, local));
    GRef<ICalComponent> dated(newTask("청소", std::string("거실"), CalendarStore::Due{2025, 3, 4, std::nullopt, 0}, std::nullopt, local));
    const auto first = task(timed.get(), seoul());
    const auto second = task(dated.get(), seoul());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->due->hour, 17);
    EXPECT_EQ(first->due->minute, 30);
    EXPECT_EQ(first->due->day, 3);
    // A due date without a time must not come back as midnight, so the hour stays empty.
    EXPECT_FALSE(second->due->hour);
    EXPECT_EQ(second->due->day, 4);
    EXPECT_TRUE(first->byProgram);
    EXPECT_EQ(i_cal_component_count_components(timed.get(), I_CAL_VALARM_COMPONENT), 1);
    EXPECT_EQ(i_cal_component_count_components(dated.get(), I_CAL_VALARM_COMPONENT), 0);

    setCompleted(timed.get(), true, seoulMonday + 20 * hour);
    EXPECT_EQ(task(timed.get(), seoul())->completed, seoulMonday + 20 * hour);
    // Undoing must clear the time altogether, since 0.0 would still read as finished.
    setCompleted(timed.get(), false, seoulMonday + 21 * hour);
    EXPECT_EQ(task(timed.get(), seoul())->completed, std::nullopt);
}
