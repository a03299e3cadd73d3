/*
 * Checks the geometry that decides where the buddy stands: beside the pointer, on a window's top
 * edge, next to a note, or off and around windows. The functions take all they need as arguments,
 * so most tests are tables of input and expected point. Points are the lower left corner of the
 * buddy's box and y grows upwards, so "below" means a smaller y. A detour gives only the next
 * point to head for, so two tests ask for it again at every step until the walk ends.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Buddy/BuddyMath.hpp"

using namespace kettlemoor;
using desktop::Point;
using desktop::Rect;
using desktop::Size;

namespace {

// Turns a missing point into a text as well, so that two optionals can be compared in one check
// and a failure prints readable coordinates.
std::string show(std::optional<Point> p) {
    return p ? "(" + std::to_string(p->x) + ", " + std::to_string(p->y) + ")" : "none";
}

}  // namespace

TEST(BuddyMath, PlaceKeepsTheBoxInsideAndClearOfThePointer) {
    const Rect bounds{0, 0, 1000, 800};
    struct Case {
        const char* name;
        Point wanted, cursor, expected;
        std::vector<Rect> windows = {};
    };
    // Beside the pointer means 14 points clear of it: below is y 400 - 40 - 14 = 346 with x kept,
    // up and left is (500 - 68 - 14, 400 + 14) = (418, 414). The box counts as covering when grown
    // by 2 on each side, with its left edge included but its right and top edges not: from x 430
    // the grown box ends at 430 + 68 + 2 = 500, so a pointer at 500 is clear. Windows matter only
    // once the box has to move.
    const Case cases[] = {
        {"covering moves below", {470, 380}, {500, 400}, {470, 346}},
        {"below is off screen: up and left", {470, 10}, {500, 30}, {418, 44}},
        {"far outside is clamped", {-500, -500}, {500, 400}, {0, 0}},
        {"pointer on the right edge of the grown box", {430, 380}, {500, 400}, {430, 380}},
        {"pointer on the top edge of the grown box", {470, 358}, {500, 400}, {470, 358}},
        {"pointer on the left edge of the grown box", {502, 380}, {500, 400}, {502, 346}},
        {"clear of the pointer stays", {100, 100}, {500, 400}, {100, 100}},
        {"clear of the pointer stays on a window", {100, 100}, {500, 400}, {100, 100}, {{90, 90, 50, 50}}},
        {"below is on a window: up and left", {470, 380}, {500, 400}, {418, 414}, {{400, 300, 200, 60}}},
        {"both spots aside on windows: over the pointer",
         {470, 380},
         {500, 400},
         {470, 380},
         {{400, 300, 200, 60}, {400, 430, 90, 100}}},
        {"on a window wherever it goes: below, as without windows", {470, 380}, {500, 400}, {470, 346}, {bounds}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuddyMath::place(c.wanted, {68, 40}, c.cursor, bounds, c.windows), c.expected) << c.name;
    }
}

TEST(BuddyMath, ClampLetsTheUpperEdgeWinForAnOversizedBox) {
    // The limits here are 0 below and 100 - 200 = -100 above. They cross, and the upper one is
    // applied last, so the box sticks out at the lower left.
    EXPECT_EQ(BuddyMath::clamp({10, 10}, {200, 100}, {0, 0, 100, 50}), (Point{-100, -50}));
    EXPECT_EQ(BuddyMath::clamp({-5, 900}, {68, 40}, {0, 0, 1000, 800}), (Point{0, 760}));
}

TEST(BuddyMath, PerchStandsOnTheUsablePartOfTheTopEdge) {
    const Rect bounds{0, 0, 1000, 800};
    struct Case {
        const char* name;
        Rect window;
        double x;
        std::optional<Point> expected;
    };
    // The buddy stands 2 points below the top edge, 200 + 300 - 2 = 498, with x held between the
    // window's left side and its right side less the box, 500 - 68 = 432. Only the part on screen
    // counts, and it must leave half a box to move in: 102 - 68 = 34 is just enough. With a top
    // edge at 780 the box would reach 818, above the screen.
    const Case cases[] = {
        {"x raised to the window's left", {100, 200, 400, 300}, 50, Point{100, 498}},
        {"x lowered to the right end", {100, 200, 400, 300}, 900, Point{432, 498}},
        {"too narrow: 22 < 34", {100, 200, 90, 300}, 120, std::nullopt},
        {"exactly one and a half boxes", {100, 200, 102, 300}, 120, Point{120, 498}},
        {"no room above the top edge", {100, 200, 400, 580}, 120, std::nullopt},
        {"top edge below the bounds", {100, -300, 400, 200}, 120, std::nullopt},
        {"partly off screen uses the part inside", {-300, 200, 500, 300}, -100, Point{0, 498}},
        {"partly off the right edge", {800, 200, 400, 300}, 990, Point{932, 498}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(BuddyMath::perch(c.window, c.x, {68, 40}, bounds)), show(c.expected)) << c.name;
    }
}

TEST(BuddyMath, TypingSpotStandsBesideTheNote) {
    const Rect bounds{0, 0, 1000, 800};
    struct Case {
        const char* name;
        Rect note;
        Size box;
        Point expected;
    };
    // The gap to the note is 4: right is 100 + 200 + 4 = 304, left is 800 - 68 - 4 = 728. On the
    // right the second case would end at 984 + 68 = 1052. For an oversized box the lower limits
    // win here, unlike in clamp.
    const Case cases[] = {
        {"right of the note", {100, 300, 200, 200}, {68, 40}, {304, 300}},
        {"left when the right side passes the bounds", {800, 300, 180, 200}, {68, 40}, {728, 300}},
        {"kept inside at the bottom", {100, -50, 200, 200}, {68, 40}, {304, 0}},
        {"a box larger than the bounds keeps their lower left", {100, 300, 200, 200}, {1200, 900}, {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(BuddyMath::typingSpot(c.note, c.box, bounds), c.expected) << c.name;
}

TEST(BuddyMath, ClearOfStepsTheLeastWayOffEveryWindow) {
    const Rect bounds{0, 0, 1000, 800};
    const desktop::Size box{40, 40};
    struct Case {
        const char* name;
        desktop::Point origin;
        std::vector<Rect> windows;
        desktop::Point expected;
    };
    // Leaving a window keeps a gap of 4, so its left exit is 200 - 40 - 4 = 156. Between the two
    // windows, going under costs 480 to 156 sideways nothing but 300 - 156 = 144 down, against 204
    // up. The last box is judged where it is drawn, at y 0, where it reaches 40 and covers the
    // window from 20; under the window there is no room, and left is 144 away against 204 to the
    // right.
    const Case cases[] = {
        {"on none: where it is", {100, 100}, {{200, 200, 300, 300}}, {100, 100}},
        {"touching an edge covers nothing", {160, 300}, {{200, 200, 300, 300}}, {160, 300}},
        {"just inside the left edge: out to the left", {210, 300}, {{200, 200, 300, 300}}, {156, 300}},
        {"beside a dialog but on the window behind it: off both",
         {462, 300},
         {{300, 250, 150, 100}, {200, 200, 300, 300}},
         {504, 300}},
        {"between two windows too close to stand in: under them",
         {480, 300},
         {{200, 200, 300, 300}, {510, 200, 300, 300}},
         {480, 156}},
        {"a window over the whole screen leaves no spot", {500, 400}, {{0, 0, 1000, 800}}, {500, 400}},
        {"below the screen, drawn on a window by its bottom: off it beside the window",
         {300, -60},
         {{200, 20, 300, 300}},
         {156, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(BuddyMath::clearOf(c.origin, box, c.windows, bounds), c.expected) << c.name;
}

// Box 40 x 40: a window at (200, 200, 300, 300) blocks every origin inside (160, 160)-(500, 500);
// its corners 4 points out are (156, 156), (504, 156), (156, 504) and (504, 504).
TEST(BuddyMath, DetourGoesRoundTheWindowsBetweenTwoSpots) {
    const Rect bounds{0, 0, 1000, 800};
    const desktop::Size box{40, 40};
    const Rect window{200, 200, 300, 300};
    struct Case {
        const char* name;
        Point from, to;
        std::vector<Rect> windows;
        Point expected;
    };
    // The result is the next point to walk to, not the whole way: the case starting at (156, 156)
    // continues where an earlier one arrived. A window bottom at 42 puts the corner at 42 - 40 - 4
    // = -2, which becomes 0, as the box still fits under it. The dialog blocks origins up to (250,
    // 170) and so takes away the corner (156, 156).
    const Case cases[] = {
        {"a clear way: straight to the end", {100, 100}, {600, 100}, {window}, {600, 100}},
        {"along an edge is clear", {156, 100}, {156, 700}, {window}, {156, 700}},
        {"across, nearer its bottom: round the bottom left corner", {100, 250}, {600, 250}, {window}, {156, 156}},
        {"across, nearer its top: round the top left corner", {100, 450}, {600, 450}, {window}, {156, 504}},
        {"from a corner on along the bottom", {156, 156}, {600, 250}, {window}, {504, 156}},
        {"over a corner: round it", {100, 400}, {400, 550}, {window}, {156, 504}},
        {"the window on the screen's bottom: over the top", {100, 100}, {600, 100}, {{200, 0, 300, 300}}, {156, 304}},
        {"less room below the window than the box and the gap: along the screen's bottom",
         {100, 100},
         {600, 100},
         {{200, 42, 300, 300}},
         {156, 0}},
        {"a dialog beside it closes the way below: round the top",
         {100, 250},
         {600, 250},
         {window, {150, 0, 100, 170}},
         {156, 504}},
        {"on the window: off it the nearest way", {210, 300}, {600, 300}, {window}, {156, 300}},
        {"the end on a window: straight", {100, 300}, {300, 300}, {window}, {300, 300}},
        {"no way round: straight", {100, 300}, {600, 300}, {{200, 0, 300, 800}}, {600, 300}},
    };
    for (const auto& c : cases) EXPECT_EQ(BuddyMath::detour(c.from, c.to, box, c.windows, bounds), c.expected) << c.name;
}

// Walked a few points a tick towards each way it is given, the box reaches its end: a way that
// steps off a window only to lead back onto it never arrives.
TEST(BuddyMath, AWalkByTheDetourArrivesWhereverItStarts) {
    const Rect bounds{0, 0, 1000, 800};
    const desktop::Size box{40, 110};
    struct Case {
        const char* name;
        Point from, to;
        std::vector<Rect> windows;
    };
    // The box is 110 high, so a window from 60 to 720 leaves room neither below nor above it, and
    // the walk has to go across.
    const Case cases[] = {
        {"round the window's top", {100, 300}, {600, 300}, {{200, 200, 300, 300}}},
        {"no corner fits above or below: across", {100, 300}, {700, 300}, {{200, 60, 400, 660}}},
        {"from on the window to an end on it", {300, 300}, {450, 350}, {{200, 200, 300, 300}}},
        {"from on the window with no way round", {250, 300}, {700, 300}, {{200, 60, 400, 660}}},
    };
    for (const auto& c : cases) {
        Point at = c.from;
        for (int tick = 0; tick < 2000 && !(at == c.to); ++tick) {
            const Point way = BuddyMath::detour(at, c.to, box, c.windows, bounds);
            const double d = desktop::distance(at, way);
            // Within 5 points the walk lands exactly on the way, which makes the comparison with
            // the end dependable and avoids dividing by a distance of 0. A walk that swings back
            // and forth runs into the tick limit and fails the check below.
            at = d <= 5 ? way : Point{at.x + (way.x - at.x) * 5 / d, at.y + (way.y - at.y) * 5 / d};
        }
        EXPECT_EQ(at, c.to) << c.name;
    }
}

// A pointer that came up from the screen's bottom into a window standing 62 points above it: the
// box, left below the screen and drawn at its bottom, walks to its spot beside the window without
// covering any of it on the way, as it is drawn (kept inside the bounds) at each tick.
TEST(BuddyMath, AWalkFromBelowAWindowNearTheScreensBottomCoversNoneOfIt) {
    const Rect bounds{0, 0, 1280, 800};
    const desktop::Size box{102, 60};
    const Rect window{440, 62, 410, 648};
    const Point to = BuddyMath::besideWindow({645, 125}, box, window, bounds);
    // This start is drawn at y 0, where the box reaches 60 and just clears the window at 62. There
    // is no room for the usual gap as well: 62 - 60 - 4 = -2.
    Point at{659, -73};
    for (int tick = 0; tick < 2000 && !(at == to); ++tick) {
        const Point way = BuddyMath::detour(at, to, box, {window}, bounds);
        const double d = desktop::distance(at, way);
        at = d <= 5 ? way : Point{at.x + (way.x - at.x) * 5 / d, at.y + (way.y - at.y) * 5 / d};
        const Point drawn = BuddyMath::clamp(at, box, bounds);
        ASSERT_FALSE(BuddyMath::overlaps({drawn.x, drawn.y, box.width, box.height}, window))
            << "at tick " << tick << ", drawn at " << show(drawn);
    }
    EXPECT_EQ(at, to);
}

TEST(BuddyMath, BesideWindowWaitsOutsideTheEdgeNearestThePointer) {
    const Rect bounds{0, 0, 1000, 800};
    const desktop::Size box{40, 40};
    struct Case {
        const char* name;
        Rect window;
        desktop::Point pointer;
        desktop::Point expected;
    };
    // The box keeps 4 points from the edge and is centred on the pointer along it: 200 - 40 - 4 =
    // 156 and 350 - 20 = 330. In the fifth case the left side has no room; bottom and top are both
    // 150 away and the bottom is taken, with x 10 - 20 = -10 moved to 0.
    const Case cases[] = {
        {"near the left edge", {200, 200, 400, 300}, {210, 350}, {156, 330}},
        {"near the right edge", {200, 200, 400, 300}, {590, 350}, {604, 330}},
        {"near the bottom edge", {200, 200, 400, 300}, {400, 205}, {380, 156}},
        {"near the top edge", {200, 200, 400, 300}, {400, 495}, {380, 504}},
        {"no room left of a window on the screen's edge: below, slid inside", {0, 200, 400, 300}, {10, 350}, {0, 156}},
        {"a window filling the screen: its nearest edge, kept inside", {0, 0, 1000, 800}, {5, 400}, {0, 380}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const desktop::Point at = BuddyMath::besideWindow(c.pointer, box, c.window, bounds);
        EXPECT_EQ(at, c.expected);
    }
}

TEST(BuddyMath, FrontWindowPrefersTheActiveProgramAndSkipsOurOwn) {
    using desktop::ListedWindow;
    const ListedWindow own{1, 10, 0, {0, 0, 100, 100}};
    const ListedWindow above{2, 20, 3, {5, 5, 50, 50}};
    const ListedWindow other{3, 30, 0, {10, 10, 300, 200}};
    const ListedWindow active{4, 40, 0, {20, 20, 400, 300}};
    const ListedWindow silent{5, std::nullopt, 0, {30, 30, 100, 100}};
    struct Case {
        const char* name;
        std::vector<ListedWindow> windows;
        std::optional<std::int32_t> frontPID;
        std::optional<Rect> expected;
    };
    // The list runs from front to back, and 10 is our own process. Without an active program, a
    // window whose owner is unknown is preferred even behind one with a known owner. A nonzero
    // third value rules a window out, even for the active program.
    const Case cases[] = {
        {"only our own windows", {own}, 10, std::nullopt},
        {"nothing at all", {}, 40, std::nullopt},
        {"the active program's first window", {own, above, other, active}, 40, active.frame},
        {"active program without a window: the frontmost other", {own, other, active}, 99, other.frame},
        {"kept-above windows are not normal", {above}, 20, std::nullopt},
        {"no active program: the first without an owner", {other, silent}, std::nullopt, silent.frame},
        {"no active program and every owner known", {own, other}, std::nullopt, other.frame},
    };
    for (const auto& c : cases) {
        const auto got = BuddyMath::frontWindow(c.windows, 10, c.frontPID);
        // Presence is compared first, so that the values are read only when both exist.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.name;
        }
    }
}
