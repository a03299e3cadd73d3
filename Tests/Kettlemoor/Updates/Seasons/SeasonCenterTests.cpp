/*
 * Walks the season center through its switch, tickets, board, coins and the daily fetch of a
 * season. The fixture supplies a queue whose time the test advances, a day and a coin count it can
 * set, and a list of requested downloads. A test answers a download by calling its entry with a
 * signed document or with nothing. The state lives in the store, so a second make() on one fixture
 * acts as a relaunch.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/UI/Season/SeasonTestSupport.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;
using seasontest::CenterFixture;

TEST(SeasonCenter, StartsOffWithAFreshStateAndTheBuiltInSeasonAndFetchesNothing) {
    CenterFixture f;
    auto center = f.make();
    EXPECT_FALSE(center->isOn());
    EXPECT_EQ(center->state(), SeasonState{});
    EXPECT_EQ(center->manifest(), SeasonManifest::bundled());
    EXPECT_EQ(center->open(0), std::nullopt);
    EXPECT_FALSE(center->buy());
    EXPECT_FALSE(center->sponsorWatched());
    // Two days are longer than both the first wait of 60 seconds and the daily interval, so a
    // timer armed while off would show up here.
    f.queue.advance(2 * 86'400s);
    EXPECT_TRUE(f.downloads.empty());
    EXPECT_TRUE(f.store->keys().empty());
}

TEST(SeasonCenter, SwitchingOnLooksAtTheBoardAndArmsOneFetchAMinuteLater) {
    CenterFixture f;
    auto center = f.make();
    center->setOn(true);
    EXPECT_EQ(f.store->boolean("season.on"), true);
    EXPECT_EQ(center->state().tickets, 2);
    EXPECT_EQ(center->state().day, "2026-12-01");
    ASSERT_TRUE(center->state().board);
    EXPECT_EQ(center->state().board->cells.size(), 16u);

    const SeasonState dealt = center->state();
    // Switching on twice must neither deal a new board nor arm a second timer, which would make
    // two downloads at 60 seconds.
    center->setOn(true);
    EXPECT_EQ(center->state(), dealt);
    f.queue.advance(59s);
    EXPECT_TRUE(f.downloads.empty());
    f.queue.advance(1s);
    EXPECT_EQ(f.downloads.size(), 1u);

    // Off and on again starts a new wait of 60 seconds, so the next fetch does not wait for the
    // rest of the day.
    center->setOn(false);
    center->setOn(true);
    f.queue.advance(59s);
    EXPECT_EQ(f.downloads.size(), 1u);
    f.queue.advance(1s);
    EXPECT_EQ(f.downloads.size(), 2u);

    center->setOn(false);
    f.queue.advance(86'400s);
    EXPECT_EQ(f.downloads.size(), 2u);
}

TEST(SeasonCenter, KeepsItsStateInTheStoreAndStartsFreshFromADamagedValue) {
    CenterFixture f;
    {
        // This center is destroyed before the next one is made, so the next can know the state
        // only from the store. It starts with 3 tickets and the tear spends one, leaving the 2
        // expected below.
        auto center = f.make();
        center->setOn(true);
        center->setState(CenterFixture::smallBoard(3));
        EXPECT_TRUE(center->open(1));
    }
    auto again = f.make();
    EXPECT_TRUE(again->isOn());
    EXPECT_EQ(again->state().tickets, 2);
    EXPECT_EQ(again->state().owned, std::vector<std::string>{"s-bell"});
    EXPECT_EQ(again->state().board->opened, std::vector<int>{1});

    for (const std::string damaged : {"not json", "[1,2,3]"}) {
        f.store->set("season.state", manifesttest::data(damaged));
        auto fresh = f.make();
        EXPECT_EQ(fresh->state(), SeasonState{}) << damaged;
        // look() saves the fresh state, so the damaged bytes are replaced by something decode()
        // accepts.
        fresh->look(7);
        EXPECT_NE(SeasonState::decode(std::string(reinterpret_cast<const char*>(f.store->data("season.state")->data()),
                                                  f.store->data("season.state")->size())),
                  std::nullopt)
            << damaged;
    }
    f.store->set("season.state", std::string("a text, not data"));
    EXPECT_EQ(f.make()->state(), SeasonState{});
}

TEST(SeasonCenter, TearingPaysCoinCellsAndRefundsThroughThePet) {
    CenterFixture f;
    auto center = f.make();
    center->setOn(true);

    center->setState(CenterFixture::smallBoard(1));
    // Cell 0 pays the built-in season's 8 coins and takes the only ticket, so the next tear is
    // refused.
    EXPECT_EQ(center->open(0), SeasonOutcome{SeasonOutcome::Coins{8}});
    EXPECT_EQ(f.coins, 8);
    EXPECT_EQ(center->open(3), std::nullopt);

    // Cell 1 holds the item already owned, so the tear pays the refund of 15 instead: 8 + 15 = 23.
    // With a refund of 0 below, the outcome is still a duplicate and the coins stay at 23.
    SeasonState owning = CenterFixture::smallBoard(2);
    owning.owned = {"s-bell"};
    center->setState(owning);
    EXPECT_EQ(center->open(1), (SeasonOutcome{SeasonOutcome::Duplicate{"s-bell", 15}}));
    EXPECT_EQ(f.coins, 23);

    SeasonManifest noRefund = SeasonManifest::bundled();
    noRefund.refund = 0;
    center->setManifest(noRefund);
    owning.owned = {"bubble-pine"};
    center->setState(owning);
    EXPECT_EQ(center->open(2), (SeasonOutcome{SeasonOutcome::Duplicate{"bubble-pine", 0}}));
    EXPECT_EQ(f.coins, 23);
}

TEST(SeasonCenter, BuysTicketsOnlyWithinThePriceTheDailyLimitAndTheCap) {
    CenterFixture f;
    auto center = f.make();
    center->setOn(true);
    center->setState(CenterFixture::smallBoard(0));

    f.coins = 39;
    // A ticket costs 40, so 39 coins are one short. The stored bytes are compared because a
    // refused purchase must not change them either.
    const auto written = f.store->data("season.state");
    EXPECT_FALSE(center->buy());
    EXPECT_EQ(f.store->data("season.state"), written);
    EXPECT_EQ(f.coins, 39);

    f.coins = 40;
    EXPECT_TRUE(center->buy());
    EXPECT_EQ(f.coins, 0);
    EXPECT_EQ(center->state().tickets, 1);
    EXPECT_EQ(center->state().bought, 1);

    f.coins = 1'000;
    // These two bring the day's purchases to the limit of three and cost 2 × 40, which leaves 920
    // of the 1000 coins.
    EXPECT_TRUE(center->buy());
    EXPECT_TRUE(center->buy());
    EXPECT_FALSE(center->buy()) << "three a day";
    EXPECT_EQ(f.coins, 920);

    // The new day lifts the limit of three, so the 20 tickets alone cause this refusal. The step
    // after it sets the tickets back to 0, leaving only the date to refuse the purchase.
    f.today = "2026-12-02";
    SeasonState full = center->state();
    full.tickets = 20;
    center->setState(full);
    EXPECT_FALSE(center->buy()) << "at the cap";

    f.today = "2027-02-01";
    full.tickets = 0;
    center->setState(full);
    EXPECT_FALSE(center->buy()) << "after the season";
    EXPECT_EQ(f.coins, 920);
}

TEST(SeasonCenter, GivesSponsorTicketsOncePerDayAndAlwaysSavesTheRoll) {
    CenterFixture f;
    auto center = f.make();
    center->setOn(true);
    const int before = center->state().tickets;
    EXPECT_TRUE(center->sponsorWatched());
    EXPECT_FALSE(center->sponsorWatched());
    EXPECT_EQ(center->state().tickets, before + 1);

    SeasonManifest none = SeasonManifest::bundled();
    none.sponsorTickets = 0;
    center->setManifest(none);
    // A new day brings the two free tickets even though the sponsor gives none: before + 1 + 2 =
    // before + 3. The call returns false, yet the new day has to be saved, which the reloaded
    // center shows.
    f.today = "2026-12-02";
    EXPECT_FALSE(center->sponsorWatched());
    auto reloaded = f.make();
    EXPECT_EQ(reloaded->state().day, "2026-12-02");
    EXPECT_EQ(reloaded->state().tickets, before + 3);
}

TEST(SeasonCenter, FetchedSeasonsAreStoredAndUsedUnlessOlder) {
    CenterFixture f;
    auto center = f.make();
    center->setOn(true);
    f.queue.advance(60s);
    ASSERT_EQ(f.downloads.size(), 1u);

    // The same serial as the built-in season is accepted; the new season deals its own board.
    f.downloads.back()(f.signedDocument(1, "winter-b"));
    EXPECT_EQ(center->manifest().id, "winter-b");
    EXPECT_TRUE(f.store->data("season.manifest"));
    EXPECT_EQ(center->state().board->season, "winter-b");
    EXPECT_EQ(center->state().board->cells.size(), 4u);

    // Serial 5 makes the serial 4 offered below the older one, although it is above the built-in
    // 1.
    SeasonManifest newer = center->manifest();
    newer.serial = 5;
    center->setManifest(newer);
    f.queue.advance(86'399s);
    EXPECT_EQ(f.downloads.size(), 1u);
    f.queue.advance(1s);
    ASSERT_EQ(f.downloads.size(), 2u);

    const auto stored = f.store->data("season.manifest");
    f.downloads.back()(f.signedDocument(4, "winter-c"));
    EXPECT_EQ(center->manifest().id, "winter-b");
    EXPECT_EQ(f.store->data("season.manifest"), stored);

    // One byte of a signed document is overwritten. Its serial 9 is newer than 5, so the refusal
    // has to come from the signature and not from the age.
    UpdateCheck::ManifestBytes forged = *f.signedDocument(9, "winter-d");
    forged.manifest[10] = ' ';
    f.queue.advance(86'400s);
    ASSERT_EQ(f.downloads.size(), 3u);
    f.downloads.back()(forged);
    EXPECT_EQ(center->manifest().id, "winter-b");

    f.queue.advance(86'400s);
    ASSERT_EQ(f.downloads.size(), 4u);
    f.downloads.back()(std::nullopt);
    f.queue.advance(86'400s);
    EXPECT_EQ(f.downloads.size(), 5u) << "a failed download waits a day like any other";
}

TEST(SeasonCenter, AfterARelaunchWithTheSwitchOnTheDailyFetchResumes) {
    CenterFixture f;
    f.store->set("season.on", true);
    auto center = f.make();
    EXPECT_EQ(center->state(), SeasonState{}) << "creating the center deals nothing";
    f.queue.advance(60s);
    EXPECT_EQ(f.downloads.size(), 1u);
}

TEST(SeasonCenter, BubbleHexIsTheChosenOwnedColourWhileOn) {
    CenterFixture f;
    auto center = f.make();
    SeasonState state;
    state.bubble = "bubble-pine";
    center->setState(state);
    EXPECT_EQ(center->bubbleHex(), std::nullopt);
    center->setOn(true);
    EXPECT_EQ(center->bubbleHex(), "#CFEBD2");
    // Read again because switching on dealt tickets and a board, which writing back the earlier
    // copy would undo.
    state = center->state();
    // This id is not among the catalogue's sixteen, so choosing it gives no colour.
    state.bubble = "bubble-gold";
    center->setState(state);
    EXPECT_EQ(center->bubbleHex(), std::nullopt);
}

}  // namespace
}  // namespace kettlemoor
