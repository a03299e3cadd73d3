/*
 * Checks the sample pet that DashboardSnapshot::furnished makes for a given moment, focus flag and
 * calendar. The first test moves the moment through fourteen days to show that the values
 * depending on the date stay consistent. The second fixes the moment and compares the result with
 * a fresh PetState of the same time, so that fields the sample leaves alone are checked against
 * the fresh pet's own values.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Pet/PetState.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"

using namespace kettlemoor;

namespace {

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid in every test.
const LocalCalendar& seoul() {
    static const LocalCalendar calendar("Asia/Seoul");
    return calendar;
}

// 2026-12-18 14:20 in Seoul.
constexpr double friday = 1'797'571'200.0;
// Seoul keeps no summer time, so adding whole days lands on 14:20 each time: offset 13 is 31
// December at 14:20.
constexpr double day = 86'400;

}  // namespace

TEST(DashboardPetFurnished, EveryDayFinishesTheFirstTwoMissionsOnlyAndKeepsTheCoinsAt230) {
    // A fortnight, so that every mission kind comes up in each position.
    for (int offset = 0; offset < 14; ++offset) {
        const double now = friday + offset * day;
        const auto state = DashboardSnapshot::furnished(now, false, seoul());
        // The missions are looked up by the day number stored in the pet, which ties the finished
        // ones to the pet's own day.
        const auto todays = missions(state.today.day);
        // Equality of the whole set also shows that no mission after the second is done.
        EXPECT_EQ(state.today.done, (std::set<PetMissionKind>{todays[0], todays[1]})) << "day " << offset;
        EXPECT_EQ(state.coins, 230) << "day " << offset;
        EXPECT_GE(state.level, 16) << "day " << offset;
        EXPECT_EQ(state.lastAttendDay, seoul().dayNumber(now)) << "day " << offset;
    }
}

TEST(DashboardPetFurnished, SetsTheSamplePetOverAFreshOne) {
    const PetState fresh(friday, seoul());
    for (const bool focus : {false, true}) {
        const auto state = DashboardSnapshot::furnished(friday, focus, seoul());
        const auto d = fresh.today.day;
        EXPECT_TRUE(state.adopted);
        EXPECT_EQ((std::array{state.food, state.mood, state.energy, state.clean}), (std::array{72.0, 88.0, 54.0, 31.0}));
        auto owned = fresh.owned;
        // The expected set is the fresh pet's belongings plus these, so an id it already owns
        // makes no difference.
        owned.insert({"window", "clock", "shelf", "plant", "desk", "lamp", "paper-mint", "floor-tile"});
        EXPECT_EQ(state.owned, owned);
        EXPECT_EQ(state.slots, (std::array<std::optional<std::string>, 6>{"window", "clock", "shelf", "bed", "desk",
                                                                          "plant"}));
        EXPECT_EQ(state.wallpaper, "paper-mint");
        // Owning a piece does not lay it: floor-tile is among the belongings, yet the floor is
        // still the fresh pet's, while the wallpaper has changed.
        EXPECT_EQ(state.floor, fresh.floor);
        EXPECT_EQ(state.attendStreak, 6);

        // Stops the test on a wrong count, because the loop below indexes three entries.
        ASSERT_EQ(state.diary.size(), 3u);
        // Newest first, each entry stamped exactly 24 hours before the one above it.
        const PetDiaryEntry diary[] = {
            {d - 1, friday - day, "밥 3번, 쓰다듬기 4번, 집중 2번. 미션 3개 완료. 코인 62개."},
            {d - 2, friday - 2 * day, "밥 2번, 목욕 1번, 쉬는 시간 3번. 미션 2개 완료. 레벨 16까지 컸어요. 코인 45개."},
            {d - 3, friday - 3 * day, "조용한 하루였어요."},
        };
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(state.diary[i], diary[i]) << "entry " << i;

        // Keyed by day number. Days without focus, such as d - 4 and today, have no entry at all
        // instead of a zero.
        EXPECT_EQ(state.focusLog, (std::map<std::int64_t, std::int64_t>{{d - 1, 2}, {d - 2, 4}, {d - 3, 1},
                                                                        {d - 5, 3}, {d - 8, 1}, {d - 9, 2},
                                                                        {d - 15, 1}, {d - 22, 3}, {d - 30, 2}}));
        // Only the focus tab's pet is in a work period, and it ends 17 min 40 s from now.
        EXPECT_EQ(state.focus, focus ? std::optional(PetFocus{PetFocus::Mode::work, friday + 1060}) : fresh.focus)
            << "focus " << focus;
    }
}
