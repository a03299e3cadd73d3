/*
 * Tests hide and seek from the bottom up: which window tops count as platforms, which of them are
 * usable, how one is chosen, how the finds are timed, and then the whole game. A list of windows,
 * front to back, becomes platforms, then usable places, then one spot with an x for the
 * character's middle. The whole game runs inside the real switchboard with fake desk hooks and a
 * manual queue, so hints, pauses and the end come from advancing virtual time. Heights are global
 * points with y growing upward.
 */
#include "Kettlemoor/App/ClickGames/HideAndSeek.hpp"

#include <QAction>

#include <gtest/gtest.h>

#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Play/PlayPhysics.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/CommaDecimalLocale.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using desktop::ListedWindow;
using desktop::Rect;
using MouseType = HotspotPanel::MouseEvent::Type;

namespace {

constexpr std::int32_t me = 100;
// One 1440 x 900 screen whose visible frame runs from y 75 to 875 in global points.
const desktop::ScreenSpace oneScreen({{{0, 0, 1440, 900}, {0, 25, 1440, 800}, 2}});
// The screen gives its visible frame measured from the top, 25 points down. Measured from the
// bottom that is 900 - 25 - 800 = 75.
const Rect visible{0, 75, 1440, 800};

ListedWindow window(std::int32_t pid, Rect frame, int layer = 0, double alpha = 1) {
    // The process number doubles as the window's own number, which is enough as long as a list has
    // one window for each process.
    return {static_cast<std::uint32_t>(pid), pid, layer, frame, alpha};
}

// Front to back.
const std::vector<ListedWindow> desk = {
    window(200, {100, 300, 500, 400}),            // top 700, in front of everything
    window(me, {0, 100, 1440, 700}),              // our own: neither a place nor a cover
    window(210, {300, 100, 400, 100}, 3),         // kept above: not a platform
    window(211, {300, 100, 400, 100}, 0, 0),      // invisible
    window(212, {300, 100, 79, 100}),             // too narrow
    window(213, {300, 880, 400, 200}),            // its top lies above the screen
    window(201, {400, 200, 600, 450}),            // top 650, its left part under the first window
    window(202, {1000, 100, 410, 300}),           // top 400
    window(203, {1380, 100, 100, 200}),           // top 300: only 30 points show right of the last
};

// Rolls handed out in order, then 0.
std::function<double()> rolls(std::vector<double> values) {
    // A `std::function` may be copied, so the position lives in shared state. With a position in
    // each copy, a copy would hand out the same rolls again.
    auto state = std::make_shared<std::pair<std::vector<double>, std::size_t>>(std::move(values), 0);
    return [state] { return state->second < state->first.size() ? state->first[state->second++] : 0.0; };
}

}  // namespace

TEST(PlayPhysics, PlatformsAreTheFloorThenTheUncoveredTopsOfOtherProgramsWindows) {
    // The floor comes first, then the tops from front to back. The window of 201 spans 400 to
    // 1000, but the one before it covers its edge up to 600, so 600 to 1000 is left. The last
    // window is cut at the screen's 1440 and covered up to 1410, and the 30 points that remain are
    // too few. Our own window spans the whole width, so counting it as a cover would remove
    // everything behind it.
    const std::vector<PlayPlatform> expected = {
        {0, 1440, 75, true}, {100, 600, 700, false}, {600, 1000, 650, false}, {1000, 1410, 400, false}};
    EXPECT_EQ(PlayPhysics::platforms(desk, me, visible), expected);
    EXPECT_EQ(PlayPhysics::platforms({}, me, visible), (std::vector<PlayPlatform>{{0, 1440, 75, true}}));
}

TEST(HideSpots, UsableKeepsWideAndLowEnoughPlatformsInOrder) {
    const desktop::Size size{68, 40};  // needs 102 points of width, 16 of head room below 875
    struct Case { PlayPlatform platform; bool usable; };
    // The limits themselves still pass. The width needed is 1.5 x 68 = 102, so 101.9 fails; the
    // highest edge is 875 - 16 = 859, so 859.5 fails.
    const Case cases[] = {
        {{0, 102, 500, false}, true},  {{0, 101.9, 500, false}, false}, {{0, 500, 859, false}, true},
        {{0, 500, 859.5, false}, false}, {{0, 1440, 75, true}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HideSpots::usable({c.platform}, size, 875).size(), c.usable ? 1u : 0u)
            << c.platform.maxX << " wide at " << c.platform.y;
    }
}

TEST(HideSpots, ChoiceOverAFixedWindowList) {
    const double w = 68;
    const auto usable = HideSpots::usable(PlayPhysics::platforms(desk, me, visible), {w, 40}, visible.maxY());
    ASSERT_EQ(usable.size(), 4u);
    // The order of the platforms is kept, so the floor is at 0 and the tops follow from front to
    // back. The fourth place, at 400, is in the pool but none of the cases lands on it.
    const PlayPlatform floor = usable[0], front = usable[1], middle = usable[2];
    const HideSpot onFront{front, 350};
    struct Case {
        const char* name;
        std::vector<PlayPlatform> usable;
        std::optional<HideSpot> current;
        // The first roll, between window tops and the whole pool, is drawn only when there is
        // something to decide. With one window alone the list starts at the platform roll: its
        // second value, 0.5, already sets x.
        std::vector<double> rolls;  // [one of three,] platform, x
        HideSpot spot;
    };
    // The x roll runs over the width less the character's own, starting half a character in: on
    // the front window 100 + 34 + 0.5 x (500 - 68) = 350. A platform roll of 0.5 among the three
    // tops gives index 1, the middle one. The current place is taken out before the roll, so a
    // roll of 0 then gives the middle window too, unless that would leave nothing to choose from.
    const Case cases[] = {
        {"a window top unless the third roll comes up", usable, std::nullopt, {0.0, 0.0, 0.5}, {front, 350}},
        {"the whole pool on the third roll", usable, std::nullopt, {0.9, 0.0, 0.0}, {floor, 34}},
        {"x runs to the far end", usable, std::nullopt, {0.4, 0.5, 0.9999}, {middle, 634 + 0.9999 * 332}},
        {"never the same platform twice", usable, onFront, {0.0, 0.0, 0.0}, {middle, 634}},
        {"only the floor: always the floor", {floor}, std::nullopt, {0.0, 0.0}, {floor, 34}},
        {"a single place is used again", {front}, onFront, {0.0, 0.5}, {front, 350}},
        {"a platform narrower than the character keeps it at its left end", {{10, 50, 300, false}}, std::nullopt,
         {0.0, 0.7}, {{10, 50, 300, false}, 44}},
    };
    for (const auto& c : cases) {
        const auto spot = HideSpots::choose(c.usable, c.current, w, rolls(c.rolls));
        ASSERT_TRUE(spot) << c.name;
        EXPECT_EQ(spot->edge, c.spot.edge) << c.name;
        // Compared with a small tolerance because the order of the additions may change the last
        // bits of x.
        EXPECT_DOUBLE_EQ(spot->x, c.spot.x) << c.name;
    }
    // With no usable place there is no spot, and the caller has to deal with that.
    EXPECT_EQ(HideSpots::choose({}, std::nullopt, w, rolls({})), std::nullopt);
}

TEST(HideRounds, FindsAreNeverNegativeAndStopAtThree) {
    HideRounds rounds;
    rounds.startedAt = 10;
    // The click is stamped 2 seconds before the round began. The time is held at 0, and the find
    // still counts as one of the three.
    EXPECT_EQ(rounds.found(8), 0.0);
    rounds.startedAt = 20;
    // Written as the same subtraction, not as 1.24, because the two differ in their last bits and
    // the comparison is exact.
    EXPECT_EQ(rounds.found(21.24), 21.24 - 20);
    EXPECT_EQ(rounds.foundLine(), "들켰다! 1.2초 만에 찾았어요 (2/3)");
    rounds.startedAt = 30;
    EXPECT_EQ(rounds.found(37.96), 37.96 - 30);
    // The sum is taken from the unrounded times, 0 + 1.24 + 7.96 = 9.2, and the quickest is the
    // find that was held at 0.
    EXPECT_EQ(rounds.foundLine(), "다 찾았어요! 세 번 합쳐 9.2초, 가장 빨리 찾은 건 0.0초예요");
    const HideRounds done = rounds;
    EXPECT_EQ(rounds.found(50), std::nullopt);
    // A fourth find returns nothing and must leave the whole record as it was, or the summary line
    // would change after the end.
    EXPECT_EQ(rounds, done);
}

TEST(HideRounds, TimesKeepTheirDecimalPointUnderACommaLocale) {
    // The locale is in force for as long as this object lives. Formatting that follows it would
    // print 1,2 here.
    testsupport::CommaDecimalLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    HideRounds rounds;
    rounds.startedAt = 20;
    rounds.found(21.24);
    EXPECT_EQ(rounds.foundLine(), "들켰다! 1.2초 만에 찾았어요 (1/3)");
}

namespace {

// Runs the real game through a real switchboard. The hooks read `windows`, `screens`, `lookSize`
// and `still` when they are called, so a test may change them between two starts without building
// the fixture again.
struct HideGame : ::testing::Test {
    platform::ManualQueue queue;
    std::vector<std::string> lines;
    std::vector<std::optional<desktop::Point>> anchors;
    std::vector<std::string> buddy;
    std::optional<desktop::Point> returnedAt;
    int menus = 0;
    desktop::ScreenSpace screens = oneScreen;
    std::vector<ListedWindow> windows = {window(200, {100, 300, 500, 400})};
    desktop::Size lookSize{68, 40};
    bool still = false;
    std::unique_ptr<ClickGames> games;

    void SetUp() override {
        qtTestApp();
        FriendMenu::services() = {};
        FriendMenu::services().queue = &queue;
        ClickGames::Environment env;
        env.make = [this](ClickGames::Kind, const GameDesk& d) -> std::unique_ptr<ClickGame> {
            return std::make_unique<HideAndSeek>(d, [this] { return windows; }, me);
        };
        env.popMenu = [this](const std::vector<QAction*>& items, desktop::Point) {
            ++menus;
            // The menu's items belong to whoever receives them. No test here chooses one, so they
            // are counted as one menu and deleted at once.
            for (QAction* item : items) delete item;
        };
        GameDesk& d = env.desk;
        d.queue = &queue;
        d.pointer = [] { return desktop::Point{700, 500}; };
        d.screens = [this] { return screens; };
        d.reduceMotion = [this] { return still; };
        d.random = [] { return 0.0; };  // a window top, its left end, as drawn
        d.say = [this](const std::string& text, std::optional<desktop::Point> at) {
            lines.push_back(text);
            anchors.push_back(at);
        };
        d.lendBuddy = [this] {
            buddy.push_back("lent");
            // Returns no frame, as if no buddy had been standing on the screen when the game asked
            // for it.
            return std::optional<Rect>();
        };
        d.giveBackBuddy = [this](desktop::Point feet) {
            buddy.push_back("back");
            returnedAt = feet;
        };
        d.buddyPixelSize = [] { return 2.0; };
        d.look = [this](const std::optional<std::string>&, double) {
            Look look;
            look.size = lookSize;
            return look;
        };
        games = std::make_unique<ClickGames>(std::move(env));
    }
    void TearDown() override {
        // A running game is stopped while the queue, the hooks and the services are all still
        // there. Only then are the services cleared.
        games.reset();
        FriendMenu::services() = {};
    }

    // Valid only while a game runs. Once it has ended there is no object to refer to, so a test
    // that needs its spot afterwards copies it first.
    HideAndSeek& game() { return *dynamic_cast<HideAndSeek*>(games->game()); }
    bool running() const { return games->playing.get() == ClickGames::Kind::hide; }
    void click(MouseType type = MouseType::leftDown, bool control = false) {
        // The event goes straight to the game and not through the panel, so its point does not
        // matter. Its time must come from the queue's clock, since the finds are measured with it.
        game().mouse({type, {0, 0}, queue.clock().uptime(), control});
    }
    // Advancing the queue runs the timers that fall due on the way.
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};

}  // namespace

TEST_F(HideGame, StartBorrowsTheBuddyAndHidesTheHeadBehindAWindowTop) {
    games->start(ClickGames::Kind::hide);
    EXPECT_EQ(buddy, (std::vector<std::string>{"lent"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"숨바꼭질 시작! 제가 어디 숨었는지 찾아 보세요"}));
    ASSERT_TRUE(game().spot());
    // The line stands over the peeking head, not where the buddy was.
    EXPECT_EQ(anchors, (std::vector<std::optional<desktop::Point>>{desktop::Point{game().spot()->x, 716}}));
    EXPECT_TRUE(game().hidden());
    EXPECT_EQ(game().spot()->edge, (PlayPlatform{100, 600, 700, false}));
    // Only the top 16 points (0.4 of 40) of the picture stand above the window's edge.
    EXPECT_EQ(game().piece().frame(), (Rect{100, 700, 68, 16}));
    EXPECT_TRUE(game().piece().visible());
    // The picture is 40 high and its bottom lies 24 below the frame's, which cuts off all but the
    // head.
    EXPECT_EQ(game().piece().art().position.y, 16 - 40);
}

TEST_F(HideGame, TheHintComesAtFifteenSecondsAndTheCharacterGivesUpAtNinety) {
    struct Case { std::vector<ListedWindow> windows; std::string hint; };
    // The list with one window gives a spot on its top, since the roll is 0. The empty list leaves
    // the floor alone, and the hint has to name the other kind of place.
    const Case cases[] = {
        {{window(200, {100, 300, 500, 400})}, "힌트: 어느 창 위쪽에서 꼼지락 소리가 나요"},
        {{}, "힌트: 화면 아래쪽 작업 표시줄 근처가 수상해요"},
    };
    for (const auto& c : cases) {
        windows = c.windows;
        lines.clear();
        buddy.clear();
        games->start(ClickGames::Kind::hide);
        // Copied, because the game is gone by the time its feet are compared with where the buddy
        // was put back.
        const HideSpot spot = *game().spot();
        wait(14.5);
        EXPECT_EQ(lines.size(), 1u) << c.hint;
        wait(0.5);
        ASSERT_EQ(lines.size(), 2u) << c.hint;
        EXPECT_EQ(lines[1], c.hint);
        // 14.5 + 0.5 + 74.5 = 89.5 seconds, just before the character gives up; the next half
        // second makes it 90.
        wait(74.5);
        EXPECT_TRUE(running()) << c.hint;
        wait(0.5);
        ASSERT_EQ(lines.size(), 3u) << c.hint;
        EXPECT_EQ(lines[2], "못 찾겠다 꾀꼬리! 다음에 또 해요");
        EXPECT_FALSE(running()) << c.hint;
        EXPECT_EQ(buddy, (std::vector<std::string>{"lent", "back"})) << c.hint;
        EXPECT_EQ(returnedAt, spot.feet()) << c.hint;
        // A timer left behind could still speak or act after the game has ended.
        EXPECT_EQ(queue.scheduledCount(), 0u) << c.hint;
    }
}

TEST_F(HideGame, ThreeFindsAreTimedThenSummedUpAndTheGameEnds) {
    windows.push_back(window(201, {700, 200, 400, 300}));  // a second place, top 500
    games->start(ClickGames::Kind::hide);
    // The roll is 0, so the first place is the front window's top at 700.
    const PlayPlatform first = game().spot()->edge;

    wait(3.3);
    click();
    EXPECT_FALSE(game().hidden());
    EXPECT_EQ(lines.back(), "들켰다! 3.3초 만에 찾았어요 (1/3)");
    // The whole character now stands on the edge, so the line rises from 16 to 40 points above it.
    EXPECT_EQ(anchors.back(), (desktop::Point{game().spot()->x, first.y + 40}));
    EXPECT_EQ(game().piece().frame().height, 54);  // 1.35 x 40, room for the mark
    click();  // not hidden: ignored
    EXPECT_EQ(game().rounds().times.size(), 1u);

    // The found character stays in view for 2 seconds before it hides again. The next round's time
    // starts at that hiding, which is why the following find counts 1.2 seconds and not 3.2.
    wait(2);
    ASSERT_TRUE(game().hidden());
    EXPECT_NE(game().spot()->edge, first);  // never the same place twice running
    wait(1.2);
    click();
    EXPECT_EQ(lines.back(), "들켰다! 1.2초 만에 찾았어요 (2/3)");

    wait(2);
    wait(5);
    click();
    // 3.3 + 1.2 + 5 = 9.5; the pauses between the rounds are left out.
    EXPECT_EQ(lines.back(), "다 찾았어요! 세 번 합쳐 9.5초, 가장 빨리 찾은 건 1.2초예요");
    const auto feet = game().spot()->feet();
    // The last find keeps the character in view a little longer, 2.5 seconds instead of 2, so the
    // game still runs at this point.
    wait(2);
    EXPECT_TRUE(running());
    wait(0.5);
    EXPECT_FALSE(running());
    EXPECT_EQ(returnedAt, feet);
    EXPECT_EQ(lines.size(), 4u);  // no hint or give-up after the last find
}

TEST_F(HideGame, WithoutAScreenOrAPlaceTheGameEndsAtOnceAndTheBuddyComesBackAtThePointer) {
    struct Case { const char* name; desktop::ScreenSpace screens; desktop::Size look; };
    const Case cases[] = {
        {"no screen", desktop::ScreenSpace(), {68, 40}},
        {"too wide for every place", oneScreen, {1000, 40}},
    };
    for (const auto& c : cases) {
        screens = c.screens;
        lookSize = c.look;
        lines.clear();
        buddy.clear();
        games->start(ClickGames::Kind::hide);
        EXPECT_FALSE(running()) << c.name;
        EXPECT_EQ(lines, std::vector<std::string>{}) << c.name;  // no start line for a game that could not hide
        // The buddy is borrowed before the search for a place, so a game that fails must still
        // give it back. With no spot to return it to, the pointer's position serves instead.
        EXPECT_EQ(buddy, (std::vector<std::string>{"lent", "back"})) << c.name;
        EXPECT_EQ(returnedAt, (desktop::Point{700, 500})) << c.name;
    }
}

TEST_F(HideGame, AMenuClickOpensTheMenuAndFindsNothing) {
    games->start(ClickGames::Kind::hide);
    click(MouseType::rightDown);
    click(MouseType::leftDown, true);
    EXPECT_EQ(menus, 2);
    // Both clicks went to a hidden character, where a plain left click would have counted as a
    // find.
    EXPECT_TRUE(game().hidden());
    EXPECT_TRUE(game().rounds().times.empty());
}

TEST_F(HideGame, ReducedMotionShowsTheFoundCharacterAtOnceAndTheHintDoesNotWriggle) {
    for (const bool reduced : {false, true}) {
        still = reduced;
        games->start(ClickGames::Kind::hide);
        wait(15);
        // The hint comes at exactly 15 seconds and no time passes after it, so a wriggle that has
        // begun must still be running.
        EXPECT_EQ(game().piece().sliding(), !reduced) << "reduced " << reduced;
        click();
        EXPECT_EQ(game().piece().sliding(), !reduced) << "reduced " << reduced;
        // Moving, the picture starts from its hiding depth; still, it stands on the edge at once.
        EXPECT_EQ(game().piece().art().position.y, reduced ? 0 : 16 - 40) << "reduced " << reduced;
        // Ends the game during the found pause, so the second pass starts from a fresh one with
        // the other motion setting.
        games->stop();
    }
}
