/*
 * Checks the pet's rules on PetState directly, with no store, queue or running clock: the current
 * time and the zone are passed in, so a test can jump by seconds or days. Operations report what
 * happened as PetEvents, either returned or appended to a list the caller supplies, and whole
 * lists are often compared, so order counts as well as content. Time, missions and attendance all
 * act on the same gauges and coins. Tests therefore pick the day for its missions, or mark
 * attendance as done, to keep one rule's pay out of another's result.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Pet/PetState.hpp"
#include "PetTestSupport.hpp"

using namespace kettlemoor;
using pettest::onDay;
using pettest::seoul;

namespace {

constexpr std::int64_t kDay = pettest::kFeedPetWashDay;

// The pet's updated time equals now, so tests write later moments as pet.updated plus seconds, and
// acting at pet.updated itself involves no decay.
PetState freshPet(double now = onDay(kDay)) { return PetState(now, seoul()); }

// Collects the events of one step in a fresh list. The returned hours are wanted by few tests, so
// they go through an optional pointer.
PetEvents advance(PetState& pet, double now, double* hours = nullptr) {
    PetEvents events;
    const double h = pet.advance(now, events, seoul());
    if (hours) *hours = h;
    return events;
}

}  // namespace

TEST(PetRules, DecayCountsAtMostTwelveHoursAndRaisesHungerOnce) {
    auto pet = freshPet();
    double hours = 0;
    // Thirty hours pass but twelve count: food falls 5 an hour, from 80 to 20, and energy 3 an
    // hour, from 80 to 44. The hours returned have a tighter limit of their own, one minute,
    // however long the gap was.
    const auto events = advance(pet, pet.updated + 30 * 3'600, &hours);
    EXPECT_DOUBLE_EQ(pet.food, 20);
    EXPECT_DOUBLE_EQ(pet.mood, 32);
    EXPECT_DOUBLE_EQ(pet.energy, 44);
    EXPECT_DOUBLE_EQ(pet.clean, 50);
    EXPECT_DOUBLE_EQ(hours, 1.0 / 60);
    EXPECT_EQ(events, (PetEvents{PetEvent::hungry()}));

    EXPECT_TRUE(advance(pet, pet.updated + 3'600).empty()) << "hunger is raised once per hungry spell";
    pet.food = 60;
    // The step has to run while food is high, because the spell is ended inside advance; assigning
    // 60 and then 20 without it would go unnoticed.
    advance(pet, pet.updated + 1);
    pet.food = 20;
    EXPECT_EQ(advance(pet, pet.updated + 1), (PetEvents{PetEvent::hungry()})) << "food at 50 or more ends the spell";
}

TEST(PetRules, AStarvedNeglectedPetLeavesAndDoesNotDecayWhileAway) {
    auto pet = freshPet();
    pet.food = 10;
    pet.focus = PetFocus{PetFocus::Mode::work, pet.updated + 600};
    // Puts the last care exactly 259,200 s, three days, before the step below, so the limit itself
    // already counts. Food is at 10 as well, yet only the departure is reported and no hunger.
    pet.lastCare = pet.updated + 1 - 259'200;
    const auto events = advance(pet, pet.updated + 1);
    EXPECT_EQ(events, (PetEvents{PetEvent::wentAway()}));
    EXPECT_TRUE(pet.isAway());
    EXPECT_FALSE(pet.focus);

    const double mood = pet.mood;
    // Ten hours that would lower the mood of a pet at home.
    advance(pet, pet.updated + 10 * 3'600);
    EXPECT_DOUBLE_EQ(pet.mood, mood);
}

TEST(PetRules, FeedingBringsTheAwayPetHome) {
    auto pet = freshPet(onDay(kDay - 1));
    pet.awaySince = pet.updated;
    pet.mood = 20;
    pet.food = 5;
    // A day has passed, but an away pet does not decay, so the sums start from the values set
    // above: food 5 + 30 = 35 and mood 20 + 20 = 40. The homecoming is reported first and
    // attendance last.
    const auto events = pet.care(PetState::Care::feed, onDay(kDay), seoul());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), PetEvent::cameHome());
    EXPECT_EQ(events.back(), PetEvent::attended(10, 1));
    EXPECT_DOUBLE_EQ(pet.mood, 40);
    EXPECT_DOUBLE_EQ(pet.food, 35);
    EXPECT_FALSE(pet.isAway());
}

TEST(PetRules, PettingOrWashingAnAwayPetOnlyNotesTheCare) {
    for (const auto kind : {PetState::Care::pet, PetState::Care::wash}) {
        auto pet = freshPet();
        pet.awaySince = pet.updated;
        // The expected pet gets only the passing of time and the new care time. Comparing whole
        // states then shows that no gauge, count, experience or attendance moved.
        auto expected = pet;
        const double now = pet.updated + 60;
        PetEvents ignored;
        expected.advance(now, ignored, seoul());
        expected.lastCare = now;
        EXPECT_TRUE(pet.care(kind, now, seoul()).empty());
        EXPECT_EQ(pet, expected);
    }
}

TEST(PetRules, CareRaisesItsGaugeAndEarnsExperienceOnlyForARealRise) {
    struct Case {
        PetState::Care kind;
        double before;
        double after;
        std::int64_t xp;
    };
    // Feeding adds 30, petting 20 and washing 35, cut off at 100. Experience depends on the rise
    // that is left: 95 to 100 is 5 and earns it, 96 to 100 is 4 and does not.
    const Case cases[] = {
        {PetState::Care::feed, 50, 80, 3}, {PetState::Care::feed, 96, 100, 0},
        {PetState::Care::pet, 50, 70, 2},  {PetState::Care::pet, 100, 100, 0},
        {PetState::Care::wash, 50, 85, 2}, {PetState::Care::wash, 95, 100, 2},
    };
    for (const auto& c : cases) {
        auto pet = freshPet();
        pet.lastAttendDay = kDay;  // keep attendance out of it
        // All three gauges start alike, and acting at pet.updated adds no decay, so the checked
        // gauge shows the care alone.
        pet.food = pet.mood = pet.clean = c.before;
        pet.care(c.kind, pet.updated, seoul());
        const double gauge = c.kind == PetState::Care::feed ? pet.food
                             : c.kind == PetState::Care::pet ? pet.mood
                                                             : pet.clean;
        EXPECT_DOUBLE_EQ(gauge, c.after) << "care " << int(c.kind) << " from " << c.before;
        // A completed mission adds 5 of its own.
        const std::int64_t missionXP = 5 * static_cast<std::int64_t>(pet.today.done.size());
        EXPECT_EQ(pet.xp - missionXP, c.xp) << "care " << int(c.kind) << " from " << c.before;
    }
}

TEST(PetRules, AMissionPaysOnceWhenItsGoalIsReached) {
    auto pet = freshPet();
    pet.lastAttendDay = kDay;
    const double now = pet.updated;
    EXPECT_TRUE(pet.care(PetState::Care::feed, now, seoul()).empty());
    // The goal for feeding is two. The third feeding below is still counted, but the mission is
    // already done and pays nothing more.
    const auto second = pet.care(PetState::Care::feed, now, seoul());
    EXPECT_EQ(second, (PetEvents{PetEvent::missionDone(PetMissionKind::feed, 10)}));
    EXPECT_EQ(pet.coins, 10);
    EXPECT_EQ(pet.xp, 3 + 5);  // the second feeding raised food only from 100 to 100
    EXPECT_TRUE(pet.care(PetState::Care::feed, now, seoul()).empty());
    EXPECT_EQ(pet.coins, 10);
    EXPECT_EQ(pet.today.counts.at(PetMissionKind::feed), 3);
}

TEST(PetRules, ActionsOutsideTheDaysMissionsAreCountedButNotPaid) {
    // The day's missions are breaks, cleaner and focus, so washing is not among them.
    auto pet = freshPet(onDay(pettest::kBreaksCleanerFocusDay));
    pet.lastAttendDay = pettest::kBreaksCleanerFocusDay;
    pet.care(PetState::Care::wash, pet.updated, seoul());
    EXPECT_EQ(pet.today.counts.at(PetMissionKind::wash), 1);
    EXPECT_TRUE(pet.today.done.empty());
    EXPECT_EQ(pet.coins, 0);
}

TEST(PetRules, MissionsOfADayRotateThroughTheKinds) {
    using K = PetMissionKind;
    // The kinds form the cycle feed, pet, wash, breaks, cleaner, focus, speedTest. A day takes
    // three neighbours and the next day starts four places further on: day 0 at breaks, day 1 at
    // feed, day 2 at cleaner. After seven days it repeats, and by then each kind has come up three
    // times.
    const std::array<std::array<K, 3>, 7> expected{{
        {K::breaks, K::cleaner, K::focus},   {K::feed, K::pet, K::wash},
        {K::cleaner, K::focus, K::speedTest}, {K::pet, K::wash, K::breaks},
        {K::focus, K::speedTest, K::feed},   {K::wash, K::breaks, K::cleaner},
        {K::speedTest, K::feed, K::pet},
    }};
    for (std::int64_t day = 0; day < 7; ++day) EXPECT_EQ(missions(day), expected[day]) << "day " << day;
    // In C++ -1 % 7 is -1, so days before day 0 need wrapping to reach day 6 instead of a negative
    // index.
    EXPECT_EQ(missions(-1), missions(6));
    EXPECT_EQ(missions(-7), missions(0));
}

TEST(PetRules, CleaningAddsTenAndTenPerGigabyteUpToForty) {
    struct Case {
        std::uint64_t bytes;
        double before;
        double after;
    };
    // A gigabyte is 10^9 bytes here, and fractions count: 2.5 give 10 + 25 = 35, so 50 becomes 85.
    // From 3 upwards the gain stays at 40, and the gauge stops at 100. Cleaning 0 bytes still
    // gives the 10 and counts as one cleaning.
    const Case cases[] = {
        {2'500'000'000, 50, 85}, {0, 50, 60}, {3'000'000'000, 50, 90}, {9'000'000'000'000, 50, 90}, {0, 95, 100},
    };
    for (const auto& c : cases) {
        auto pet = freshPet();
        pet.clean = c.before;
        pet.apply(PetSignal::cleaned(c.bytes), pet.updated, seoul());
        EXPECT_DOUBLE_EQ(pet.clean, c.after) << c.bytes << " bytes";
        EXPECT_EQ(pet.today.counts.at(PetMissionKind::cleaner), 1);
    }
}

TEST(PetRules, SignalsChangeNothingWhileThePetIsAway) {
    auto pet = freshPet();
    pet.awaySince = pet.updated;
    const auto before = pet;
    pet.apply(PetSignal::speedTest(), pet.updated, seoul());
    // Idle 0 would make a pet at home attend and start its activity clock, so the equality below
    // covers those fields too.
    pet.apply(PetSignal::sample(std::nullopt, 0.1, 0), pet.updated, seoul());
    EXPECT_EQ(pet, before);
}

TEST(PetRules, SamplesFeedTireAndRestThePetPerHour) {
    BatteryStats charging;
    charging.isCharging = true;
    charging.isPluggedIn = true;
    charging.percent = 50;
    BatteryStats flat;
    flat.percent = 20;
    struct Case {
        const char* name;
        std::optional<BatteryStats> battery;
        double load;
        double idle;
        double food;
        double energy;
    };
    // One minute since the last update: h = 1/60, and the minute's decay comes first.
    const double food = 50 - 5.0 / 60;
    const double energy = 50 - 3.0 / 60;
    // The rates are per hour and applied for one minute: charging gives 25 food, a battery at 20
    // percent off the plug takes 5, full load takes 8 energy and two idle minutes give 20.
    // Charging thus ends at 50 - 5/60 + 25/60, about 50.33.
    const Case cases[] = {
        {"charging", charging, 0, 0, food + 25.0 / 60, energy},
        {"flat battery unplugged", flat, 0, 0, food - 5.0 / 60, energy},
        {"full load", std::nullopt, 1.0, 0, food, energy - 8.0 / 60},
        {"load at 0.6 does not tire", std::nullopt, 0.6, 0, food, energy},
        {"two minutes idle", std::nullopt, 0, 120, food, energy + 20.0 / 60},
    };
    for (const auto& c : cases) {
        auto pet = freshPet();
        pet.food = pet.energy = 50;
        pet.apply(PetSignal::sample(c.battery, c.load, c.idle), pet.updated + 60, seoul());
        EXPECT_NEAR(pet.food, c.food, 1e-9) << c.name;
        EXPECT_NEAR(pet.energy, c.energy, 1e-9) << c.name;
    }
}

TEST(PetRules, AnIdleBreakCountsOnceAndActivityDrivesTheEyeRestClock) {
    auto pet = freshPet();
    pet.eyeRest = true;
    double now = pet.updated;
    const auto sample = [&](double idle) { return pet.apply(PetSignal::sample(std::nullopt, 0, idle), now, seoul()); };

    // 300 s without input is a break. The second sample belongs to the same break, because resting
    // is still set, and must not count again.
    sample(300);
    sample(400);
    EXPECT_EQ(pet.today.counts.at(PetMissionKind::breaks), 1);
    EXPECT_TRUE(pet.resting);
    EXPECT_FALSE(pet.activeSince);
    EXPECT_FALSE(pet.lastAttendDay) << "an idle user does not attend";

    now += 60;
    sample(60);
    EXPECT_TRUE(pet.resting) << "idle 60 s is neither a break nor activity";
    EXPECT_FALSE(pet.activeSince);

    now += 60;
    // Below 60 s the user counts as active: resting ends, the activity clock starts at this sample
    // and the day is attended.
    const auto active = sample(59);
    EXPECT_FALSE(pet.resting);
    EXPECT_EQ(pet.activeSince, now);
    EXPECT_EQ(active, (PetEvents{PetEvent::attended(10, 1)}));

    const double start = now;
    // One second short of twenty minutes since activity began. The reminder comes at 1200 s and
    // restarts the clock, so the next one is a full twenty minutes away.
    now = start + 1'199;
    EXPECT_TRUE(sample(0).empty());
    now = start + 1'200;
    EXPECT_EQ(sample(0), (PetEvents{PetEvent::eyeRest()}));
    EXPECT_EQ(pet.activeSince, now);
}

TEST(PetRules, AttendancePaysOncePerDayAndGrowsWithTheStreak) {
    struct Step {
        std::int64_t day;
        std::int64_t coins;  // 0: nothing paid
        std::int64_t streak;
    };
    // The pay is 10 plus 2 for each earlier day of the streak, up to 22: day three pays 14, day
    // seven 22, and day eight still 22. Leaving out kDay + 2 sets the streak back to 1, and a
    // second visit on the same day changes nothing.
    const Step steps[] = {
        {kDay, 10, 1},     {kDay, 0, 1},      {kDay + 1, 12, 2}, {kDay + 3, 10, 1}, {kDay + 4, 12, 2},
        {kDay + 5, 14, 3}, {kDay + 6, 16, 4}, {kDay + 7, 18, 5}, {kDay + 8, 20, 6}, {kDay + 9, 22, 7},
        {kDay + 10, 22, 8},
    };
    auto pet = freshPet();
    std::int64_t total = 0;
    for (const auto& step : steps) {
        PetEvents events;
        pet.attend(onDay(step.day), events, seoul());
        total += step.coins;
        if (step.coins == 0) {
            EXPECT_TRUE(events.empty()) << "day " << step.day;
        } else {
            EXPECT_EQ(events, (PetEvents{PetEvent::attended(step.coins, step.streak)})) << "day " << step.day;
        }
        EXPECT_EQ(pet.attendStreak, step.streak) << "day " << step.day;
        EXPECT_EQ(pet.coins, total) << "day " << step.day;
    }
}

TEST(PetRules, ExperienceRaisesLevelsAndStages) {
    auto pet = freshPet();
    PetEvents events;
    // One gain can cross several levels. The first two steps use up 70 of the 100, and the 30 left
    // over count towards the next level. Reaching a level pays 10 plus its number, 12 for level 2
    // and 13 for level 3.
    pet.gainXP(100, events);
    EXPECT_EQ(pet.level, 3);
    EXPECT_EQ(pet.xp, 30);
    EXPECT_EQ(pet.coins, 12 + 13);
    EXPECT_EQ(pet.today.levelUps, 2);
    EXPECT_EQ(events, (PetEvents{PetEvent::levelUp(2), PetEvent::levelUp(3)}));

    // Level 5 is where the stage changes, so evolved follows levelUp. The two level-ups above
    // stayed within the baby stage and reported none.
    pet.level = 4;
    pet.xp = 0;
    events.clear();
    pet.gainXP(60, events);
    EXPECT_EQ(events, (PetEvents{PetEvent::levelUp(5), PetEvent::evolved(PetStage::ribbon)}));
}

TEST(PetRules, StagesFollowTheLevel) {
    // Both sides of each boundary, at levels 5, 15 and 30; the last stage has no upper end.
    const std::pair<std::int64_t, PetStage> cases[] = {
        {1, PetStage::baby},     {4, PetStage::baby},     {5, PetStage::ribbon}, {14, PetStage::ribbon},
        {15, PetStage::flowers}, {29, PetStage::flowers}, {30, PetStage::crown}, {300, PetStage::crown},
    };
    for (const auto& [level, stage] : cases) EXPECT_EQ(petStage(level), stage) << "level " << level;
}

TEST(PetRules, AFocusPeriodEndsByWhenItsEndIsCaught) {
    struct Case {
        const char* name;
        PetFocus::Mode mode;
        double late;  // seconds after the end
        double gap;   // seconds since the previous update
        std::int64_t coins;
        std::optional<PetFocus::Mode> next;
        PetEvents events;
    };
    // Both modes must be caught less than 120 s after the end. Work also needs a previous update
    // less than 120 s ago, as a sign that somebody was there; rest ignores that gap, as the 500 s
    // show. A period caught too late is dropped without event, pay or successor.
    const Case cases[] = {
        {"work caught in time", PetFocus::Mode::work, 119, 1, 15, PetFocus::Mode::rest,
         {PetEvent::focusDone(15)}},
        {"work caught too late", PetFocus::Mode::work, 120, 1, 0, std::nullopt, {}},
        {"work with nobody there", PetFocus::Mode::work, 10, 120, 0, std::nullopt, {}},
        {"rest caught in time", PetFocus::Mode::rest, 100, 500, 0, std::nullopt, {PetEvent::restDone()}},
        {"rest caught too late", PetFocus::Mode::rest, 120, 1, 0, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        auto pet = freshPet(onDay(pettest::kBreaksCleanerFocusDay));
        const double endsAt = pet.updated + 1'500;
        pet.focus = PetFocus{c.mode, endsAt};
        PetEvents events;
        pet.finishFocus(endsAt + c.late, events, c.gap);
        EXPECT_EQ(pet.coins, c.coins + (c.coins ? 20 : 0)) << c.name << " (the focus mission pays 20)";
        ASSERT_EQ(pet.focus.has_value(), c.next.has_value()) << c.name;
        if (c.next) {
            // Counted from the planned end: work noticed 119 s late leaves 181 s of the rest.
            EXPECT_EQ(pet.focus->endsAt, endsAt + 300) << c.name;
            EXPECT_EQ(pet.focus->mode, *c.next) << c.name;
        }
        if (c.events.empty()) {
            EXPECT_TRUE(events.empty()) << c.name;
        } else {
            // Only the first event is compared, because the focus mission completes at the same
            // moment and may add its own.
            EXPECT_EQ(events.front(), c.events.front()) << c.name;
        }
    }
    auto pet = freshPet();
    pet.focus = PetFocus{PetFocus::Mode::work, pet.updated + 10};
    PetEvents events;
    pet.finishFocus(pet.updated + 9, events, 1);
    EXPECT_TRUE(pet.focus) << "a period that has not ended yet stays";
}

TEST(PetRules, TheDayChangeClosesTheDay) {
    auto pet = freshPet(onDay(kDay, 20));
    pet.adopted = true;
    pet.today.counts = {{PetMissionKind::feed, 2}, {PetMissionKind::wash, 1}, {PetMissionKind::focus, 2}};
    pet.today.done = {PetMissionKind::feed};
    pet.today.coins = 10;
    // Seen from the new day, these entries are 371 and 370 days old. The log keeps 370 days, so
    // the first one goes, and the closed day's two focus periods join it.
    pet.focusLog = {{kDay + 3 - 371, 1}, {kDay + 3 - 370, 4}};
    advance(pet, onDay(kDay + 3, 8));

    ASSERT_EQ(pet.diary.size(), 1u) << "days the program did not run leave no entry";
    EXPECT_EQ(pet.diary[0].day, kDay);
    EXPECT_DOUBLE_EQ(pet.diary[0].date, onDay(kDay, 8)) << "same time of day, moved back to the recorded day";
    EXPECT_EQ(pet.diary[0].text, "밥 2번, 목욕 1번, 집중 2번. 미션 1개 완료. 코인 10개.");
    EXPECT_EQ(pet.focusLog, (std::map<std::int64_t, std::int64_t>{{kDay + 3 - 370, 4}, {kDay, 2}}));
    EXPECT_EQ(pet.today.day, kDay + 3);
    EXPECT_TRUE(pet.today.counts.empty());
    EXPECT_EQ(pet.focusCount(kDay), 2);
    EXPECT_EQ(pet.focusCount(kDay + 3), 0);
}

TEST(PetRules, ADayBeforeAdoptionLeavesNoDiaryButKeepsItsFocusCount) {
    auto pet = freshPet();
    // The pet is not adopted here, which suppresses the diary entry but not the focus log.
    pet.today.counts[PetMissionKind::focus] = 1;
    advance(pet, onDay(kDay + 1));
    EXPECT_TRUE(pet.diary.empty());
    EXPECT_EQ(pet.focusLog.at(kDay), 1);
    EXPECT_EQ(pet.today.day, kDay + 1);
}

TEST(PetRules, TheDiaryKeepsTheSixtyNewestDays) {
    auto pet = freshPet();
    pet.adopted = true;
    // Each step closes the day before it, so 65 entries are written, for kDay to kDay + 64. The
    // newest stands first, and the 60 kept reach back to kDay + 5.
    for (std::int64_t day = kDay + 1; day <= kDay + 65; ++day) advance(pet, onDay(day));
    ASSERT_EQ(pet.diary.size(), 60u);
    EXPECT_EQ(pet.diary.front().day, kDay + 64);
    EXPECT_EQ(pet.diary.back().day, kDay + 5);
}

TEST(PetRules, AClockThatRanAheadDoesNotFreezeTheDays) {
    auto pet = freshPet(onDay(kDay + 200));
    pet.lastCare = pet.updated;
    PetEvents events;
    pet.attend(pet.updated, events, seoul());
    pet.today.counts[PetMissionKind::pet] = 2;

    // The clock is put right: the real day starts at once, attendance carries on from it.
    advance(pet, onDay(kDay));
    // Going back also counts as a day change, so the counts made under the wrong date are cleared.
    EXPECT_EQ(pet.today.day, kDay);
    EXPECT_TRUE(pet.today.counts.empty());
    EXPECT_DOUBLE_EQ(pet.lastCare, onDay(kDay));
    events.clear();
    pet.attend(onDay(kDay), events, seoul());
    EXPECT_TRUE(events.empty()) << "already attended on the day the clock was wrong";
    // The attended day moved back along with the clock, so this is the day after it and the streak
    // goes on to 2. Left at kDay + 200, the record would not fit with the days that follow.
    pet.attend(onDay(kDay + 1), events, seoul());
    EXPECT_EQ(events, (PetEvents{PetEvent::attended(12, 2)}));

    advance(pet, onDay(kDay + 2));
    EXPECT_EQ(pet.today.day, kDay + 2) << "the days move on again";
}

TEST(PetRules, AClockThatWentBackPullsThePastBack) {
    auto pet = freshPet();
    // One hour back. The focus end, 600 s after the old time, now lies 4200 s ahead, more than the
    // 1500 s a whole period takes. Other times that lie in the future are set to now, and no time
    // counts as passed.
    const double now = pet.updated - 3'600;
    pet.activeSince = pet.updated;
    pet.focus = PetFocus{PetFocus::Mode::work, pet.updated + 600};
    double hours = -1;
    advance(pet, now, &hours);
    EXPECT_DOUBLE_EQ(hours, 0);
    EXPECT_DOUBLE_EQ(pet.updated, now);
    EXPECT_DOUBLE_EQ(pet.lastCare, now);
    EXPECT_EQ(pet.activeSince, now);
    EXPECT_FALSE(pet.focus) << "a period ending more than 25 minutes from now is dropped";
}

TEST(PetRules, DiaryLineTellsTheDay) {
    struct Case {
        PetDay day;
        std::int64_t level;
        std::string line;
    };
    PetDay quiet;
    PetDay paid;
    paid.coins = 10;
    PetDay busy;
    // Speed tests are counted but not told in the line; the other kinds appear in the line's own
    // order. The level is mentioned only because levelUps is above zero, and the coin sentence is
    // missing because no coins were earned.
    busy.counts = {{PetMissionKind::speedTest, 4}, {PetMissionKind::cleaner, 1}, {PetMissionKind::breaks, 3},
                   {PetMissionKind::pet, 2}};
    busy.done = {PetMissionKind::breaks, PetMissionKind::cleaner};
    busy.levelUps = 1;
    const Case cases[] = {
        {quiet, 1, "조용한 하루였어요."},
        {paid, 1, "조용한 하루였어요. 코인 10개."},
        {busy, 7, "쓰다듬기 2번, 쉬는 시간 3번, 청소 1번. 미션 2개 완료. 레벨 7까지 컸어요."},
    };
    for (const auto& c : cases) EXPECT_EQ(PetState::diaryLine(c.day, c.level), c.line);
}

TEST(PetRules, FurnitureGoesIntoSlotsOfItsKind) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
        std::int64_t slot;
        bool placed;
        std::array<std::optional<std::string>, 6> slots;
    };
    using S = std::array<std::optional<std::string>, 6>;
    // Slots 0 to 2 take wall items and 3 to 5 floor items; a new pet has its bed in slot 3.
    // Placing an item that already stands somewhere moves it, so it never fills two slots, and no
    // id at all empties the slot. A refusal leaves every slot as it was.
    const Case cases[] = {
        {"a floor item on the wall", "bed", 1, false, S{{{}, {}, {}, "bed", {}, {}}}},
        {"moved along the floor", "bed", 5, true, S{{{}, {}, {}, {}, {}, "bed"}}},
        {"not owned", "sofa", 4, false, S{{{}, {}, {}, "bed", {}, {}}}},
        {"unknown to the catalogue", "rocket", 4, false, S{{{}, {}, {}, "bed", {}, {}}}},
        {"a wall item on the wall", "clock", 0, true, S{{"clock", {}, {}, "bed", {}, {}}}},
        {"emptied", std::nullopt, 3, true, S{{{}, {}, {}, {}, {}, {}}}},
        {"outside the room", std::nullopt, 6, false, S{{{}, {}, {}, "bed", {}, {}}}},
        {"before the first slot", "bed", -1, false, S{{{}, {}, {}, "bed", {}, {}}}},
    };
    for (const auto& c : cases) {
        auto pet = freshPet();
        pet.owned.insert("clock");
        // Owned on purpose, so that its refusal can only come from the catalogue not knowing it.
        pet.owned.insert("rocket");
        EXPECT_EQ(pet.place(c.id, c.slot), c.placed) << c.name;
        EXPECT_EQ(pet.slots, c.slots) << c.name;
    }
}
