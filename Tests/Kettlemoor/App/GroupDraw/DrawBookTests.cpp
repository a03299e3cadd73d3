/*
 * Feeds records to a DrawBook and checks when it refuses, forgets or crowns them. The time is
 * passed in with each call, so hours and days go by as plain numbers. Two limits work side by
 * side: running draws are counted from the records, while the hourly limit counts the dates kept
 * per sender in made. Ending or removing a draw therefore frees the first limit but not the
 * second.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/GroupDraw/DrawBook.hpp"
#include "Kettlemoor/Services/Draws/DrawRules.hpp"

using namespace kettlemoor;

namespace {

constexpr double t0 = 1'750'000'000;
using Refusal = DrawBook::Refusal;

// The number sets both the id and the seed: 1 gives "DRAW0001" and seed 1. Two draws with the same
// number are duplicates to the book, whoever sent them.
DrawRecord draw(int n, std::string sender = "me", double at = t0, std::vector<std::string> items = {"a", "b", "c"}) {
    char id[16];
    std::snprintf(id, sizeof id, "DRAW%04d", n);
    return {.share = {.id = id, .game = DrawGame::roulette, .title = std::nullopt, .items = std::move(items),
                      .seed = static_cast<std::uint64_t>(n)},
            .from = "나", .sender = std::move(sender), .at = at, .ended = false};
}

}  // namespace

TEST(DrawBook, RefusesTheSameShareTwice) {
    DrawBook book;
    EXPECT_EQ(book.add(draw(1, "f:x"), t0), std::nullopt);
    EXPECT_EQ(book.add(draw(1, "f:y"), t0 + 1), Refusal::duplicate);
    EXPECT_EQ(book.records.size(), 1u);
}

TEST(DrawBook, AllowsThreeRunningDrawsPerSenderUntilOneEnds) {
    DrawBook book;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(book.add(draw(i), t0), std::nullopt);
    EXPECT_EQ(book.add(draw(3), t0), Refusal::tooMany);
    EXPECT_EQ(book.add(draw(3, "f:x"), t0), std::nullopt) << "senders do not limit each other";
    book.end("DRAW0001");
    EXPECT_EQ(book.live("me", t0), 2);
    EXPECT_EQ(book.add(draw(4), t0), std::nullopt);
    // A draw stops running when it is three hours old.
    EXPECT_EQ(book.live("me", t0 + DrawBook::runningSeconds - 1), 3);
    // The end is exclusive: one second earlier the three draws still run, and at exactly
    // runningSeconds none does.
    EXPECT_EQ(book.live("me", t0 + DrawBook::runningSeconds), 0);
}

TEST(DrawBook, AllowsTwentyBookingsAnHourEvenAfterEndingOrRemoving) {
    DrawBook book;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(book.add(draw(i), t0 + i), std::nullopt) << i;
        // Each draw is ended at once, or the limit of three running draws would refuse the fourth
        // before the hourly limit is reached.
        book.end(draw(i).share.id);
        if (i % 2) book.remove(draw(i).share.id);
    }
    EXPECT_EQ(book.add(draw(20), t0 + 20), Refusal::tooFast);
    EXPECT_EQ(book.refusal("me", t0 + DrawBook::hourSeconds - 1), Refusal::tooFast);
    // The bookings were made from t0 to t0 + 19, so at this moment even the newest is a full
    // hourSeconds old.
    EXPECT_EQ(book.refusal("me", t0 + DrawBook::hourSeconds + 19), std::nullopt);

    DrawBook future;
    future.made["me"].assign(20, t0 + 500);
    EXPECT_EQ(future.refusal("me", t0), Refusal::tooFast) << "dates after now count as recent";
}

TEST(DrawBook, PrunesAfterADayAndKeepsTheNewestSixty) {
    DrawBook book;
    ASSERT_EQ(book.add(draw(0, "f:old", t0), t0), std::nullopt);
    ASSERT_EQ(book.add(draw(1, "f:new", t0 + 1), t0 + 1), std::nullopt);
    // The first record is now exactly keptSeconds old and goes. The second is one second younger
    // and stays.
    book.prune(t0 + DrawBook::keptSeconds);
    ASSERT_EQ(book.records.size(), 1u);
    EXPECT_EQ(book.records[0].share.id, "DRAW0001");
    EXPECT_FALSE(book.made.contains("f:old")) << "senders without recent dates go";

    DrawBook full;
    // A sender of its own for each draw keeps the per-sender limits out of the way. The 61st add
    // pushes out the oldest record, DRAW0000, without a call to prune().
    for (int i = 0; i < 61; ++i) ASSERT_EQ(full.add(draw(i, "f:" + std::to_string(i)), t0), std::nullopt);
    ASSERT_EQ(full.records.size(), 60u);
    EXPECT_EQ(full.records.front().share.id, "DRAW0001");
    EXPECT_EQ(full.records.back().share.id, "DRAW0060");
}

TEST(DrawBook, CrownsAreTheWinnersOfRunningDrawsOfEverySender) {
    DrawBook book;
    const std::vector<std::string> items{"김밥", "라면", "우동"};
    auto mine = draw(1, "me", t0, items);
    auto friends = draw(1, "f:x", t0, items);
    friends.share.id = "OTHER001";  // same seed and entries: the same winner
    // add() accepts a draw that is already too old to run, so this one is in the records but gives
    // no crown.
    auto old = draw(2, "m:y", t0 - DrawBook::runningSeconds, {"x", "y"});
    auto ended = draw(3, "me", t0, {"p", "q"});
    for (auto* r : {&mine, &friends, &old, &ended}) ASSERT_EQ(book.add(*r, t0), std::nullopt);
    book.end(ended.share.id);

    // The winner follows from the seed, so it is worked out with the same rules instead of being
    // written down here.
    const auto winner = items[static_cast<std::size_t>(DrawRules::plan(mine.share).winner)];
    EXPECT_EQ(book.crowns(t0), (std::set<std::string>{winner}));
}

// The notices spell out 3 and 20 as text, so a change to either limit has to be made in the
// wording too.
TEST(DrawBook, RefusalNoticesNameTheirLimits) {
    EXPECT_EQ(refusalNotice(Refusal::tooMany), "동시에 3개까지예요. 기록에서 하나를 끝내 주세요");
    EXPECT_EQ(refusalNotice(Refusal::tooFast), "한 시간에 20개까지 뽑을 수 있어요");
}
