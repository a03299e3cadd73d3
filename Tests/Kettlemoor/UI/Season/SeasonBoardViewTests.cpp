/*
 * Exercises the prize board's view against a real SeasonCenter, mostly by calling its methods
 * directly and without drawing. A tear runs in a fixed order: tap selects a cell, tear spends a
 * ticket and settles the outcome, dragging or finish opens the sheet, and confirm clears
 * everything for the next one. Animations and delays run on the fixture's manual queue, so nothing
 * moves until a test advances it. Sounds are collected in a list, whose order shows which steps
 * really happened.
 */
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/QtTestApp.hpp"
#include "Kettlemoor/UI/Season/SeasonBoardView.hpp"
#include "SeasonTestSupport.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;
using Kind = SeasonSound::Kind;
using tessel::L;

// A board view over a switched-on center whose four-cell board is untouched.
struct BoardFixture : seasontest::CenterFixture {
    std::unique_ptr<SeasonCenter> center;
    std::vector<Kind> sounds;

    // The small board is set after switching on, so it replaces whatever state the center had by
    // then. The default of two tickets is enough for two tears.
    explicit BoardFixture(int tickets = 2) {
        center = make();
        center->setOn(true);
        center->setState(smallBoard(tickets));
    }
    // The services call back into the fixture for coins and sounds, and the view works on its
    // center, so the fixture must outlive the view.
    std::unique_ptr<SeasonBoardView> view(bool reduceMotion = false) {
        return std::make_unique<SeasonBoardView>(
            *center, queue,
            SeasonBoardView::Services{[this] { return coins; }, [this](Kind kind) { sounds.push_back(kind); },
                                      viewkit::Color::accent, reduceMotion});
    }
};

TEST(SeasonBoardView, LaysOutColumnsAndFoldsTheCornerByTheDrag) {
    // The wanted counts match the square root rounded up, but never under three: 4 cells would
    // give 2 and get 3, while 10 gives 3.16 and gets 4.
    const std::pair<std::size_t, int> columns[] = {{4, 3}, {9, 3}, {10, 4}, {16, 4}, {17, 5}, {24, 5}};
    for (const auto& [cells, want] : columns) EXPECT_EQ(SeasonBoardView::columns(cells), want) << cells;

    // The wanted values match (y - x) / 400 held between 0 and 1, so dragging down and to the left
    // opens the sheet: (0, 100) gives 0.25, and (-400, 400) would give 2 but stops at 1.
    const std::pair<QPointF, double> drags[] = {{{-200, 200}, 1.0}, {{-100, 100}, 0.5}, {{0, 100}, 0.25},
                                                {{0, -100}, 0.0},   {{100, 0}, 0.0},    {{-400, 400}, 1.0}};
    for (const auto& [drag, peel] : drags) {
        EXPECT_DOUBLE_EQ(SeasonBoardView::peelFor(drag), peel) << drag.x() << ", " << drag.y();
    }
}

TEST(SeasonBoardView, ResultTextsSayWhatWasWonAndWhereToUseIt) {
    struct Case {
        SeasonOutcome outcome;
        std::string text;
    };
    // The start of an item's id decides the second line, which tells where the item is chosen:
    // bubble-, chair-, t- and s- each lead to a different place. Coins and duplicates have no
    // second line, as there is nothing to choose.
    const Case cases[] = {
        {{SeasonOutcome::Coins{8}}, L("코인 %lld개", 8LL)},
        {{SeasonOutcome::Duplicate{"s-earmuffs", 15}},
         "귀마개는 이미 있어서 코인 15개로 바꿨어요"},
        {{SeasonOutcome::Item{"bubble-snow"}},
         L("새 꾸미기: %@", L("눈빛 말풍선")) + "\n" + L("시즌 뽑기판 설정에서 골라요")},
        {{SeasonOutcome::Item{"chair-sofa"}}, L("새 꾸미기: %@", L("쿠션 소파")) + "\n" + L("데스크톱 친구 설정의 의자에서 골라요")},
        {{SeasonOutcome::Item{"t-snowball"}}, L("새 꾸미기: %@", L("눈뭉치")) + "\n" + L("던지기 놀이에서 골라요")},
        {{SeasonOutcome::Item{"s-bell"}}, L("새 꾸미기: %@", L("방울 목걸이")) + "\n" + L("옷 입히기에서 입혀요")},
    };
    for (const auto& c : cases) EXPECT_EQ(SeasonBoardView::result(c.outcome), c.text);
}

TEST(SeasonBoardView, TearingASheetSpendsATicketThenRevealsThePrize) {
    BoardFixture f;
    auto view = f.view();
    EXPECT_FALSE(view->canTear()) << "nothing selected";
    view->tap(1);
    view->tap(1);
    EXPECT_EQ(view->selected(), std::nullopt) << "a second tap clears the selection";
    view->tap(1);
    ASSERT_TRUE(view->canTear());
    view->tear();
    ASSERT_TRUE(view->pending());
    // The outcome is settled and the ticket spent as soon as tear is called, before the sheet is
    // opened. Dragging only reveals what is already decided.
    EXPECT_EQ(view->pending()->outcome, SeasonOutcome{SeasonOutcome::Item{"s-bell"}});
    EXPECT_EQ(f.center->state().tickets, 1);
    EXPECT_EQ(f.sounds, std::vector<Kind>{Kind::lift});
    f.queue.advance(2s);
    EXPECT_NEAR(view->peel(), 0.12, 1e-9) << "the corner lifts as a hint";

    // This drag gives 176 / 400 = 0.44, just short of the limit, and the next one gives 180 / 400
    // = 0.45, which is enough to rip.
    view->drag({-88, 88});
    EXPECT_DOUBLE_EQ(view->peel(), 0.44);
    view->release({-88, 88});
    f.queue.advance(2s);
    EXPECT_DOUBLE_EQ(view->peel(), 0) << "below 0.45 the corner springs back";
    EXPECT_FALSE(view->revealed());

    view->drag({-90, 90});
    view->release({-90, 90});
    EXPECT_EQ(f.sounds, (std::vector<Kind>{Kind::lift, Kind::rip}));
    // The release has already started the rip, so this extra finish must not play the sound again.
    // The prize appears 0.2 seconds after the rip, checked on both sides as 0.19 and then 0.01
    // more.
    view->finish();
    f.queue.advance(0.19s);
    EXPECT_FALSE(view->revealed());
    f.queue.advance(0.01s);
    EXPECT_TRUE(view->revealed());
    EXPECT_DOUBLE_EQ(view->peel(), 1);
    EXPECT_EQ(f.sounds, (std::vector<Kind>{Kind::lift, Kind::rip, Kind::prize})) << "one rip, then the prize";

    view->confirm();
    EXPECT_EQ(view->pending(), std::nullopt);
    EXPECT_EQ(view->selected(), std::nullopt);
    EXPECT_FALSE(view->revealed());
}

TEST(SeasonBoardView, RepeatsAndCoinsAndReducedMotionRevealWithoutThePrizeSound) {
    for (const bool reduceMotion : {false, true}) {
        BoardFixture f;
        SeasonState owning = f.center->state();
        // Cell 1 holds s-bell, so owning it beforehand turns that tear into a repeat paid out in
        // coins. Cell 0 gives coins directly.
        owning.owned = {"s-bell"};
        f.center->setState(owning);
        auto view = f.view(reduceMotion);
        for (const int cell : {1, 0}) {
            f.sounds.clear();
            view->tap(cell);
            view->tear();
            f.queue.advance(2s);
            EXPECT_EQ(view->peel(), reduceMotion ? 0.0 : 0.12) << "hint, reduce motion " << reduceMotion;
            view->finish();
            // With motion the reveal waits for the queue, so it must still be hidden here; with
            // reduced motion finish reveals without any advance.
            EXPECT_EQ(view->revealed(), reduceMotion) << "revealed at once only with reduce motion";
            f.queue.advance(1s);
            EXPECT_TRUE(view->revealed());
            EXPECT_EQ(f.sounds, (std::vector<Kind>{Kind::lift, Kind::rip})) << "cell " << cell;
            view->confirm();
        }
        // The repeat pays 15 and the coin cell 8, so 23 in all shows that each was credited once.
        EXPECT_EQ(f.coins, 15 + 8);
    }
    BoardFixture calm;
    auto view = calm.view(true);
    view->tap(2);
    view->tear();
    view->finish();
    EXPECT_EQ(calm.sounds, (std::vector<Kind>{Kind::lift, Kind::rip})) << "a new decoration, reduce motion";
}

TEST(SeasonBoardView, WithoutTicketsTheTearIsRefused) {
    BoardFixture f(0);
    auto view = f.view();
    view->tap(0);
    EXPECT_FALSE(view->canTear());
    // Calls tear although canTear is false, to show that the method itself refuses and leaves the
    // board, the selection's outcome and the sounds untouched.
    view->tear();
    EXPECT_EQ(view->pending(), std::nullopt);
    EXPECT_TRUE(f.center->state().board->opened.empty());
    EXPECT_TRUE(f.sounds.empty());
}

TEST(SeasonBoardView, DayTextAndBuyButtonFollowTheSeasonAndTheLimits) {
    struct Case {
        const char* today;
        int tickets;
        std::string dayText;
        bool canBuy;
    };
    // The days are counted to the last day of the season: from 1 November to 31 January is 30 + 31
    // + 30 = 91. That last day still allows buying, and the day after doesn't. Holding 20 tickets
    // blocks buying even with enough coins.
    const Case cases[] = {
        {"2026-10-27", 0, L("오픈까지 %lld일", 5LL), false},
        {"2026-11-01", 0, L("%lld일 남음", 91LL), true},
        {"2027-01-30", 0, L("%lld일 남음", 1LL), true},
        {"2027-01-31", 0, L("오늘 마지막 날"), true},
        {"2027-01-31", 20, L("오늘 마지막 날"), false},
        {"2027-02-01", 0, L("시즌이 끝났어요"), false},
    };
    for (const auto& c : cases) {
        BoardFixture f;
        f.coins = 40;
        f.today = c.today;
        SeasonState state = f.center->state();
        state.tickets = c.tickets;
        f.center->setState(state);
        auto view = f.view();
        EXPECT_EQ(view->dayText(), c.dayText) << c.today;
        EXPECT_EQ(view->canBuy(), c.canBuy) << c.today << " with " << c.tickets;
    }
    BoardFixture poor;
    // One coin less than the 40 used above, which places the price limit exactly.
    poor.coins = 39;
    EXPECT_FALSE(poor.view()->canBuy());
}

TEST(SeasonBoardView, ARunningSeasonWithoutABoardAsksForOne) {
    qtTestApp();
    BoardFixture f;
    SeasonState bare = f.center->state();
    bare.board.reset();
    f.center->setState(bare);
    auto view = f.view();
    (void)view->body();
    // Advancing by zero runs work that is already due without moving the clock. Drawing the body
    // is what leads to the new board, so the order of these two steps matters.
    f.queue.advance(0s);
    ASSERT_TRUE(f.center->state().board);
    EXPECT_EQ(f.center->state().board->cells.size(), 16u);
}

}  // namespace
}  // namespace kettlemoor
