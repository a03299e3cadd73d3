/*
 * Pins the behaviour of SeasonRules around one season board: rolling a state over to a new day,
 * dealing a board from a seed, tearing cells open, judging a stored board, and counting the days
 * between two dates. Most tests run a table of named rows through one function and print the row's
 * name when it fails. The dates and items come from the bundled manifest, so a change to that
 * manifest can move the expected values here. open changes the state it is given and returns what
 * the cell held, while rolled returns the new state.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "Kettlemoor/Updates/Seasons/SeasonRules.hpp"

namespace kettlemoor {
namespace {

using Cells = std::vector<std::optional<std::string>>;

// The built-in season runs from 2026-11-01 to 2027-01-31 with 2 free tickets a day.
const SeasonManifest& season() { return SeasonManifest::bundled(); }

// Copies the bundled manifest and replaces just the cell count and the items, so the id and the
// dates stay those of the real season. Cells beyond the number of items become coin cells when the
// board is dealt.
SeasonManifest smallSeason(int cells, std::vector<std::string> items) {
    SeasonManifest manifest = season();
    manifest.cells = cells;
    manifest.items = std::move(items);
    return manifest;
}

// Four cells: a coin cell, "s-bell", "bubble-pine", a coin cell.
SeasonState stateWithBoard(int tickets) {
    SeasonState state;
    state.tickets = tickets;
    state.day = "2026-12-01";
    // The board carries the bundled season's own id because open refuses a board of another
    // season. None of its cells is torn yet.
    state.board = SeasonBoard{season().id, {std::nullopt, "s-bell", "bubble-pine", std::nullopt}, {}};
    return state;
}

// The calendar takes over the time zone object, so the calendar alone needs an owner here. The
// locale keyword fixes the Gregorian calendar whatever the machine's default locale is.
std::unique_ptr<icu::Calendar> gregorian(const char* zone) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), icu::Locale("en_US@calendar=gregorian"),
        status));
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// A later day inside the season adds 2 tickets but stops at 20: 19 becomes 20, not 21, while 25
// stays 25. Missed days are not made up for, so going from 1 to 20 November turns 2 tickets into
// 4, the same as a single day would.
TEST(SeasonRules, RollGivesFreeTicketsOncePerNewDayInsideTheSeason) {
    struct Case {
        const char* name;
        int tickets;
        const char* day;
        const char* today;
        int wantTickets;
        const char* wantDay;
        // True when today is later than the stored day, even outside the season where no ticket is
        // added. On an equal or earlier day the counters and the stored day both stay, so setting
        // the clock back and forward again earns nothing.
        bool countersReset;
    };
    const Case cases[] = {
        {"fresh state, first day", 0, "", "2026-11-01", 2, "2026-11-01", true},
        {"same day again", 2, "2026-11-01", "2026-11-01", 2, "2026-11-01", false},
        {"many days missed add once", 2, "2026-11-01", "2026-11-20", 4, "2026-11-20", true},
        {"near the cap", 19, "2026-11-01", "2026-11-02", 20, "2026-11-02", true},
        {"at the cap", 20, "2026-11-01", "2026-11-02", 20, "2026-11-02", true},
        {"above the cap is never lowered", 25, "2026-11-01", "2026-11-02", 25, "2026-11-02", true},
        {"last day", 0, "2027-01-30", "2027-01-31", 2, "2027-01-31", true},
        {"before the season", 1, "2026-10-01", "2026-10-31", 1, "2026-10-31", true},
        {"after the season", 1, "2027-01-31", "2027-02-01", 1, "2027-02-01", true},
        {"clock set back", 3, "2026-12-10", "2026-12-05", 3, "2026-12-10", false},
    };
    for (const auto& c : cases) {
        SeasonState state;
        state.tickets = c.tickets;
        state.day = c.day;
        // The two daily counters start above zero so that a reset shows. The owned items, the
        // finished boards and the bubble are set as well, because they have to survive every roll.
        state.bought = 3;
        state.sponsored = 1;
        state.owned = {"s-bell"};
        state.boardsDone = 4;
        state.bubble = "bubble-snow";
        const SeasonState rolled = SeasonRules::rolled(state, season(), c.today);
        EXPECT_EQ(rolled.tickets, c.wantTickets) << c.name;
        EXPECT_EQ(rolled.day, c.wantDay) << c.name;
        EXPECT_EQ(rolled.bought, c.countersReset ? 0 : 3) << c.name;
        EXPECT_EQ(rolled.sponsored, c.countersReset ? 0 : 1) << c.name;
        EXPECT_EQ(rolled.owned, state.owned) << c.name;
        EXPECT_EQ(rolled.boardsDone, 4) << c.name;
        EXPECT_EQ(rolled.bubble, state.bubble) << c.name;
    }
}

// The whole order for seed 7 is written out: 12 items and 4 coin cells on 16 cells. Any change to
// the random numbers, the shuffle or the order of the items before it fails here.
TEST(SeasonRules, DealIsTheSeededShuffleOfTheItemsAndCoinCells) {
    const Cells seven = {"s-shirt-snow", "s-snowcap",  std::nullopt,    "bubble-pine", "bubble-snow", "s-shirt-pine",
                         "s-starglasses", "s-checkscarf", "s-bell",     "bubble-berry", "s-earmuffs", std::nullopt,
                         "s-shirt-berry", std::nullopt, std::nullopt, "s-antlers"};
    const SeasonBoard board = SeasonRules::deal(season(), 7);
    EXPECT_EQ(board.season, "first-snow-2026");
    EXPECT_EQ(board.cells, seven);
    EXPECT_TRUE(board.opened.empty());
    // A second deal with the same seed gives an equal board, so no hidden state carries over
    // between calls.
    EXPECT_EQ(SeasonRules::deal(season(), 7), board);

    // Seed 0 is an ordinary seed with an order of its own. Four cells are enough to tell it from
    // seed 7, which starts with an item.
    const Cells zero = SeasonRules::deal(season(), 0).cells;
    EXPECT_EQ(Cells(zero.begin(), zero.begin() + 4), (Cells{std::nullopt, "s-shirt-pine", "s-antlers", std::nullopt}));

    // With as many items as cells no room is left for coins; with one item on 24 cells the other
    // 23 hold coins.
    const std::vector<std::string> five = {"s-bell", "s-earmuffs", "s-antlers", "bubble-snow", "bubble-pine"};
    const auto full = SeasonRules::deal(smallSeason(5, five), 3).cells;
    EXPECT_EQ(std::count(full.begin(), full.end(), std::nullopt), 0);
    const auto sparse = SeasonRules::deal(smallSeason(24, {"s-bell"}), 3).cells;
    EXPECT_EQ(sparse.size(), 24u);
    EXPECT_EQ(std::count(sparse.begin(), sparse.end(), std::nullopt), 23);
}

// Each row breaks a single condition and keeps the others valid, so the refusal can come from that
// condition alone. The board has cells 0 to 3, which makes -1 and 4 the nearest indexes outside
// it.
TEST(SeasonRules, OpenRefusesEveryTearItCannotMakeAndChangesNothing) {
    struct Case {
        const char* name;
        int tickets;
        int cell;
        const char* today;
        const char* boardSeason;
        std::vector<int> opened;
    };
    const Case cases[] = {
        {"no ticket", 0, 0, "2026-12-01", "first-snow-2026", {}},
        {"before the season", 1, 0, "2026-10-31", "first-snow-2026", {}},
        {"after the season", 1, 0, "2027-02-01", "first-snow-2026", {}},
        {"board of another season", 1, 0, "2026-12-01", "old-season", {}},
        {"index below the board", 1, -1, "2026-12-01", "first-snow-2026", {}},
        {"index past the board", 1, 4, "2026-12-01", "first-snow-2026", {}},
        {"already torn", 1, 2, "2026-12-01", "first-snow-2026", {2}},
    };
    for (const auto& c : cases) {
        SeasonState state = stateWithBoard(c.tickets);
        state.board->season = c.boardSeason;
        state.board->opened = c.opened;
        // Copied after the row's changes are in. Comparing the whole state shows that a refusal
        // neither spends the ticket nor marks the cell.
        const SeasonState before = state;
        EXPECT_EQ(SeasonRules::open(state, c.cell, season(), c.today), std::nullopt) << c.name;
        EXPECT_EQ(state, before) << c.name;
    }
    // Tickets alone are not enough: a state without a board is refused too.
    SeasonState boardless;
    boardless.tickets = 3;
    EXPECT_EQ(SeasonRules::open(boardless, 0, season(), "2026-12-01"), std::nullopt);
}

TEST(SeasonRules, OpenSpendsATicketAndSaysWhatTheCellHeld) {
    SeasonState state = stateWithBoard(5);
    // Owning the item of cell 2 beforehand turns that tear into a duplicate, while the item of
    // cell 1 is still new.
    state.owned = {"bubble-pine"};

    EXPECT_EQ(SeasonRules::open(state, 0, season(), "2026-12-01"), SeasonOutcome{SeasonOutcome::Coins{8}});
    EXPECT_EQ(SeasonRules::open(state, 1, season(), "2026-12-01"), SeasonOutcome{SeasonOutcome::Item{"s-bell"}});
    EXPECT_EQ(state.owned, (std::vector<std::string>{"bubble-pine", "s-bell"}));
    EXPECT_EQ(SeasonRules::open(state, 2, season(), "2026-12-01"),
              (SeasonOutcome{SeasonOutcome::Duplicate{"bubble-pine", 15}}));
    EXPECT_EQ(state.owned, (std::vector<std::string>{"bubble-pine", "s-bell"}));
    // Three tears took 5 tickets down to 2, so a duplicate costs a ticket like any other cell. The
    // board does not count as done while cell 3 is closed.
    EXPECT_EQ(state.tickets, 2);
    EXPECT_EQ(state.boardsDone, 0);

    // The tear of the last closed cell raises boardsDone within the same call. The finished board
    // stays in the state with all its indexes.
    EXPECT_TRUE(SeasonRules::open(state, 3, season(), "2026-12-01"));
    EXPECT_EQ(state.boardsDone, 1);
    EXPECT_EQ(state.board->opened, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(state.board->finished());
}

// A board needs 4 to 24 cells, known items, and torn indexes that lie on the board and appear
// once. The season id plays no part: "any" passes.
TEST(SeasonRules, SaneKeepsOnlyBoardsThatCanBeTorn) {
    struct Case {
        const char* name;
        Cells cells;
        std::vector<int> opened;
        bool sane;
    };
    const Cells four = {std::nullopt, "s-bell", "bubble-pine", std::nullopt};
    // Cells(24) makes 24 empty optionals, a board of nothing but coin cells, so the size is the
    // one thing the two large boards test.
    const Case cases[] = {
        {"four cells", four, {0, 3}, true},
        {"three cells", {std::nullopt, "s-bell", std::nullopt}, {}, false},
        {"twenty-four cells", Cells(24), {}, true},
        {"twenty-five cells", Cells(25), {}, false},
        {"unknown item", {std::nullopt, "s-bell", "gold-crown", std::nullopt}, {}, false},
        {"repeated index", four, {1, 1}, false},
        {"negative index", four, {-1}, false},
        {"index past the end", four, {4}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeasonRules::sane(SeasonBoard{"any", c.cells, c.opened}), c.sane) << c.name;
    }
}

// The result is signed, second date minus first: 1 November to 31 January is 29 + 31 + 31 = 91,
// and swapping the dates gives -91. A missing or non-numeric part gives no value, while a doubled
// hyphen is tolerated.
TEST(SeasonRules, DaysCountsWholeCalendarDays) {
    struct Case {
        const char* from;
        const char* to;
        std::optional<int> days;
    };
    const Case cases[] = {
        {"2026-11-01", "2027-01-31", 91}, {"2027-01-31", "2026-11-01", -91}, {"2026-12-24", "2026-12-24", 0},
        {"2026-12-24", "2026-12", std::nullopt}, {"2026-x-24", "2026-12-24", std::nullopt},
        {"2026--12-24", "2026-12-25", 1},
        // Across the change to summer time the day is 23 hours long and still counts as one.
        {"2026-03-28", "2026-03-30", 2},
    };
    // The zone is named because the March row needs one that changes its clocks that weekend. The
    // midnights of 28 and 30 March are 47 hours apart there, and whole division by 24 would give 1
    // day instead of 2.
    const auto calendar = gregorian("Europe/Berlin");
    for (const auto& c : cases) {
        EXPECT_EQ(SeasonRules::days(c.from, c.to, *calendar), c.days) << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace kettlemoor
