/*
 * Drives the nudge rules with made-up readings, so that time, battery and load are exact.
 * NudgeRules::due looks at a reading, the user's choice and the running state and returns the
 * nudge to tell, if there is one; NudgeRules::said then records that it was told. The state has to
 * be carried from call to call, because due also updates it, as the charging and busy stretch
 * tests rely on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Nudges/NudgeRules.hpp"

using namespace kettlemoor;
using NudgeRules::Choice;
using NudgeRules::Reading;
using NudgeRules::State;

namespace {

constexpr double t0 = 1'767'000'000;

// A Wednesday at 15:00, the battery full and the machine idle.
Reading at(double now = t0, int minute = 15 * 60, int weekday = 4) {
    // Minutes count from midnight, so 15 * 60 is 15:00, and weekdays count from 1 for Sunday,
    // which makes 4 a Wednesday. The fields are set independently: moving now changes neither
    // minute nor day.
    Reading reading;
    reading.now = now;
    reading.minute = minute;
    reading.weekday = weekday;
    reading.day = "2026-12-30";
    reading.battery = 90;
    return reading;
}

Choice greeting(std::set<WorkSchedule::Greet> greet) {
    Choice choice;
    choice.schedule.greet = std::move(greet);
    return choice;
}

TEST(NudgeRules, TheDueNudgeFollowsTheTriggersTheSettingsAndTheSpacing) {
    using G = WorkSchedule::Greet;
    const Choice rarely;
    Choice off;
    off.frequency = NudgeFrequency::off;
    Choice muted;
    // The mute ends a minute after t0, so it still covers a reading taken at t0.
    muted.mutedUntil = t0 + 60;
    Choice often;
    often.frequency = NudgeFrequency::often;
    const auto low = [](int percent, bool charging = false) {
        Reading r = at();
        r.battery = percent;
        r.charging = charging;
        return r;
    };
    Reading hot = at();
    hot.hot = true;
    Reading runaway = at();
    runaway.runaway = "node";
    State fired;
    fired.batteryFired = true;
    fired.hotFired = true;
    State justNow;
    // The three gaps probe the spacing. After 30 seconds even a low battery waits, after two
    // minutes the battery and the lunch greeting may speak, and after twenty minutes heat still
    // waits under the rare setting but not under the frequent one.
    justNow.last = t0 - 30;
    State twoMinutes;
    twoMinutes.last = t0 - 120;
    State twentyMinutes;
    twentyMinutes.last = t0 - 1200;
    State greeted;
    // Greetings are remembered by name with the day they were given, so yesterday's date does not
    // block today's.
    greeted.greeted["morning"] = "2026-12-30";
    State greetedYesterday;
    greetedYesterday.greeted["morning"] = "2026-12-29";
    struct Case {
        const char* name;
        Reading reading;
        Choice choice;
        State state;
        std::optional<Nudge> due;
    };
    // Several rows sit on a boundary. A battery at 10% is told and at 11% is not; a morning
    // greeting is due at 9:10 but no longer at 10:05; and at 17:52 the leave nudge carries 18:00
    // minus 17:52, that is 8 minutes, while at 18:00 sharp nothing is due.
    const std::vector<Case> cases{
        {"nothing happening", at(), rarely, {}, std::nullopt},
        {"the battery at 10%", low(10), rarely, {}, Nudge{Nudge::BatteryLow{10}}},
        {"the battery at 11%", low(11), rarely, {}, std::nullopt},
        {"low but plugged in", low(8, true), rarely, {}, std::nullopt},
        {"low and told already", low(8), rarely, fired, std::nullopt},
        {"low, said something half a minute ago", low(8), rarely, justNow, std::nullopt},
        {"low, said something two minutes ago", low(8), rarely, twoMinutes, Nudge{Nudge::BatteryLow{8}}},
        {"low while off", low(8), off, {}, std::nullopt},
        {"low while muted", low(8), muted, {}, std::nullopt},
        {"hot", hot, rarely, {}, Nudge{Nudge::Hot{}}},
        {"hot and told already", hot, rarely, fired, std::nullopt},
        {"hot, rarely, twenty minutes after the last", hot, rarely, twentyMinutes, std::nullopt},
        {"hot, often, twenty minutes after the last", hot, often, twentyMinutes, Nudge{Nudge::Hot{}}},
        {"a runaway program", runaway, rarely, {}, Nudge{Nudge::Runaway{"node"}}},
        {"the morning of a work day", at(t0, 9 * 60 + 10), greeting({G::morning}), {}, Nudge{Nudge::Morning{}}},
        {"the morning, greeted yesterday", at(t0, 9 * 60 + 10), greeting({G::morning}), greetedYesterday,
         Nudge{Nudge::Morning{}}},
        {"the morning, greeted today", at(t0, 9 * 60 + 10), greeting({G::morning}), greeted, std::nullopt},
        {"the morning of a Sunday", at(t0, 9 * 60 + 10, 1), greeting({G::morning}), {}, std::nullopt},
        {"late in the morning", at(t0, 10 * 60 + 5), greeting({G::morning}), {}, std::nullopt},
        {"the morning, greeting not chosen", at(t0, 9 * 60 + 10), greeting({G::lunch}), {}, std::nullopt},
        {"lunch", at(t0, 12 * 60 + 5), greeting({G::lunch}), twoMinutes, Nudge{Nudge::Lunch{}}},
        {"eight minutes before the end of work", at(t0, 17 * 60 + 52), greeting({G::leave}), {}, Nudge{Nudge::Leave{8}}},
        {"the end of work has passed", at(t0, 18 * 60), greeting({G::leave}), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // due takes the state by reference and may change it, so each row works on its own copy of
        // the constant table entry.
        State state = c.state;
        EXPECT_EQ(NudgeRules::due(c.reading, c.choice, state), c.due) << c.name;
    }
}

TEST(NudgeRules, AStateIsToldOnceWhileItLastsAndAgainAfterItEnded) {
    const Choice choice;
    State state;
    Reading low = at();
    low.battery = 9;
    const auto said = NudgeRules::due(low, choice, state);
    ASSERT_EQ(said, Nudge{Nudge::BatteryLow{9}});
    // due alone does not mark the nudge as told. Without this call the 5% reading below would be
    // announced again.
    NudgeRules::said(*said, low, state);
    // Three hours is far beyond the battery's spacing, so the silence that follows comes from the
    // low state having been told already.
    low.now += 3 * 3600;
    low.battery = 5;
    EXPECT_EQ(NudgeRules::due(low, choice, state), std::nullopt) << "still low: not again";
    Reading charged = low;
    charged.now += 3600;
    charged.battery = 60;
    // This call matters although it returns nothing: it shows the rules a charged battery, which
    // ends the low state and lets the later 5% reading be told.
    EXPECT_EQ(NudgeRules::due(charged, choice, state), std::nullopt);
    low.now = charged.now + 3 * 3600;
    EXPECT_EQ(NudgeRules::due(low, choice, state), Nudge{Nudge::BatteryLow{5}}) << "low again after a charge";
}

TEST(NudgeRules, ALongBusyStretchThatSettledIsAFinishedTask) {
    struct Case {
        const char* name;
        double busy;   // seconds
        double quiet;  // seconds after it
        std::optional<Nudge> due;
    };
    const Case cases[] = {
        {"six minutes, then a minute quiet", 360, 60, Nudge{Nudge::TaskDone{6}}},
        {"six minutes, quiet only half a minute", 360, 30, std::nullopt},
        {"two minutes", 120, 60, std::nullopt},
    };
    for (const Case& c : cases) {
        State state;
        const Choice choice;
        std::optional<Nudge> last;
        // One reading a minute with both ends included: 360 seconds give seven readings that span
        // six minutes, the number TaskDone{6} carries.
        for (double t = 0; t <= c.busy; t += 60) {
            Reading r = at(t0 + t);
            r.cpu = 0.9;
            last = NudgeRules::due(r, choice, state);
            EXPECT_EQ(last, std::nullopt) << c.name << " while busy";
        }
        // These readings leave cpu at its default, which counts as quiet. They continue the same
        // state at 30 and 60 seconds after the last busy one, and last keeps the final result, so
        // the first row checks the answer at 60 seconds and the second the one at 30.
        for (double t = 30; t <= c.quiet; t += 30) last = NudgeRules::due(at(t0 + c.busy + t), choice, state);
        EXPECT_EQ(last, c.due) << c.name;
    }
}

}  // namespace
