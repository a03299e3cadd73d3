/*
 * Plays the ball game on a manual queue through a ClickGames switchboard, with every service of
 * its GameDesk replaced by a closure over the fixture. Time moves only when a test advances the
 * queue, so flights, fetches and the sixty-second idle end run without waiting. Tests start a
 * game, send it mouse events or a throw, advance the queue and then look at the game's state and
 * at what the fixture recorded. The y axis points up: feet and the resting ball are placed by
 * their bottom edge.
 */
#include "Kettlemoor/App/ClickGames/BallGame.hpp"

#include <gtest/gtest.h>

#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using Type = HotspotPanel::MouseEvent::Type;
using namespace std::chrono_literals;

namespace {

// A frame of one flat colour, 68 x 40 points drawn at two pixels per point.
SpriteImagePtr flat(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Two pixels per point make 68 x 40 points into 136 x 80 pixels, each written as four bytes
    // with full alpha.
    tessel::RGBAImage image{136, 80, {}, false};
    for (int i = 0; i < 136 * 80; ++i) image.bytes.insert(image.bytes.end(), {r, g, b, 255});
    return SpriteImage::bitmaps(68, 40, {image});
}

// The place is empty for lines tied to no spot, such as those at the start and the end; the goal
// line carries one.
struct Said {
    std::string text;
    std::optional<desktop::Point> at;
    friend bool operator==(const Said&, const Said&) = default;
};

// The ball game on a 1000 x 800 screen (a 20-point panel at the bottom) through a switchboard,
// with a buddy that stood at (100, 40) and a pointer the test moves.
struct BallGameFixture : ::testing::Test {
    platform::ManualQueue queue;
    desktop::Point pointer{600, 400};
    std::optional<desktop::Rect> buddy = desktop::Rect{100, 40, 68, 40};
    std::optional<desktop::Rect> rug;
    bool still = false;
    std::vector<Said> said;
    std::vector<PoseCard> cheers;
    std::vector<desktop::Point> givenBack;
    int menus = 0;
    std::unique_ptr<ClickGames> games;

    void SetUp() override {
        qtTestApp();
        FriendMenu::services().queue = &queue;
        GameDesk desk;
        desk.queue = &queue;
        desk.pointer = [this] { return pointer; };
        desk.screens = [] {
            return desktop::ScreenSpace({{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 1}});
        };
        desk.reduceMotion = [this] { return still; };
        // A fixed number keeps every run the same.
        desk.random = [] { return 0.5; };
        desk.say = [this](const std::string& text, std::optional<desktop::Point> at) { said.push_back({text, at}); };
        desk.celebrate = [this](PoseCard card) { cheers.push_back(card); };
        desk.lendBuddy = [this] { return buddy; };
        desk.giveBackBuddy = [this](desktop::Point feet) { givenBack.push_back(feet); };
        desk.buddyPixelSize = [] { return 2.0; };
        desk.look = [](const std::optional<std::string>&, double) {
            BuddyCut cut;
            cut.frames[BuddyGait::walk] = {flat(0, 0, 255), flat(0, 255, 0)};
            cut.frames[BuddyGait::stand] = {flat(0, 0, 255)};
            return Look(cut);
        };
        desk.rugFootprint = [this] { return rug; };
        ClickGames::Environment env;
        // Makes a BallGame whatever kind is asked for, which is what allows the static_cast in
        // start().
        env.make = [](ClickGames::Kind, const GameDesk& d) { return std::make_unique<BallGame>(d); };
        env.popMenu = [this](const std::vector<QAction*>&, desktop::Point) { ++menus; };
        env.desk = desk;
        games = std::make_unique<ClickGames>(std::move(env));
    }

    void TearDown() override { FriendMenu::services().queue = nullptr; }

    // The reference holds only while the game is on. Once it is stopped or ends by itself, tests
    // ask games instead.
    BallGame& start() {
        games->start(ClickGames::Kind::ball);
        return *static_cast<BallGame*>(games->game());
    }
    void mouse(BallGame& game, Type type, desktop::Point at) {
        // The desk's pointer moves with the event because the game also reads it outside mouse
        // events, as when the ball is brought back. The event's time comes from the manual clock,
        // so events with no advance between them happen at the same moment.
        pointer = at;
        game.mouse({type, at, queue.clock().uptime(), false});
    }
};

TEST_F(BallGameFixture, StartsWhereTheBuddyStoodWithTheBallAtItsFeet) {
    struct Case {
        std::optional<desktop::Rect> rug;
        const char* line;
    };
    const Case cases[] = {
        {desktop::Rect{300, 0, 200, 40}, "공을 끌어서 던져 주세요! 러그 위에 멈추면 골이에요"},
        {std::nullopt, "공을 끌어서 던져 주세요! 제가 물어 올게요"},
    };
    for (const auto& c : cases) {
        // Set before start(), since the opening line depends on whether there is a rug.
        rug = c.rug;
        said.clear();
        BallGame& game = start();
        EXPECT_EQ(said, (std::vector<Said>{{c.line, std::nullopt}}));
        // The runner keeps the buddy's place and width, and its panel reaches 14 points above the
        // 40-point sprite. Its feet are at the middle of the bottom edge, (134, 40). The ball lies
        // 34 points to the right, which puts its centre at (177, 49), the spot the other tests
        // press.
        EXPECT_EQ(game.runner().frame(), (desktop::Rect{100, 40, 68, 54}));
        ASSERT_TRUE(game.ball());
        EXPECT_EQ(game.ball()->frame(), (desktop::Rect{134 + 34, 40, 18, 18}));
        EXPECT_TRUE(game.runner().visible());
        EXPECT_TRUE(game.ball()->visible());
        EXPECT_FALSE(game.ticking());  // a resting ball costs no timer
        games->stop();
    }
}

TEST_F(BallGameFixture, BallIsDrawnWhiteWithAPinkBandInsideItsSquare) {
    BallGame& game = start();
    const QImage drawn = game.ball()->grab();
    ASSERT_EQ(drawn.size(), QSize(18, 18));
    const QColor middle = drawn.pixelColor(9, 9);
    // Green tells the two apart, as both colours have full red: the band's 0.49 is about 125 of
    // 255, while white is 255. The corner (0, 0) lies outside the round ball and stays clear.
    const QColor upper = drawn.pixelColor(9, 4);
    EXPECT_GT(middle.red(), 240);
    EXPECT_LT(middle.green(), 150);  // the band (1.0, 0.49, 0.62)
    EXPECT_GT(upper.green(), 240);   // white above it
    EXPECT_EQ(drawn.pixelColor(0, 0).alpha(), 0);
}

TEST_F(BallGameFixture, TouchingTheBallRestartsTheMinute) {
    BallGame& game = start();
    queue.advance(50s);
    mouse(game, Type::leftDown, {177, 49});
    mouse(game, Type::leftDragged, {190, 60});  // held: the tick sleeps, the minute starts again
    EXPECT_FALSE(game.ticking());
    // 50 + 59.9 seconds after the start the game is still on, which it would not be if the minute
    // still ran from the start. The next 0.2 seconds take it to 60.1 after the touch.
    queue.advance(std::chrono::duration<double>(59.9));
    EXPECT_EQ(games->playing.get(), ClickGames::Kind::ball);
    queue.advance(std::chrono::duration<double>(0.2));
    EXPECT_EQ(games->playing.get(), std::nullopt);
}

TEST_F(BallGameFixture, IdleEndComesSixtySecondsAfterTheLastTouch) {
    start();
    queue.advance(std::chrono::duration<double>(59.9));
    EXPECT_EQ(games->playing.get(), ClickGames::Kind::ball);
    queue.advance(std::chrono::duration<double>(0.2));
    EXPECT_EQ(games->playing.get(), std::nullopt);
    EXPECT_EQ(said.back(), (Said{"공놀이 재밌었어요!", std::nullopt}));
    // The buddy comes back where the runner stood.
    EXPECT_EQ(givenBack, (std::vector<desktop::Point>{{134, 40}}));
    // The end has to cancel whatever the game had scheduled, so nothing fires into a game that is
    // gone.
    EXPECT_EQ(queue.scheduledCount(), 0u);
}

TEST_F(BallGameFixture, RightClickOpensTheMenuAndIsNotATouch) {
    BallGame& game = start();
    queue.advance(30s);
    mouse(game, Type::rightDown, {177, 49});
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(game.play().state, BallPlay::State::rest);
    // 30 + 30.1 seconds is just over a minute from the start. Had the right press counted as a
    // touch, the game would have gone on until second 90.
    queue.advance(std::chrono::duration<double>(30.1));
    EXPECT_EQ(games->playing.get(), std::nullopt);
}

TEST_F(BallGameFixture, GoalOnTheRugCheersAndCountsAndTheTickSleepsAfterTheDrop) {
    // The rug's top edge is at y 40 and it spans x 100 to 400, so a ball let go above x 260 comes
    // down on it.
    rug = desktop::Rect{100, 0, 300, 40};
    BallGame& game = start();
    mouse(game, Type::leftDown, {177, 49});
    mouse(game, Type::leftDragged, {260, 300});  // lift the ball above the rug, let go slowly
    mouse(game, Type::leftUp, {260, 300});
    ASSERT_EQ(game.play().state, BallPlay::State::flying);
    EXPECT_TRUE(game.ticking());
    // Small steps stop the loop soon after the goal, before the fetch is over. The limit of 300
    // steps is 3 seconds, so a missed goal fails the test instead of hanging it.
    for (int i = 0; i < 300 && game.play().goals == 0; ++i) queue.advance(10ms);
    EXPECT_EQ(game.play().goals, 1);
    ASSERT_EQ(cheers, (std::vector<PoseCard>{PoseCard::cheer}));
    const auto goal = std::find_if(said.begin(), said.end(), [](const Said& s) { return s.text == "골인! 벌써 1골이에요"; });
    ASSERT_NE(goal, said.end());
    ASSERT_TRUE(goal->at);
    EXPECT_NEAR(goal->at->y, 40 + 18, 1e-6);  // the top of a ball resting on the rug's top
    ASSERT_FALSE(game.ball()->marks().marks().empty());
    EXPECT_EQ(game.ball()->marks().marks().front().text, "골!");

    // Fetched and brought back to the pointer at (260, 300).
    for (int i = 0; i < 1000 && game.play().state != BallPlay::State::rest; ++i) queue.advance(10ms);
    ASSERT_EQ(game.play().state, BallPlay::State::rest);
    // The runner stops beside the pointer, not on it: its left edge is 14 points to the right and
    // its top 14 below. With the feet at half the 68-point width and 40 below the top, that gives
    // (308, 246).
    EXPECT_EQ(game.play().feet, (desktop::Point{260 + 14 + 34, 300 - 14 - 40}));
    ASSERT_FALSE(game.runner().marks().marks().empty());
    EXPECT_EQ(game.runner().marks().marks().back().text, "♥");
    queue.advance(2s);  // the cheer is long over
    EXPECT_FALSE(game.ticking());
}

TEST_F(BallGameFixture, RunnerFacesTheBallAndReducedMotionKeepsFrameZeroAndNoSpin) {
    for (bool reduced : {false, true}) {
        still = reduced;
        BallGame& game = start();
        // At 2000 points a second, 50 ms carry the ball about 100 points left, from near x 177 to
        // well past the feet at 134. Facing the ball is not an animation, so the mirroring is
        // expected with reduced motion too, while the spin is not.
        game.throwBall({-2000, 600});  // to the left of the runner, spinning
        queue.advance(50ms);  // the ball is now left of the runner, still flying
        ASSERT_EQ(game.play().state, BallPlay::State::flying);
        EXPECT_LT(game.play().at.x, game.play().feet.x);
        EXPECT_TRUE(game.runner().art().mirrored) << reduced;
        if (reduced) {
            EXPECT_EQ(game.ball()->art().rotation, 0);
        } else {
            EXPECT_NE(game.ball()->art().rotation, 0);
        }
        games->stop();
    }
}

TEST_F(BallGameFixture, WithoutTheBuddyOnScreenTheRunnerStartsBesideThePointer) {
    buddy.reset();
    pointer = {500, 500};
    BallGame& game = start();
    // The same rule as for bringing the ball back: 500 + 14 + 34 and 500 - 14 - 40.
    EXPECT_EQ(game.play().feet, (desktop::Point{548, 446}));
    games->stop();
    // The place is handed back even though no buddy was lent at the start.
    EXPECT_EQ(givenBack, (std::vector<desktop::Point>{{548, 446}}));
}

}  // namespace
