/*
 * Checks how CalendarLink turns a store's raw events and reminders into today's lines, to-dos and
 * progress, and how it asks for access. FakeStore returns everything it holds, so choosing,
 * sorting and naming are left to the link. Times are seconds since 1970, and the fixture fixes the
 * zone to Seoul so that the machine's own zone has no effect. The store runs its callbacks before
 * returning, which lets the helpers read an answer straight after the call.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/calendar.h>

#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Drift/Day/DayCalendar.hpp"

namespace kettlemoor {
namespace {

using Event = CalendarStore::Event;
using Reminder = CalendarStore::Reminder;
using Due = CalendarStore::Due;

constexpr double hour = 3600;
// Monday 2 March 2026, 00:00 in Seoul.
constexpr double seoulMonday = 1772377200;

class FakeStore final : public CalendarStore {
public:
    // Access held and the ability to ask are separate sets, since the link has a different answer
    // for each combination.
    std::set<CalendarEntity> access{CalendarEntity::events, CalendarEntity::reminders};
    std::set<CalendarEntity> askable{CalendarEntity::events, CalendarEntity::reminders};
    bool grants = false;
    int asked = 0;
    std::vector<Event> stored;
    std::vector<Reminder> list;

    bool fullAccess(CalendarEntity type) const override { return access.contains(type); }
    bool canAsk(CalendarEntity type) const override { return askable.contains(type); }
    void requestAccess(CalendarEntity type, std::function<void(bool)> done) override {
        ++asked;
        // The grant is recorded before done runs, so the callback already finds access in place.
        if (grants) access.insert(type);
        done(grants);
    }
    // Hands out everything: the link must keep only what overlaps the window.
    std::vector<Event> events(double, double) const override { return stored; }
    std::vector<Reminder> reminders() const override { return list; }
    void complete(const std::string& id, std::function<void(bool)> done) override {
        for (auto& reminder : list) {
            if (reminder.id == id) {
                // Zero is still a completion time: what marks a reminder as done is that the
                // optional holds a value.
                reminder.completed = 0;
                // Returning here keeps done to a single call; falling out of the loop would also
                // report false.
                return done(true);
            }
        }
        done(false);
    }
};

// Flags are off and the attendee list is empty, so a test switches on just the property it is
// about.
Event event(std::optional<std::string> title, double start, double end) {
    return {std::move(title), start, end, false, false, false, {}, {}, {}};
}

struct CalendarLinkTest : ::testing::Test {
    FakeStore store;
    CalendarLink link{store, dayCalendar::inZone("Asia/Seoul")};

    // An empty result means the callback did not run, which is different from an answer of false.
    std::optional<bool> complete(const std::string& id) {
        std::optional<bool> saved;
        link.complete(id, [&](bool answer) { saved = answer; });
        return saved;
    }

    std::optional<std::string> request(CalendarEntity type) {
        // The outer optional says whether an answer came, the inner one holds the note. An inner
        // nullopt means the link is connected, so a plain optional would confuse success with
        // silence.
        std::optional<std::optional<std::string>> answer;
        link.request(type, [&](std::optional<std::string> note) { answer = note; });
        EXPECT_TRUE(answer) << "no answer";
        return answer.value_or("no answer");
    }
};

TEST_F(CalendarLinkTest, RequestAsksOnlyWhenItCanAndNamesTheKindInItsNotes) {
    // Access is still held here, yet the request fails: whether the store can ask is checked
    // before whether access exists.
    store.askable = {};
    EXPECT_EQ(request(CalendarEntity::events), "이 빌드에서는 캘린더를 연결할 수 없어요.");
    store.askable = {CalendarEntity::events};
    EXPECT_EQ(request(CalendarEntity::reminders), "이 빌드에서는 미리알림을 연결할 수 없어요.");
    EXPECT_EQ(store.asked, 0) << "a store that cannot ask is never asked";

    EXPECT_EQ(request(CalendarEntity::events), std::nullopt) << "access already there";
    EXPECT_EQ(store.asked, 0);

    // With no access and a store that can ask, the question is really put, once refused and once
    // granted, which gives the count of 2 below.
    store.access.clear();
    EXPECT_EQ(request(CalendarEntity::events), "켜져 있는 캘린더 목록을 찾지 못했어요. evolution-data-server가 설치돼 있는지, "
                                               "GNOME 캘린더나 Evolution에서 캘린더 목록을 켰는지 확인해 주세요.");
    store.grants = true;
    EXPECT_EQ(request(CalendarEntity::events), std::nullopt);
    EXPECT_EQ(store.asked, 2);
}

TEST_F(CalendarLinkTest, TodayLinesKeepTheFirstThreeRemainingEventsThatTheUserWillAttend) {
    const double now = seoulMonday + 10 * hour;
    Event declined = event("거절한 초대", now + hour, now + 2 * hour);
    // In each pair the first flag marks the user and the second a refusal. Both invitations have
    // another guest who declined, so they differ just in the user's own reply, and a refusal by
    // someone else must not hide the event.
    declined.attendees = {{false, true}, {true, true}};
    Event unanswered = event("답 안 한 초대", now + 5 * hour, now + 6 * hour);
    unanswered.attendees = {{false, true}, {true, false}};
    Event allDay = event("종일", seoulMonday, seoulMonday + 24 * hour);
    allDay.allDay = true;
    Event cancelled = event("취소된 회의", now + hour, now + 2 * hour);
    cancelled.cancelled = true;
    Event free = event("한가함", now + hour, now + 2 * hour);
    free.free = true;
    // Deliberately not in start order. At 10:00 the event running since 09:00 still counts, while
    // the one that ended a minute ago does not. The untitled one at 13:00 gets the fallback title.
    store.stored = {
        event("저녁", now + 8 * hour, now + 9 * hour),
        event("지난 회의", now - 2 * hour, now - 60),
        event(std::nullopt, now + 3 * hour, now + 4 * hour),
        event("진행 중", now - hour, now + hour),
        event("  CANCELED: 주간 회의", now + 2 * hour, now + 3 * hour),
        event("[취소] 점심", now + 2 * hour, now + 3 * hour),
        event("내일", seoulMonday + 24 * hour, seoulMonday + 25 * hour),
        declined, unanswered, allDay, cancelled, free,
    };
    EXPECT_EQ(link.todayLines(now, true), (std::vector<std::string>{"09:00 진행 중", "13:00 일정", "15:00 답 안 한 초대"}));
    // The limit of three belongs to the lines. The event list also keeps the fourth, at 18:00.
    const auto events = link.todayEvents(now);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back().title, "저녁");
    EXPECT_TRUE(link.todayLines(now, false).empty()) << "switched off";
    store.access.clear();
    EXPECT_TRUE(link.todayLines(now, true).empty()) << "no access";
}

// Leading spaces and tabs are skipped but a newline is not. The bracketed mark needs no colon, and
// the English words match in either spelling and in capitals.
TEST(CalendarLinkTitles, CancelledTitlesNeedTheMarkAtTheStartWithItsColon) {
    struct Case {
        const char* title;
        bool cancelled;
    };
    const Case cases[] = {
        {"취소: 회의", true},        {"취소됨:회의", true},   {"[취소] 점심", true},     {" \tCANCELED: standup", true},
        {"Cancelled: review", true}, {"취소 회의", false},    {"회의 취소: 알림", false}, {"\n취소: 회의", false},
        {"", false},                 {"canceled standup", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CalendarLink::cancelledTitle(c.title), c.cancelled) << "'" << c.title << "'";
}

TEST_F(CalendarLinkTest, TodaysRemindersAreTheOpenOnesDueTodayInDueOrder) {
    const double now = seoulMonday + 8 * hour;
    // The reminder without a time sorts as midnight and so comes before 09:30 and 21:00. The 30
    // February entry must be dropped: a lenient calendar would roll it over to 2 March, which is
    // the very day under test.
    store.list = {
        {"late", "저녁 약", Due{2026, 3, 2, 21, 0}, std::nullopt},
        {"untimed", "장보기", Due{2026, 3, 2, std::nullopt, 0}, std::nullopt},
        {"nameless", std::nullopt, Due{2026, 3, 2, 9, 30}, std::nullopt},
        {"yesterday", "어제 일", Due{2026, 3, 1, 10, 0}, std::nullopt},
        {"tomorrow", "내일 일", Due{2026, 3, 3, std::nullopt, 0}, std::nullopt},
        {"done", "끝낸 일", Due{2026, 3, 2, 7, 0}, seoulMonday + 7 * hour},
        {"no due", "언젠가", std::nullopt, std::nullopt},
        {"bad date", "없는 날", Due{2026, 2, 30, std::nullopt, 0}, std::nullopt},
    };
    EXPECT_EQ(link.todayReminders(now, true),
              (std::vector<std::string>{"할 일: 장보기", "할 일: 09:30 할 일", "할 일: 21:00 저녁 약"}));
    const auto todos = link.todayTodos(now, true);
    ASSERT_EQ(todos.size(), 3u);
    // A to-do without a time carries the start of the day and false in its last field, so midnight
    // is not mistaken for a real due time. With a time, 9.5 hours after midnight stands for 09:30
    // and the field is true.
    EXPECT_EQ(todos[0], (CalendarLink::Todo{"untimed", "장보기", seoulMonday, false}));
    EXPECT_EQ(todos[1], (CalendarLink::Todo{"nameless", "할 일", seoulMonday + 9.5 * hour, true}));
    EXPECT_TRUE(link.todayTodos(now, false).empty());
}

// Completions count by when they were done, whatever their due date: a, b and c make 3. Open ones
// count by due date: d and e add 2, giving 3 of 5. The overdue g is in neither group.
TEST_F(CalendarLinkTest, ProgressCountsTodaysCompletionsUpToNowBesideTheOpenOnes) {
    const double now = seoulMonday + 12 * hour;
    store.list = {
        {"a", "a", Due{2026, 3, 2, 9, 0}, seoulMonday + 9 * hour},
        {"b", "b", Due{2026, 3, 1, 9, 0}, seoulMonday + 1 * hour},  // yesterday's, done today
        {"c", "c", std::nullopt, seoulMonday + 11 * hour},
        {"d", "d", Due{2026, 3, 2, 15, 0}, std::nullopt},
        {"e", "e", Due{2026, 3, 2, 16, 0}, std::nullopt},
        {"f", "f", Due{2026, 3, 1, 9, 0}, seoulMonday - hour},          // done yesterday
        {"g", "g", Due{2026, 3, 1, 9, 0}, std::nullopt},                // overdue and open
    };
    EXPECT_EQ(link.todayProgress(now, true), (TodoProgress{3, 5}));
    store.list.clear();
    EXPECT_EQ(link.todayProgress(now, true), (TodoProgress{0, 0})) << "a day without reminders is no missing link";
    EXPECT_EQ(link.todayProgress(now, false), std::nullopt);
    store.access = {CalendarEntity::events};
    EXPECT_EQ(link.todayProgress(now, true), std::nullopt);
}

TEST_F(CalendarLinkTest, CompleteNeedsReminderAccessAndAReminderOfThatId) {
    store.list = {{"r1", "약", Due{2026, 3, 2, 9, 0}, std::nullopt}};
    EXPECT_EQ(complete("event-7"), false);
    store.access = {CalendarEntity::events};
    EXPECT_EQ(complete("r1"), false);
    EXPECT_FALSE(store.list[0].completed) << "nothing changes without access";
    store.access = {CalendarEntity::reminders};
    EXPECT_EQ(complete("r1"), true);
    EXPECT_TRUE(store.list[0].completed);
}

// The two midnights lie 90000 seconds apart, which is 25 hours. A day taken as 24 hours would end
// at 23:00 local time and lose both 23:30 entries.
TEST(CalendarLinkDays, TodayEndsAtTheNextLocalMidnightOnALongDay) {
    // 1 November 2026 in New York has 25 hours: the clocks go back at 02:00.
    constexpr double start = 1793505600, nextMidnight = 1793595600;
    FakeStore store;
    CalendarLink link(store, dayCalendar::inZone("America/New_York"));
    store.list = {
        {"late", "늦은 일", Due{2026, 11, 1, 23, 30}, std::nullopt},
        {"tomorrow", "내일 일", Due{2026, 11, 2, std::nullopt, 0}, std::nullopt},
    };
    // The second event starts exactly at the next midnight, so the end of the day must be
    // exclusive.
    store.stored = {event("늦은 회의", nextMidnight - 1800, nextMidnight), event("내일 아침", nextMidnight, nextMidnight + hour)};
    const double now = start + 20 * hour;
    EXPECT_EQ(link.todayReminders(now, true), (std::vector<std::string>{"할 일: 23:30 늦은 일"}));
    EXPECT_EQ(link.todayLines(now, true), (std::vector<std::string>{"23:30 늦은 회의"}));
}

}  // namespace
}  // namespace kettlemoor
