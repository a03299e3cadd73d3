/*
 * Pins draws to fixed numbers, since a plan follows from the game, the number of entries and the
 * seed alone. Worked outcomes come first, then rules that must hold over a sweep of counts and
 * seeds. The later tests take the parts that turn a plan into a picture: the path down a ladder,
 * the labels on a wheel and the timing of the lots. shareOf builds the shares to plan, and rows
 * builds rungs in the form the plan uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"

using namespace kettlemoor;

namespace {

// Fills the share with n distinct entries, e0, e1 and so on; for the plan only their number
// matters.
DrawShare shareOf(DrawGame game, std::size_t n, std::uint64_t seed) {
    DrawShare share{.id = "ABCDEFGH", .game = game, .title = std::nullopt, .items = {}, .seed = seed};
    for (std::size_t i = 0; i < n; ++i) share.items.push_back("e" + std::to_string(i));
    return share;
}

// Turns lists of gap numbers into one flag per gap: {{0, 2}, {1}} with three gaps becomes {true,
// false, true} and {false, true, false}. Gap g lies between legs g and g + 1. Each number must be
// below gaps, because the index is not checked.
std::vector<std::vector<bool>> rows(std::initializer_list<std::vector<int>> gapsPerRow, std::size_t gaps) {
    std::vector<std::vector<bool>> out;
    for (const auto& row : gapsPerRow) {
        std::vector<bool> flags(gaps, false);
        for (const int g : row) flags[static_cast<std::size_t>(g)] = true;
        out.push_back(flags);
    }
    return out;
}

constexpr std::uint64_t maxSeed = std::numeric_limits<std::uint64_t>::max();

}  // namespace

TEST(DrawRules, TheStreamIsSplitMix64FromTheSeedAndWrapsAtTheTop) {
    // The published generator's first output from state 0.
    EXPECT_EQ(DrawRules::value(0, 1), 0xE220A8397B1DCDAFULL);
    // The largest seed wraps when the step is added: its first value is the mix of step - 1.
    EXPECT_EQ(DrawRules::value(maxSeed, 1), DrawRules::value(0x9E3779B97F4A7C14ULL, 0));
    // Seed 1, values 1 to 16: odd, odd, even, odd, odd, even, odd, odd, even, even, odd, even, even, even, even, odd.
    const bool odd[] = {true, true, false, true, true, false, true, true, false, false, true, false, false, false, false, true};
    for (std::uint64_t k = 1; k <= 16; ++k) EXPECT_EQ(DrawRules::value(1, k) & 1U, odd[k - 1] ? 1U : 0U) << "value " << k;
}

TEST(DrawRules, WorkedOutcomesForSeedOneAndFourEntries) {
    // Spin 28.960772 is 2.455155 short of five full turns. Divided by a slice of 1.570796, a
    // quarter turn, that is 1.563, so slice 1 lies under the pointer.
    const auto roulette = DrawRules::plan(shareOf(DrawGame::roulette, 4, 1));
    EXPECT_EQ(roulette.winner, 1);
    EXPECT_NEAR(roulette.spin, 28.960772, 1e-6);
    EXPECT_TRUE(roulette.rungs.empty() && roulette.hops.empty());
    EXPECT_EQ(roulette.star, 0);

    const auto ladder = DrawRules::plan(shareOf(DrawGame::ladder, 4, 1));
    ASSERT_EQ(ladder.rungs.size(), 9u);
    const auto firstSeven = rows({{0, 2}, {1}, {0}, {0, 2}, {2}, {}, {1}}, 3);
    for (std::size_t r = 0; r < firstSeven.size(); ++r) EXPECT_EQ(ladder.rungs[r], firstSeven[r]) << "row " << r + 1;
    EXPECT_EQ(ladder.star, 0);
    EXPECT_EQ(ladder.winner, 0);
    EXPECT_EQ(ladder.spin, 0);
    EXPECT_TRUE(ladder.hops.empty());

    const auto lots = DrawRules::plan(shareOf(DrawGame::lots, 4, 1));
    EXPECT_EQ(lots.hops, (std::vector<int>{3, 2, 3, 1, 0, 1, 2, 0, 2, 1, 2, 0, 2, 1}));
    EXPECT_EQ(lots.winner, 1);
    EXPECT_TRUE(lots.rungs.empty());
}

TEST(DrawRules, ThePlanDependsOnlyOnGameCountAndSeed) {
    auto a = shareOf(DrawGame::ladder, 5, 77);
    auto b = a;
    b.id = "ZZZZZZZZZZ";
    b.title = "점심";
    b.items = {"김밥", "라면", "우동", "쫄면", "떡볶이"};
    EXPECT_EQ(DrawRules::plan(a), DrawRules::plan(b));
    EXPECT_EQ(DrawRules::plan(a), DrawRules::plan(a)) << "every call starts a fresh stream";
    b.seed = 78;
    EXPECT_NE(DrawRules::plan(a), DrawRules::plan(b));
}

TEST(DrawRules, OutcomesHoldTheirPromisesForEveryCountAndManySeeds) {
    const double pi = std::numbers::pi;
    for (std::size_t n = 2; n <= 12; ++n) {
        // The seeds include both ends of the 64-bit range and the top bit alone, so additions that
        // wrap are covered.
        for (const std::uint64_t seed : std::initializer_list<std::uint64_t>{0, 1, 2, 41, 0x8000000000000000, maxSeed - 1, maxSeed}) {
            const auto at = "n " + std::to_string(n) + " seed " + std::to_string(seed);

            // The wheel at rest holds the winner's slice under the pointer, within 0.35 of a slice.
            const auto roulette = DrawRules::plan(shareOf(DrawGame::roulette, n, seed));
            const double slice = 2 * pi / static_cast<double>(n);
            // fmod keeps the sign of its first argument, so the inner result is zero or negative.
            // Adding a turn makes it positive, and the outer fmod folds a full turn back to 0.
            const double under = std::fmod(std::fmod(-roulette.spin, 2 * pi) + 2 * pi, 2 * pi);
            EXPECT_EQ(static_cast<int>(under / slice), roulette.winner) << at;
            EXPECT_LE(std::abs(under - (roulette.winner + 0.5) * slice), 0.35 * slice + 1e-9) << at;
            EXPECT_GE(roulette.spin, 4 * 2 * pi - 2 * pi) << at;

            // Rungs are never side by side; the ladder leads the winner's start to the star.
            const auto ladder = DrawRules::plan(shareOf(DrawGame::ladder, n, seed));
            for (const auto& row : ladder.rungs) {
                ASSERT_EQ(row.size(), n - 1) << at;
                for (std::size_t g = 1; g < row.size(); ++g) EXPECT_FALSE(row[g] && row[g - 1]) << at;
            }
            EXPECT_EQ(DrawRules::ladderPath(ladder.winner, ladder.rungs, static_cast<int>(n)).back().x, ladder.star) << at;

            // Neighbouring hops differ except possibly 11 and 12; the winner closes the list and
            // differs from hop 12.
            const auto lots = DrawRules::plan(shareOf(DrawGame::lots, n, seed));
            ASSERT_EQ(lots.hops.size(), 14u) << at;
            // With two entries, hops 0 to 11 must alternate and hop 12 must be the entry that does
            // not win, which can be the same as hop 11. The loop therefore ends with the pair 10
            // and 11.
            for (std::size_t i = 1; i < 12; ++i) EXPECT_NE(lots.hops[i], lots.hops[i - 1]) << at << " hop " << i;
            EXPECT_EQ(lots.hops[13], lots.winner) << at;
            EXPECT_NE(lots.hops[12], lots.winner) << at;
            for (const int hop : lots.hops) EXPECT_TRUE(hop >= 0 && hop < static_cast<int>(n)) << at;
        }
    }
}

TEST(DrawRules, TheScreenshotSeedsGiveTheirKnownWinners) {
    struct Case { DrawGame game; std::size_t n; std::uint64_t seed; int winner; int star; };
    const Case cases[] = {
        {DrawGame::roulette, 6, 41, 3, 0}, {DrawGame::ladder, 6, 42, 2, 4}, {DrawGame::lots, 6, 43, 4, 0},
        {DrawGame::roulette, 12, 9, 4, 0}, {DrawGame::ladder, 12, 9, 8, -1},
    };
    for (const auto& c : cases) {
        const auto plan = DrawRules::plan(shareOf(c.game, c.n, c.seed));
        EXPECT_EQ(plan.winner, c.winner) << rawText(c.game) << " seed " << c.seed;
        // A star of -1 in the table means the star is not compared.
        if (c.star >= 0) {
            EXPECT_EQ(plan.star, c.star) << rawText(c.game) << " seed " << c.seed;
        }
    }
}

TEST(DrawRules, TheLadderPathCrossesEachRungItMeets) {
    // Row r lies at height r + 1, and the path ends one step below the last row. In the third case
    // the walk starts on leg 1, crosses to leg 0 at height 1, passes the empty row at 2, crosses
    // back at 3 and ends on leg 1 at 4.
    struct Case { int start; std::vector<std::vector<bool>> rungs; int legs; std::vector<LadderPoint> path; };
    const Case cases[] = {
        {2, {}, 1, {{2, 0}, {2, 1}}},
        {0, rows({{0}}, 1), 2, {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
        {1, rows({{0}, {}, {0}}, 1), 2, {{1, 0}, {1, 1}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 4}}},
        // A rung to the right is taken before one to the left.
        {1, rows({{1}}, 2), 3, {{1, 0}, {1, 1}, {2, 1}, {2, 2}}},
    };
    for (const auto& c : cases) EXPECT_EQ(DrawRules::ladderPath(c.start, c.rungs, c.legs), c.path) << "start " << c.start;
}

TEST(DrawRules, WheelLabelsAreCutAndNumberedWhenEqual) {
    // A text longer than the limit keeps one character less and gains the ellipsis: with a limit
    // of 8, nine letters become seven and the mark, while eight stay whole. The number is the
    // place in the whole list, counted from 1, and comes on top of the limit.
    struct Case { std::vector<std::string> items; int most; std::vector<std::string> labels; };
    const Case cases[] = {
        {{}, 8, {}},
        {{"가나다라마바사아자", "가나다라마바사아"}, 8, {"가나다라마바사…", "가나다라마바사아"}},
        {{"김밥", "김밥"}, 8, {"1·김밥", "2·김밥"}},
        {{"A", "B", "A", "C"}, 8, {"1·A", "B", "3·A", "C"}},
        // Equal only after the cut.
        {{"abcdefg", "abcdxyz", "ab"}, 5, {"1·abcd…", "2·abcd…", "ab"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DrawRules::wheelLabels(c.items, c.most), c.labels);
}

TEST(DrawRules, TheLotsTimelineLightsHopsThenUnfoldsTheWinner) {
    const auto plan = DrawRules::plan(shareOf(DrawGame::lots, 4, 1));  // hops 3, 2, 3, 1, ...
    // Step i lasts 0.05 + 0.32 * (i / 13)^3 seconds. Steps 0 to 13 add up to 0.7 + 0.32 * 8281 /
    // 2197, about 1.906, and the unfolding takes another 0.7.
    const double total = DrawRules::lotsSeconds(14);
    EXPECT_NEAR(total, 1.906, 1e-3);
    EXPECT_NEAR(DrawRules::duration(DrawGame::lots, plan), 2.606, 1e-3);
    EXPECT_EQ(DrawRules::duration(DrawGame::roulette, plan), 4.2);
    EXPECT_EQ(DrawRules::duration(DrawGame::ladder, plan), 3.4);

    const double d0 = 0.05;
    const double d1 = 0.05 + 0.32 * std::pow(1.0 / 13, 3);
    struct Case { double seconds; LotsMoment moment; };
    // A hop is lit once its own step has ended, so hop 1 shows after d0 + d1 and the winner at
    // total. The 1e-9 offsets keep rounding from deciding which hop is seen.
    const Case cases[] = {
        {0, {3, 0}},
        {d0, {3, 0}},                  // the first hop stays lit through the first two steps
        {d0 + d1 + 1e-9, {2, 0}},
        {total - 1e-9, {plan.hops[12], 0}},
        {total, {1, 0}},
        {total + 0.35, {1, 0.5}},
        {total + 0.7, {1, 1}},
        {total + 5, {1, 1}},
    };
    for (const auto& c : cases) {
        const auto moment = DrawRules::lots(plan, c.seconds);
        EXPECT_EQ(moment.hop, c.moment.hop) << "at " << c.seconds;
        EXPECT_NEAR(moment.unfold, c.moment.unfold, 1e-6) << "at " << c.seconds;
    }
}
