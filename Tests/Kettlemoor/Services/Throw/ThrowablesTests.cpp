/*
 * Checks the table of throwable items, the rules of a throw and the noise of a hit. Wire numbers
 * tie the three together: the same number finds an item, passes or fails ThrowRules::valid and
 * selects a sound, so items and moves must not share one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/App/Throw/ThrowSound.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"

namespace kettlemoor {
namespace {

std::vector<std::int64_t> wires(const std::vector<ThrowItem>& items) {
    std::vector<std::int64_t> numbers;
    for (const auto& item : items) numbers.push_back(item.wire);
    return numbers;
}

TEST(Throwables, WireNumbersAreUniqueAndClearOfTheMoves) {
    std::set<std::int64_t> seen;
    for (const ThrowItem& item : Throwables::all()) {
        EXPECT_TRUE(seen.insert(item.wire).second) << item.id;
        EXPECT_FALSE(item.wire == ThrowRules::bumpWire || item.wire == ThrowRules::scareWire ||
                     item.wire == ThrowRules::kissWire)
            << item.id;
        EXPECT_FALSE(item.art.empty()) << item.id;
        // Compares addresses, so both lookups have to return the very entry of the table that
        // all() walks, not a copy.
        EXPECT_EQ(Throwables::item(item.wire), &item);
        EXPECT_EQ(Throwables::item(std::string_view(item.id)), &item);
    }
    EXPECT_EQ(Throwables::seasonIDs(), (std::vector<std::string>{"t-snowball", "t-pinecone"}));
    EXPECT_EQ(Throwables::item(std::int64_t{77}), nullptr);
    EXPECT_EQ(Throwables::item(std::string_view("t-nothing")), nullptr);
}

TEST(Throwables, SeasonItemsAreUsableOnceOwnedAndTheChoiceFallsBackToTheFirst) {
    struct Case {
        std::set<std::string> owned;
        std::int64_t stored;
        std::vector<std::int64_t> usable;
        std::int64_t chosen;
    };
    // Items 1 to 4 need no owning; t-snowball adds 5 and t-pinecone adds 6, while an unrelated id
    // such as chair-x adds nothing. A stored number that is not usable falls back to 1, be it an
    // item not owned (5), a move (91) or 0.
    const Case cases[] = {
        {{}, 3, {1, 2, 3, 4}, 3},
        {{}, 5, {1, 2, 3, 4}, 1},
        {{"t-snowball"}, 5, {1, 2, 3, 4, 5}, 5},
        {{"t-pinecone", "t-snowball", "chair-x"}, 6, {1, 2, 3, 4, 5, 6}, 6},
        {{}, 0, {1, 2, 3, 4}, 1},
        {{}, 91, {1, 2, 3, 4}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wires(Throwables::usable(c.owned)), c.usable) << c.stored;
        EXPECT_EQ(Throwables::chosen(c.owned, c.stored).wire, c.chosen) << c.stored;
    }
}

TEST(ThrowRules, TheArcRunsFromStartToTargetAndRisesHalfWay) {
    struct Case {
        desktop::Point from, to;
        double u;
        desktop::Point at;
    };
    // The lift half way is a quarter of the distance, held between 40 and 160: 100 gives 25,
    // raised to 40, and 1000 gives 250, lowered to 160. Elsewhere it follows 4u(1 - u), so at 0.25
    // it is 0.75 * 100 = 75.
    const Case cases[] = {
        {{0, 0}, {400, 0}, 0, {0, 0}},
        {{0, 0}, {400, 0}, 1, {400, 0}},
        {{0, 0}, {400, 0}, 0.5, {200, 100}},      // a quarter of the distance
        {{0, 0}, {400, 0}, 0.25, {100, 75}},
        {{0, 0}, {100, 0}, 0.5, {50, 40}},        // at least 40
        {{0, 0}, {1000, 0}, 0.5, {500, 160}},     // at most 160
        {{0, 100}, {0, 300}, 0.5, {0, 250}},
        {{0, 0}, {400, 0}, -1, {0, 0}},           // kept within the flight
        {{0, 0}, {400, 0}, 1.5, {400, 0}},
    };
    for (const auto& c : cases) {
        const desktop::Point at = ThrowRules::point(c.from, c.to, c.u);
        EXPECT_NEAR(at.x, c.at.x, 1e-9) << c.u;
        EXPECT_NEAR(at.y, c.at.y, 1e-9) << c.u;
    }
}

TEST(ThrowRules, AHitMeansABumpAMoveOrAThrowable) {
    for (const std::int64_t wire : {0, 90, 91, 1, 6}) EXPECT_TRUE(ThrowRules::valid(wire)) << wire;
    // These are the neighbours of the accepted numbers, 7 just after the last item and 89 and 92
    // around the moves, plus one far off.
    for (const std::int64_t wire : {-1, 7, 89, 92, 1'000'000}) EXPECT_FALSE(ThrowRules::valid(wire)) << wire;
}

TEST(ThrowSound, EachHitHasItsNoiseAndTheKissIsSilent) {
    EXPECT_EQ(ThrowSound::noise(0), ThrowNoise::thump);
    EXPECT_EQ(ThrowSound::noise(90), ThrowNoise::boing);
    // The silent kiss and the unknown 42 both give nullopt, so a caller cannot tell them apart by
    // the noise.
    EXPECT_EQ(ThrowSound::noise(91), std::nullopt);
    EXPECT_EQ(ThrowSound::noise(42), std::nullopt);
    EXPECT_EQ(ThrowSound::noise(2), Throwables::item(std::int64_t{2})->sound);
    const auto wav = ThrowSound::make(ThrowNoise::boing);
    // Making the same noise twice must give identical bytes.
    EXPECT_EQ(wav, ThrowSound::make(ThrowNoise::boing));
    EXPECT_GT(wav.size(), 44u);
}

}  // namespace
}  // namespace kettlemoor
