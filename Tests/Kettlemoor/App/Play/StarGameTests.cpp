/*
 * Runs whole star rounds on a PlayWorld: solo, a duel of two players on one desktop, and a duel
 * with a friend over the network. Each test starts a StarGame on the world's play mode, moves the
 * manual clock until stars show, takes them with pick or friendTook, and compares the scores, the
 * stored best and the signals. Play has to be ended before another round is started on the same
 * world. Stars can also be caught by the character merely standing there, so expected scores are
 * worked out from what the game reports just before each step.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Play/StarGame.hpp"
#include "PlayWorld.hpp"

namespace kettlemoor {
namespace {

using playtest::PlayWorld;

// A star that comes where a player stands is caught at once: waits for the next ones to show.
void waitForAStar(PlayWorld& world, const StarGame& stars) {
    // Gives up after four gaps, so it can return with no star showing; a caller that takes the
    // front star has to check first.
    for (int more = 0; more < 4 && stars.spots().empty(); ++more) world.wait(StarPlan::gap);
}

TEST(StarGameRound, ASoloRoundCountsItsStarsAndKeepsOnlyABetterScoreAsTheBest) {
    PlayWorld world;
    std::vector<std::string> lines;
    StarGame stars(*world.play, [&](const std::string& line) { lines.push_back(line); });
    std::int64_t best = 0;
    // The second pass picks nothing, so its score may fall short of the first; the expected line
    // and best follow from whatever was scored, since catches by standing count too.
    for (const int picks : {3, 0}) {
        world.store->set(PlayMode::twoPlayerKey, true);  // a solo round has one player all the same
        stars.start(false, PlayMode::Source::buddy());
        ASSERT_TRUE(stars.isOn());
        EXPECT_EQ(world.play->players().size(), 1u);
        for (int i = 0; i < picks; ++i) {
            world.wait(StarPlan::gap);
            waitForAStar(world, stars);
            ASSERT_FALSE(stars.spots().empty());
            // Read after the waiting, because a star caught by standing during it would already
            // have changed the score.
            const int before = stars.scores()[0];
            const int worth = stars.spots().front().spot.treat ? 3 : 1;
            stars.pick(0, 0);
            EXPECT_EQ(stars.scores()[0], before + worth);
        }
        // A full round length from here passes the end however much time the picks used.
        world.wait(StarPlan::round + 0.5);
        const int scored = stars.scores()[0];  // with the stars caught by standing in their way
        EXPECT_FALSE(stars.isOn());
        EXPECT_TRUE(world.play->isPlaying());  // play goes on after the round
        EXPECT_EQ(lines.back(), (scored > best ? "새 기록! 별 " : "별 ") + std::to_string(scored) + "개를 모았어요");
        // Raised only after the line is checked, since that check needs the best from before this
        // round.
        best = std::max<std::int64_t>(best, scored);
        EXPECT_EQ(world.store->integer(StarGame::bestStarsKey).value_or(0), best);
        world.play->end(false);
    }
}

TEST(StarGameRound, ALocalDuelHasTwoPlayersAndEndingPlayEndsTheRound) {
    PlayWorld world;
    StarGame stars(*world.play, [](const std::string&) {});
    stars.start(true, PlayMode::Source::buddy());
    EXPECT_EQ(world.play->players().size(), 2u);
    EXPECT_EQ(stars.scores(), (std::vector<int>{0, 0}));
    world.wait(0.1);
    waitForAStar(world, stars);
    const int before = stars.scores()[1];
    stars.pick(0, 1);
    EXPECT_GT(stars.scores()[1], before);
    world.play->end(false);
    EXPECT_FALSE(stars.isOn());
    // Player 1 has scored by now, yet a duel leaves the solo best unset.
    EXPECT_FALSE(world.store->integer(StarGame::bestStarsKey));
}

TEST(StarGameRound, ANetworkDuelSharesItsStarsThroughTheSeedAndCountsEachStarTheFriendTookOnce) {
    PlayWorld world;
    StarGame stars(*world.play);
    std::vector<int> announced;
    const auto listening = stars.taken.connect([&](int id) { announced.push_back(id); });

    auto spotsAfter = [&](double seconds) {
        stars.start(true, PlayMode::Source::buddy(), 1234, "친구");
        world.wait(seconds);
        std::vector<std::pair<int, QPointF>> seen;
        for (const auto& s : stars.spots()) seen.emplace_back(s.id, s.spot.center);
        return seen;
    };
    // The same seed must give the same ids and places on a second run. That second round stays on,
    // and the rest of the test plays in it.
    const auto first = spotsAfter(3.1);
    stars.stop();
    world.play->end(false);
    EXPECT_EQ(spotsAfter(3.1), first);
    // The friend is no player on this desktop, though scores still keeps a second entry for them.
    EXPECT_EQ(world.play->players().size(), 1u);
    ASSERT_GE(first.size(), 2u);

    // None of these may score: -1 is no star, 39 is the last of a plan's 40 and has not come by
    // 3.1 seconds, and 2^40 would turn into 0, the first star's id, if cut to 32 bits.
    for (const std::int64_t bad : {std::int64_t{-1}, std::int64_t{39}, std::int64_t{1} << 40})
        stars.friendTook(bad);
    EXPECT_EQ(stars.scores(), (std::vector<int>{0, 0}));
    const int theirs = first[0].first;
    // Read before friendTook, which removes the star from spots and brings the next one to the
    // front.
    const bool treat = stars.spots().front().spot.treat;
    stars.friendTook(theirs);
    stars.friendTook(theirs);
    EXPECT_EQ(stars.scores(), (std::vector<int>{0, treat ? 3 : 1}));
    // Both players on the same star before either copy heard of the other: it counts for both.
    const int worth = stars.spots().front().spot.treat ? 3 : 1;
    // The first argument is a position in spots, not an id: with the friend's star gone, position
    // 0 is first[1].
    stars.pick(0, 0);
    // Only the star picked here is announced; the one the friend took is not echoed back.
    EXPECT_EQ(announced, std::vector<int>{first[1].first});
    stars.friendTook(first[1].first);
    stars.friendTook(first[1].first);
    EXPECT_EQ(stars.scores(), (std::vector<int>{worth, (treat ? 3 : 1) + worth}));
    world.play->end(false);
}

}  // namespace
}  // namespace kettlemoor
