/*
 * Drives the calendar alerts with a hand-moved clock and an in-memory calendar, and checks which
 * line is said, at which second and for how long. A test sets the switch and the leads, fills the
 * store, starts the alerts and moves the queue. What comes out of the say hook lands in one list
 * together with the queue's time, so moment and wording are compared exactly. The store answers
 * reads within the call itself, so the waiting that matters here is on the queue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Assistant/Alerts/CalendarAlerts.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Settings/Nudge.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using Event = CalendarStore::Event;
using namespace std::chrono_literals;

constexpr double minute = 60;
constexpr double t0 = 1'800'000'000;

// A calendar held in a vector. Its callbacks run before the call returns, so a read needs no queue
// turn to finish. Writing to stored directly is silent; a test then emits changed itself, or uses
// put.
class FakeStore final : public CalendarStore {
public:
    bool access = true;
    std::vector<Event> stored;
    std::vector<std::pair<double, double>> windows;  // what whenRead was asked for

    bool fullAccess(CalendarEntity) const override { return access; }
    bool canAsk(CalendarEntity) const override { return true; }
    void requestAccess(CalendarEntity, std::function<void(bool)> done) override { done(access); }
    void whenRead(double from, double to, std::function<void()> done) override {
        windows.emplace_back(from, to);
        done();
    }
    std::vector<Event> events(double from, double to) const override {
        std::vector<Event> found;
        // Overlap, not containment: an event that began before the window but has not ended is
        // still returned. The alerts therefore do get to see running meetings and must pass over
        // them themselves.
        for (const auto& event : stored)
            if (event.end > from && event.start < to) found.push_back(event);
        return found;
    }
    std::vector<Reminder> reminders() const override { return {}; }
    void complete(const std::string&, std::function<void(bool)> done) override { done(false); }

    void put(Event event) {
        stored.push_back(std::move(event));
        changed.emit();
    }
};

// Builds a 30 minute event. The default id is shared, so two meetings made without an id count as
// the same event at two starts; events that stand side by side in a test need ids of their own.
Event meeting(std::string title, double start, std::string id = "cal/1") {
    Event event;
    event.title = std::move(title);
    event.start = start;
    event.end = start + 30 * minute;
    event.id = std::move(id);
    return event;
}

// One spoken alert: the text, how long it is to stay, and the clock time at which the hook was
// called. The defaulted comparison is exact on the doubles, which holds because the expected
// values come from the same whole-second sums.
struct Said {
    std::string line;
    double seconds = 0;
    double at = 0;
    friend bool operator==(const Said&, const Said&) = default;
};

struct CalendarAlertsTest : ::testing::Test {
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    AssistantSettings settings{defaults};
    FakeStore store;
    bool polite = false;
    std::vector<Said> said;
    // Declared last on purpose: it is built from the settings, store and queue above it, and its
    // hooks read polite and write said. Being last it is also destroyed first, while those members
    // still live.
    CalendarAlerts alerts{settings, store, queue,
                          {.polite = [this] { return polite; },
                           .say = [this](const std::string& line, double seconds) {
                               said.push_back({line, seconds, queue.clock().now()});
                           }}};

    // The clock is set before a test can call start, so times are counted from t0 and not from
    // wherever the queue's clock begins.
    CalendarAlertsTest() {
        queue.clock().setNow(t0);
        settings.calendar.set(true);
        // The user's own line, so that what is said can be read exactly.
        settings.lines.set({{"nudge.calendar", "{제목} {분}"}});
    }

    // Turns a moment into the step the queue has to take from its present time. Moments must not
    // go backwards, since an earlier one would give a negative step.
    void advanceTo(double moment) { queue.advance(std::chrono::duration<double>(moment - queue.clock().now())); }
    std::vector<std::string> lines() const {
        std::vector<std::string> found;
        for (const auto& one : said) found.push_back(one.line);
        return found;
    }
};

// With the start 40 minutes after t0, the leads fall at t0 + 25 and t0 + 35 minutes. The second
// value of each alert is the time left, 900 and 300 seconds, which keeps the line up until the
// meeting begins.
TEST_F(CalendarAlertsTest, EachLeadIsSaidOnceAtItsMomentAndStaysUntilTheStart) {
    settings.calendarLeads.set({15, 5});
    const double start = t0 + 40 * minute;
    store.stored = {meeting("팀 회의", start)};
    alerts.start();
    queue.runPending();

    // One second short of the lead, so an alert that comes early by rounding is caught.
    advanceTo(start - 15 * minute - 1);
    EXPECT_TRUE(said.empty()) << "a second before the first lead";
    store.changed.emit();  // any change makes it look again, which says nothing twice
    advanceTo(start - 15 * minute);
    ASSERT_EQ(said, (std::vector<Said>{{"팀 회의 15", 15 * minute, start - 15 * minute}}));

    store.changed.emit();
    advanceTo(start - 5 * minute);
    store.changed.emit();
    EXPECT_EQ(said.back(), (Said{"팀 회의 5", 5 * minute, start - 5 * minute}));
    // Goes an hour past the start, so a repeat or a late third alert would have had time to show.
    advanceTo(start + 60 * minute);
    EXPECT_EQ(lines(), (std::vector<std::string>{"팀 회의 15", "팀 회의 5"}));

    // Moved to later: its new start is announced again.
    store.stored = {meeting("팀 회의", start + 2 * 3600)};
    // The moved event keeps the id cal/1, so an id alone cannot be what marks a lead as said: the
    // new start has to count too, or the last two lines would never come.
    store.changed.emit();
    advanceTo(start + 2 * 3600);
    EXPECT_EQ(lines(), (std::vector<std::string>{"팀 회의 15", "팀 회의 5", "팀 회의 15", "팀 회의 5"}));
}

// 7 minutes 20 seconds are left, which is inside both leads. The minutes are rounded up, 440 / 60
// = 7.3 to 8, while the display time stays at the exact 440 seconds.
TEST_F(CalendarAlertsTest, AnEventAddedLateIsSaidAtOnceWithTheMinutesLeftAndOnlyOnce) {
    settings.calendarLeads.set({30, 10});
    alerts.start();
    queue.runPending();
    store.put(meeting("점심", t0 + 7 * minute + 20));
    // This one began a minute ago and runs for another 29, so the store still returns it, yet
    // nothing may be said of it. No queue turn lies between put and the check: the alert comes
    // from the change signal itself.
    store.put(meeting("이미 시작", t0 - minute, "cal/2"));
    EXPECT_EQ(said, (std::vector<Said>{{"점심 8", 7 * minute + 20, t0}})) << "both leads went by: one alert";
    advanceTo(t0 + 3600);
    EXPECT_EQ(said.size(), 1U);
}

// Each silent event differs from a spoken one in a single trait: the all-day flag, cancelled,
// free, declined, or a title marked as cancelled. They share one start, so a trait that was
// ignored would show up as an extra line.
TEST_F(CalendarAlertsTest, SaysOnlyOfEventsTheAssistantSpeaksOf) {
    const double start = t0 + 20 * minute;
    auto allDay = meeting("종일", start, "a");
    allDay.allDay = true;
    auto cancelled = meeting("취소된 일정", start, "b");
    cancelled.cancelled = true;
    auto free = meeting("한가함", start, "c");
    free.free = true;
    auto declined = meeting("불참", start, "d");
    declined.attendees = {{.currentUser = true, .declined = true}};
    auto invited = meeting("초대", start, "e");
    // The counterpart of the declined event: someone else refused and the user did not, so the
    // meeting still stands for the user.
    invited.attendees = {{.currentUser = false, .declined = true}, {.currentUser = true, .declined = false}};
    store.stored = {allDay, cancelled, free, declined, meeting("[취소] 회의", start, "f"), invited,
                    meeting("다음 회의", start + minute, "g")};
    alerts.start();
    advanceTo(start);
    // At the default lead of 10 minutes.
    EXPECT_EQ(lines(), (std::vector<std::string>{"초대 10", "다음 회의 10"}));
}

// Goes through off, on, off and on again with one alerts object, so the switch has to be followed
// while running and not only at start.
TEST_F(CalendarAlertsTest, FollowsTheSwitchAndTheStoredLeads) {
    settings.calendar.set(false);
    const double start = t0 + 3600;
    store.stored = {meeting("회의", start)};
    alerts.start();
    advanceTo(start - 10 * minute);
    EXPECT_TRUE(said.empty());
    EXPECT_TRUE(store.windows.empty()) << "switched off, the calendar is not even read";

    settings.calendar.set(true);
    settings.calendarLeads.set({5});
    queue.runPending();
    ASSERT_FALSE(store.windows.empty());
    // The read window opens at the present moment, which is start - 10 minutes after the advance
    // above, and not at the time of start().
    EXPECT_DOUBLE_EQ(store.windows.back().first, start - 10 * minute);
    EXPECT_GE(store.windows.back().second, start - 10 * minute + CalendarAlerts::lookAhead) << "a day ahead";
    advanceTo(start - 5 * minute);
    EXPECT_EQ(lines(), (std::vector<std::string>{"회의 5"}));

    store.stored = {meeting("회의", start + 3600, "cal/2")};
    store.changed.emit();
    // At this point the alert for cal/2 is 55 minutes before its new start's lead, so turning the
    // switch off has to cancel something already planned.
    settings.calendar.set(false);
    queue.runPending();
    advanceTo(start + 3600);
    EXPECT_EQ(said.size(), 1U) << "switched off before the next lead";

    settings.calendar.set(true);
    // Neither zero nor a negative lead yields an alert, and the default does not step in: a lead
    // of 10 would have been heard 10 minutes before the event at start + 7200.
    settings.calendarLeads.set({0, -5});
    store.stored = {meeting("회의", start + 7200, "cal/3")};
    queue.runPending();
    advanceTo(start + 7200);
    EXPECT_EQ(said.size(), 1U) << "no lead that can be said";
}

// An empty title is spoken as "일정", and the place is passed on. The event lies exactly 10 minutes
// ahead, the default lead, so it is due the moment start() runs and no queue turn is needed.
TEST_F(CalendarAlertsTest, TheCannedLineSpeaksAtThePersonasLevelAndNamesThePlace) {
    settings.lines.set({});
    auto event = meeting("", t0 + 10 * minute);
    event.location = "3층 회의실";
    for (const bool level : {false, true}) {
        polite = level;
        said.clear();
        store.stored = {event};
        // A new object for each level, because one that had already spoken of this event would
        // stay silent the second time. The fixture's own alerts is never started here.
        CalendarAlerts fresh{settings, store, queue,
                             {.polite = [this] { return polite; },
                              .say = [this](const std::string& line, double seconds) {
                                  said.push_back({line, seconds, queue.clock().now()});
                              }}};
        fresh.start();
        ASSERT_EQ(said.size(), 1U) << level;
        // There may be several wordings for one level, so the test builds the same nudge and asks
        // only that the spoken line is among them.
        const auto canned = Nudge{Nudge::Calendar{"일정", 10, "3층 회의실"}}.templates(level);
        EXPECT_NE(std::find(canned.begin(), canned.end(), said.front().line), canned.end()) << said.front().line;
    }
}

}  // namespace
}  // namespace kettlemoor
