/*
 * Exercises the focus timer through FocusRig, which supplies the settings store, a clock moved by
 * wait, and counters for what the timer says, shows and plays. A session runs from start to stop,
 * and its elapsed time leaves out the pauses. That time feeds the menu title, the line spoken at
 * the goal and the closing summary. Answers from reminders arrive later than the request, so
 * several tests change or end the session in between.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Kettlemoor/UI/Focus/FocusRig.hpp"

using kettlemoor::FocusSize;
using kettlemoor::FocusTask;
using kettlemoor::FocusTheme;
using kettlemoor::PoseCard;
using platform::SettingsValue;

// A value of the wrong kind or an unknown name gives the default for that setting alone. The goal
// is the odd one: 0 is a valid value meaning no goal, so it must not be replaced by 25.
TEST(FocusCenter, ReadsTheSixSettingsAndFallsBackOnWrongKinds) {
    struct Case {
        const char* name;
        SettingsValue::Dictionary stored;
        std::int64_t goal;
        bool sound;
        FocusTheme theme;
        FocusSize size;
        bool menuBar;
        bool emoji;
    };
    const Case cases[] = {
        {"nothing stored", {}, 25, true, FocusTheme::lavender, FocusSize::normal, true, true},
        {"stored values",
         {{"focus.goal", std::int64_t{50}}, {"focus.sound", false}, {"focus.theme", std::string("mint")},
          {"focus.size", std::string("small")}, {"focus.menuBar", false}, {"focus.menuEmoji", false}},
         50, false, FocusTheme::mint, FocusSize::small, false, false},
        {"no goal is kept as 0", {{"focus.goal", std::int64_t{0}}}, 0, true, FocusTheme::lavender, FocusSize::normal, true, true},
        {"wrong kinds and unknown texts",
         {{"focus.goal", std::string("25x")}, {"focus.sound", std::string("yes")}, {"focus.theme", std::string("blue")},
          {"focus.size", std::string("huge")}, {"focus.menuBar", std::int64_t{0}}, {"focus.menuEmoji", std::string("no")}},
         25, true, FocusTheme::lavender, FocusSize::normal, true, true},
    };
    for (const auto& c : cases) {
        FocusRig rig;
        for (const auto& [key, value] : c.stored) rig.store->set(key, value);
        // The settings are read when the center is built, so the store has to be filled first and
        // the center made anew.
        rig.make();
        const auto& center = *rig.center;
        EXPECT_EQ(center.goalMinutes(), c.goal) << c.name;
        EXPECT_EQ(center.sound(), c.sound) << c.name;
        EXPECT_EQ(center.theme(), c.theme) << c.name;
        EXPECT_EQ(center.size(), c.size) << c.name;
        EXPECT_EQ(center.showInMenuBar(), c.menuBar) << c.name;
        EXPECT_EQ(center.menuEmoji(), c.emoji) << c.name;
        EXPECT_FALSE(center.running()) << c.name;
    }
}

// True is already the default for the switches, so finding them in the store proves that a setter
// writes without comparing first.
TEST(FocusCenter, WritesEverySettingAtOnceEvenWhenUnchanged) {
    FocusRig rig;
    auto& c = *rig.center;
    c.setGoalMinutes(-5);  // kept as given: no clamp
    c.setSound(true);
    c.setTheme(FocusTheme::peach);
    c.setSize(FocusSize::large);
    c.setShowInMenuBar(true);
    c.setMenuEmoji(true);
    EXPECT_EQ(rig.store->integer("focus.goal"), -5);
    EXPECT_EQ(rig.store->boolean("focus.sound"), true);
    EXPECT_EQ(rig.store->string("focus.theme"), "peach");
    EXPECT_EQ(rig.store->string("focus.size"), "large");
    EXPECT_EQ(rig.store->boolean("focus.menuBar"), true);
    EXPECT_EQ(rig.store->boolean("focus.menuEmoji"), true);
    // A second center on the same store shows that the negative goal also survives being read
    // back.
    rig.make();
    EXPECT_EQ(rig.center->goalMinutes(), -5);
    EXPECT_EQ(rig.center->size(), FocusSize::large);
}

// Under a minute there is a consoling line with no card and no breathing offer; from 60 s on, the
// whole minutes are named. Minutes are cut, not rounded: 12 * 60 + 59 = 779 s is still 12.
TEST(FocusCenter, SummaryFollowsTheFirstRuleThatHolds) {
    struct Case {
        double seconds;
        bool polite;
        std::string line;
        std::optional<PoseCard> card;
        int offers;
    };
    const Case cases[] = {
        {30, false, "잠깐 집중했네. 다음엔 조금 더 해 보자.", std::nullopt, 0},
        {59.9, true, "잠깐 집중했어요. 다음엔 조금 더 해 봐요.", std::nullopt, 0},
        {12 * 60 + 59, false, "12분 집중했어. 수고했어!", PoseCard::proud, 1},
        {60, true, "1분 집중했어요. 수고 많으셨어요!", PoseCard::proud, 1},
    };
    for (const auto& c : cases) {
        FocusRig rig;
        rig.style = c.polite ? tessel::PersonaStyle::polite : tessel::PersonaStyle::calm;
        // No goal, so that the summaries about reaching one stay out of the way and no chime is
        // due.
        rig.center->setGoalMinutes(0);
        rig.center->start();
        rig.wait(c.seconds);
        rig.center->stop();
        ASSERT_EQ(rig.said.size(), 1u) << c.seconds;
        EXPECT_EQ(rig.said[0], (FocusRig::Said{FocusRig::dressed(c.line), c.card})) << c.seconds;
        EXPECT_EQ(rig.celebrations, c.card ? std::vector<PoseCard>{*c.card} : std::vector<PoseCard>{}) << c.seconds;
        EXPECT_EQ(rig.chimes, 0);
        EXPECT_FALSE(rig.center->running());
        EXPECT_FALSE(rig.center->menuTitle());
        EXPECT_EQ(rig.hides, 1);
        // 2.4 s and then 0.1 s bracket the delay: nothing may come early, and the offer is there
        // at 2.5 s.
        rig.wait(2.4);
        EXPECT_EQ(rig.offers, 0) << "the offer waits 2.5 s";
        rig.wait(0.1);
        EXPECT_EQ(rig.offers, c.offers) << c.seconds;
    }
}

// The goal here is the default of 25 minutes, 1500 s, so the line is due on the last of 1499 + 1
// seconds.
TEST(FocusCenter, GoalLineComesOnceWithCheerAndTheStopCelebratesIt) {
    FocusRig rig;
    auto& c = *rig.center;
    c.start();
    EXPECT_EQ(rig.shows, 1);
    rig.wait(1499);
    EXPECT_TRUE(rig.said.empty());
    rig.wait(1);
    ASSERT_EQ(rig.said.size(), 1u);
    EXPECT_EQ(rig.said[0], (FocusRig::Said{FocusRig::dressed("25분 채웠다! 잠깐 쉬어도 돼."), PoseCard::cheer}));
    EXPECT_EQ(rig.celebrations, std::vector<PoseCard>{PoseCard::cheer});
    EXPECT_EQ(rig.chimes, 1);
    // Brings the session to 31 minutes, 360 s past the goal, which gives the closing line a number
    // other than 25.
    rig.wait(31 * 60 - 1500);
    EXPECT_EQ(rig.said.size(), 1u) << "said at most once a session";
    EXPECT_TRUE(c.running()) << "reaching the goal does not end the session";
    c.stop();
    ASSERT_EQ(rig.said.size(), 2u);
    EXPECT_EQ(rig.said[1], (FocusRig::Said{FocusRig::dressed("목표까지 해냈다! 31분 집중 완료 🎉"), PoseCard::dance}));
    // One chime at the goal and a second for stopping after it.
    EXPECT_EQ(rig.chimes, 2);

    // The next session starts without the goal already reached.
    c.start();
    rig.wait(60);
    c.stop();
    EXPECT_EQ(rig.said.back().text, FocusRig::dressed("1분 집중했어. 수고했어!"));
}

// Goal of 60 s: 50 before the pause and 9 after it make 59, still silent, and one more second
// reaches it. The 600 paused seconds are kept apart in pausedTotal.
TEST(FocusCenter, PausedTimeNeverCountsTowardTheGoal) {
    FocusRig rig;
    auto& c = *rig.center;
    c.setGoalMinutes(1);
    c.start();
    rig.wait(50);
    c.pause();
    rig.wait(600);
    EXPECT_TRUE(rig.said.empty()) << "no goal while paused";
    EXPECT_DOUBLE_EQ(c.session()->elapsed(rig.queue.clock().now()), 50);
    c.resume();
    rig.wait(9);
    EXPECT_TRUE(rig.said.empty());
    rig.wait(1);
    EXPECT_EQ(rig.said.size(), 1u);
    EXPECT_DOUBLE_EQ(c.session()->pausedTotal, 600);
}

// Twenty minutes have run when the goal drops to 15, so it is already passed; a paused session
// still keeps quiet about it until resume, which needs no further tick.
TEST(FocusCenter, AGoalLoweredDuringAPauseWaitsForTheResume) {
    FocusRig rig;
    auto& c = *rig.center;
    c.setGoalMinutes(50);
    c.start();
    rig.wait(20 * 60);
    c.pause();
    c.setGoalMinutes(15);
    rig.wait(60);
    EXPECT_TRUE(rig.said.empty());
    c.resume();
    EXPECT_EQ(rig.said.size(), 1u) << "resuming refreshes at once";
}

TEST(FocusCenter, ChangingTheGoalDuringASession) {
    FocusRig rig;
    auto& c = *rig.center;
    c.setGoalMinutes(50);
    c.start();
    rig.wait(20 * 60);
    c.setGoalMinutes(15);
    EXPECT_TRUE(rig.said.empty()) << "the goal is tested on the clock's tick";
    rig.wait(1);
    EXPECT_EQ(rig.said.size(), 1u);
    // The lower goal is passed as well, but the line has been said in this session and setting a
    // new goal does not bring it back.
    c.setGoalMinutes(10);
    rig.wait(5);
    EXPECT_EQ(rig.said.size(), 1u) << "not repeated";
}

// Zero and below mean no goal, although any elapsed time is greater than them. The largest 64-bit
// value would overflow if turned into seconds as an integer, and a wrapped result could look like
// a goal already reached.
TEST(FocusCenter, GoalsThatNeverFire) {
    for (const std::int64_t goal : {std::int64_t{0}, std::int64_t{-3}, std::numeric_limits<std::int64_t>::max()}) {
        FocusRig rig;
        rig.center->setGoalMinutes(goal);
        rig.center->start();
        rig.wait(3 * 3600);
        EXPECT_TRUE(rig.said.empty()) << goal;
        rig.center->stop();
        // 3 * 3600 s are 180 minutes, and the plain summary shows that stop does not take these
        // goals as reached either.
        EXPECT_EQ(rig.said.back().text, FocusRig::dressed("180분 집중했어. 수고했어!")) << goal;
    }
}

// The timer's own switch and the one for the friends' sounds must both be on. The line at the goal
// is spoken in all three cases, so only the chime is silenced.
TEST(FocusCenter, ChimeNeedsBothSoundSwitches) {
    struct Case {
        bool sound, friends;
        int chimes;
    };
    for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        FocusRig rig;
        rig.friendSounds = c.friends;
        rig.center->setSound(c.sound);
        rig.center->setGoalMinutes(1);
        rig.center->start();
        rig.wait(60);
        EXPECT_EQ(rig.said.size(), 1u);
        EXPECT_EQ(rig.chimes, c.chimes) << c.sound << c.friends;
    }
}

TEST(FocusCenter, MenuTitleShowsTheClockBehindTheThemeEmoji) {
    FocusRig rig;
    auto& c = *rig.center;
    c.setTheme(FocusTheme::mint);
    EXPECT_FALSE(c.menuTitle()) << "idle";
    c.start();
    EXPECT_EQ(c.menuTitle(), "🌿 00:00");
    rig.wait(65);
    EXPECT_EQ(c.menuTitle(), "🌿 01:05");
    c.pause();
    EXPECT_EQ(c.menuTitle(), "☕ 01:05");
    rig.wait(30);
    EXPECT_EQ(c.menuTitle(), "☕ 01:05") << "frozen during the pause";
    // Without the emoji the title is the bare time, paused or not, and it stays so for the rest of
    // the test.
    c.setMenuEmoji(false);
    EXPECT_EQ(c.menuTitle(), "01:05");
    c.setShowInMenuBar(false);
    EXPECT_FALSE(c.menuTitle());
    c.setShowInMenuBar(true);
    c.resume();
    rig.wait(3600);
    // 65 s before the pause and 3600 after it make 3665; from an hour on, the hours stand in front
    // without a leading zero.
    EXPECT_EQ(c.menuTitle(), "1:01:05");
}

TEST(FocusCenter, MenuTitleIsPublishedOnlyWhenItChanges) {
    FocusRig rig;
    auto& c = *rig.center;
    c.setShowInMenuBar(false);
    c.start();
    int changes = 0;
    // Connected after start, so that whatever starting publishes is not counted.
    const auto watch = c.willChange.connect([&] { ++changes; });
    rig.wait(120);
    EXPECT_EQ(changes, 0) << "nothing to publish while the menu-bar switch is off";
    c.setShowInMenuBar(true);
    // Turning the switch on may publish too, so counting begins again here: ten seconds change the
    // title ten times.
    changes = 0;
    rig.wait(10);
    EXPECT_EQ(changes, 10);
}

// Without a session, stop, pause and resume must do nothing at all, not even hide the timer. A
// start during a session keeps the running session and its task, and must not schedule a second
// clock, which would tick twice a second.
TEST(FocusCenter, CallsWhereTheyChangeNothing) {
    FocusRig rig;
    auto& c = *rig.center;
    c.stop();
    c.pause();
    c.resume();
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(rig.said.empty());
    EXPECT_EQ(rig.hides, 0);

    c.start(FocusTask{std::nullopt, "보고서"});
    const auto first = *c.session();
    rig.wait(10);
    c.start(FocusTask{std::nullopt, "다른 일"});
    EXPECT_EQ(*c.session(), first);
    EXPECT_EQ(c.task()->title, "보고서");
    EXPECT_EQ(rig.shows, 1);
    c.resume();  // not paused
    EXPECT_FALSE(c.session()->paused());
    EXPECT_DOUBLE_EQ(c.session()->pausedTotal, 0);
    EXPECT_EQ(rig.queue.scheduledCount(), 1u) << "one clock per session";
}

// The rig keeps the answer callback in pendingTodos, so each block decides when the reminders
// answer, if they do.
TEST(FocusCenter, LooksUpTodaysFirstReminderOnlyWhenNeeded) {
    const std::vector<FocusTask> todos{{"r1", "메일 답장"}, {"r2", "장보기"}};
    {
        FocusRig rig;  // reminders off
        rig.center->start();
        EXPECT_EQ(rig.lookups, 0);
    }
    {
        FocusRig rig;
        rig.remindersOn = true;
        rig.center->start();
        // Asserted rather than expected, because the next step calls the callback that the lookup
        // left behind.
        ASSERT_EQ(rig.lookups, 1);
        rig.pendingTodos(todos);
        EXPECT_EQ(rig.center->task(), todos[0]);
    }
    {
        FocusRig rig;
        rig.remindersOn = true;
        rig.center->start(FocusTask{std::nullopt, "내 일"});
        EXPECT_EQ(rig.lookups, 0) << "a session with a task looks nothing up";
    }
    {
        FocusRig rig;  // the answer comes after the session ended
        rig.remindersOn = true;
        rig.center->start();
        rig.center->stop();
        // With no session left, the late answer must not set a task that the next session would
        // find waiting.
        rig.pendingTodos(todos);
        EXPECT_FALSE(rig.center->task());
    }
    {
        FocusRig rig;  // the answer comes after the timer is gone
        rig.remindersOn = true;
        rig.center->start();
        // Copied out so it can be called after the center is destroyed. There is nothing to
        // compare: the test passes if the callback leaves the dead center alone.
        auto late = rig.pendingTodos;
        rig.center.reset();
        late(todos);
    }
}

// A task typed by hand has no id, so nothing is sent to the reminders and no progress check
// follows. One with an id is dropped only if the store reports success; after a failure it stays,
// so it can be tried again.
TEST(FocusCenter, CompletingTheTask) {
    struct Case {
        std::optional<std::string> id;
        bool completes;
        bool kept;
        int checks;
    };
    for (const Case& c : {Case{std::nullopt, true, false, 0}, Case{"r1", true, false, 1}, Case{"r1", false, true, 0}}) {
        FocusRig rig;
        rig.completes = c.completes;
        rig.center->start(FocusTask{c.id, "메일 답장"});
        rig.center->completeTask();
        EXPECT_EQ(rig.completed.size(), c.id ? 1u : 0u);
        EXPECT_EQ(rig.progressChecks, 0) << "checked once the store has answered";
        rig.queue.runPending();
        EXPECT_EQ(rig.center->task().has_value(), c.kept) << c.id.value_or("-") << c.completes;
        EXPECT_EQ(rig.progressChecks, c.checks);
        EXPECT_TRUE(rig.center->running()) << "the session goes on";
    }
}

// The answer for r1 arrives when r2 is already the task. Clearing the task without checking which
// one was completed would lose the new one, yet r1's success still counts for progress.
TEST(FocusCenter, ATaskChosenWhileItsReminderIsSavedStays) {
    FocusRig rig;
    rig.completes = true;
    rig.center->start(FocusTask{"r1", "메일 답장"});
    rig.center->completeTask();
    rig.center->stop();
    rig.center->start(FocusTask{"r2", "장보기"});
    rig.queue.runPending();
    EXPECT_EQ(rig.center->task(), (kettlemoor::FocusTask{"r2", "장보기"}));
    EXPECT_EQ(rig.progressChecks, 1) << "the first reminder was still completed";
}

// 90 s of focus and 600 s of pause give a summary of one minute, so stopping while paused does not
// add the open pause to the elapsed time.
TEST(FocusCenter, StopEndsAPausedSessionAndForgetsTheTask) {
    FocusRig rig;
    auto& c = *rig.center;
    c.start(FocusTask{"r1", "메일"});
    rig.wait(90);
    c.pause();
    rig.wait(600);
    c.stop();
    EXPECT_FALSE(c.session());
    EXPECT_FALSE(c.task());
    EXPECT_EQ(rig.said.back().text, FocusRig::dressed("1분 집중했어. 수고했어!"));
    // The session's clock must be gone by now, or the count would be higher.
    EXPECT_EQ(rig.queue.scheduledCount(), 1u) << "only the breathing offer is left";
}
