/*
 * Drives the cat through play, pounce, catch and slam on a hand-advanced clock. A pounce goes from
 * running to raised and ends either caught or landed, after which the cat leaves, hides or returns
 * to play. The bench supplies screens, windows and permissions through callbacks, records what is
 * drawn and counts the catches and slams reported back. The window choice and the catch timing are
 * also tested on their own, without a running cat.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Drift/PawCat/PawCat.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;
using Mode = DriftCat::Mode;

// Keeps the whole sequence of drawings, so a test can look at the latest frame or prove that
// nothing was ever shown.
struct FakeSurface final : PawCatSurface {
    std::vector<PawCatDrawing> shown;
    int hides = 0;
    void show(const PawCatDrawing& drawing) override { shown.push_back(drawing); }
    void hide() override { ++hides; }
};

// One 1440 x 900 screen; the distracting application's window is 800 x 600 with its top at 700.
struct CatBench {
    // A screenshot run earlier in this process leaves the program-wide inert switch on.
    CatBench() {
        qtTestApp();
        HotspotPanel::qaInert = false;
    }
    // Declared before the cat, which is handed both, and therefore destroyed after it.
    platform::ManualQueue queue;
    FakeSurface surface;
    bool cat = true, catPlays = true, wanted = true, reduceMotion = false;
    // Left, bottom, width, height, with y counted upwards: the top edge is at 100 + 600 = 700.
    std::optional<desktop::Rect> window = desktop::Rect{200, 100, 800, 600};
    std::vector<desktop::Screen> screens{{{0, 0, 1440, 900}, {0, 0, 1440, 900}, 2}};
    int caught = 0, slams = 0;
    // The callbacks read the bench's fields when they are called, so a test can change a field and
    // then call update(). They hold the bench's address, so a bench must not be copied or moved.
    // The callback that returns its lower bound takes chance out of the play and makes positions
    // predictable.
    DriftCat kitty{{[this] { return cat; }, [this] { return catPlays; }, [this] { return wanted; },
                    [] { return DriftCoat::cheese; }, [] { return DriftCatSize::normal; }, [this] { ++caught; },
                    [this] { ++slams; }},
                   {[this] { return screens; },
                    [this](const DriftSample&) { return window; }, [this] { return reduceMotion; },
                    [](double low, double) { return low; }, [] { return RenderStyle::pixel; }},
                   surface,
                   queue};

    // No time passes for the cat except through this call, so the tests don't sleep and don't
    // depend on the speed of the machine.
    void run(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    void pounce(double seconds = 3) { kitty.pounce({0, "game", "Game", std::nullopt, std::nullopt}, seconds); }
    // Runs until the paw is up and returns how long the leg took.
    double runToRaised() {
        // Advances in steps of 1/30 s, so the result can be up to one step longer than the leg.
        // The limit of 5 s makes a cat that never arrives fail a check instead of hanging the
        // test.
        double waited = 0;
        while (kitty.mode() == Mode::running && waited < 5) {
            run(1.0 / 30);
            waited += 1.0 / 30;
        }
        return waited;
    }
};

TEST(DriftCat, FollowsItsStatesThroughPouncesCatchesAndSlams) {
    enum class Step { update, pounce, grab, leave, raise, wait };
    struct Action {
        Step step;
        double seconds = 0;  // wait: how long; pounce: the catch window
    };
    struct Case {
        const char* name;
        bool catPlays;
        std::vector<Action> actions;
        Mode mode;
        int caught, slams;
    };
    // Waits add up from the moment the paw is up, since the raise step stops there. After 2.9 s a
    // click still catches; after 3.05 s the slam has already happened, so the click changes
    // nothing and the mode stays landed. A further 0.75 s outlasts the hold after a slam, and 2 s
    // more the walk that follows. For a caught cat, 1.05 s outlasts its hold.
    const Case cases[] = {
        {"the playing cat comes out", true, {{Step::update}}, Mode::playing, 0, 0},
        {"a pounce runs to the window", true, {{Step::pounce, 3}}, Mode::running, 0, 0},
        {"the run ends with the paw up", true, {{Step::pounce, 3}, {Step::raise}}, Mode::raised, 0, 0},
        {"a click on the running cat catches it", true, {{Step::pounce, 3}, {Step::grab}}, Mode::caught, 1, 0},
        {"a click just inside the window catches it", true,
         {{Step::pounce, 3}, {Step::raise}, {Step::wait, 2.9}, {Step::grab}}, Mode::caught, 1, 0},
        {"a click after the window is too late", true,
         {{Step::pounce, 3}, {Step::raise}, {Step::wait, 3.05}, {Step::grab}}, Mode::landed, 0, 1},
        {"the slam holds, then the cat walks back to play", true,
         {{Step::pounce, 3}, {Step::raise}, {Step::wait, 3.05}, {Step::wait, 0.75}, {Step::wait, 2}}, Mode::playing, 0, 1},
        {"without play the cat runs off and hides", false,
         {{Step::pounce, 3}, {Step::raise}, {Step::wait, 3.05}, {Step::wait, 0.75}, {Step::wait, 2}}, Mode::hidden, 0, 1},
        {"a caught cat leaves after its hold", true,
         {{Step::pounce, 3}, {Step::grab}, {Step::wait, 1.05}}, Mode::leaving, 1, 0},
        {"the guard sends a running cat away", true, {{Step::pounce, 3}, {Step::leave}}, Mode::leaving, 0, 0},
        {"leave does nothing to a playing cat", true, {{Step::update}, {Step::leave}}, Mode::playing, 0, 0},
        {"clicks on a playing cat do nothing", true, {{Step::update}, {Step::grab}}, Mode::playing, 0, 0},
    };
    for (const auto& c : cases) {
        // A new bench per case starts the mode and both counts afresh.
        CatBench bench;
        bench.catPlays = c.catPlays;
        for (const auto& action : c.actions) {
            switch (action.step) {
                case Step::update: bench.kitty.update(); break;
                case Step::pounce: bench.pounce(action.seconds); break;
                case Step::grab: bench.kitty.grab(); break;
                case Step::leave: bench.kitty.leave(); break;
                case Step::raise: bench.runToRaised(); break;
                case Step::wait: bench.run(action.seconds); break;
            }
        }
        EXPECT_EQ(bench.kitty.mode(), c.mode) << c.name;
        EXPECT_EQ(bench.caught, c.caught) << c.name;
        EXPECT_EQ(bench.slams, c.slams) << c.name;
    }
}

TEST(DriftCat, ACatThatCannotBeShownNeverPounces) {
    CatBench bench;
    // Without a screen there is nowhere to run, so pounce() reports a catch at once. The guard
    // waiting for an outcome would otherwise get none.
    bench.screens.clear();
    bench.pounce();
    EXPECT_EQ(bench.kitty.mode(), Mode::hidden);
    EXPECT_EQ(bench.caught, 1) << "the guard ends in its still card";
    // Well past the 3 s catch window, so a slam timer left running would show up here.
    bench.run(10);
    EXPECT_EQ(bench.slams, 0);
    EXPECT_TRUE(bench.surface.shown.empty());
}

TEST(DriftCat, LegTimeFollowsDistanceAndReducedMotion) {
    // The cat aims at 0.68 of the window's width. For the first window that is 200 + 544 = 744;
    // for the narrow one 1100 + 204 = 1304, just 136 points away or about 0.12 s, so the minimum
    // applies. Reduced motion uses a fixed 0.15 s whatever the distance.
    struct Case {
        std::optional<desktop::Rect> window;
        bool reduceMotion;
        double seconds;
    };
    // The cat enters at the right edge (x 1440), the nearer side of every target here.
    const Case cases[] = {
        {desktop::Rect{200, 100, 800, 600}, false, (1440 - 744) / 1100.0},  // 696 points at 1,100 a second
        {desktop::Rect{1100, 100, 300, 600}, false, 0.35},                  // a short leg still takes 0.35 s
        {desktop::Rect{200, 100, 800, 600}, true, 0.15},
    };
    for (const auto& c : cases) {
        CatBench bench;
        bench.window = c.window;
        bench.reduceMotion = c.reduceMotion;
        bench.pounce();
        // The leg is measured in whole steps, so it may come out one step off; the tiny extra
        // absorbs the rounding of the summed steps.
        EXPECT_NEAR(bench.runToRaised(), c.seconds, 1.0 / 30 + 1e-9) << c.window->x << (c.reduceMotion ? " calm" : "");
    }
}

TEST(DriftCat, RunsToTheTopOfTheWindowAndRaisesItsPawThere) {
    CatBench bench;
    bench.pounce();
    EXPECT_DOUBLE_EQ(bench.kitty.position().x, 1440) << "enters from the nearer (right) side";
    EXPECT_TRUE(bench.surface.shown.back().facingLeft) << "running leftward";
    bench.runToRaised();
    EXPECT_DOUBLE_EQ(bench.kitty.position().x, 200 + 0.68 * 800);
    // The cat stands 6 points below the window's top edge, at 694, so that it overlaps the window.
    EXPECT_DOUBLE_EQ(bench.kitty.position().y, 700 - 6);
    ASSERT_FALSE(bench.surface.shown.empty());
    const PawCatDrawing& raised = bench.surface.shown.back();
    EXPECT_EQ(raised.paw.kind, PawPose::Kind::up);
    EXPECT_TRUE(raised.clickable);
    // It ran leftward but turns right to strike, so the direction of the run must not be kept.
    EXPECT_FALSE(raised.facingLeft);

    // Half of the 3 s window gives a progress of 0.5.
    bench.run(1.5);
    EXPECT_NEAR(bench.surface.shown.back().paw.progress, 0.5, 0.02) << "the paw rises over the catch window";
}

TEST(DriftCat, AWindowNearTheTopKeepsTheCatOnTheScreen) {
    CatBench bench;
    // The top edge is at 300 + 597 = 897, so the usual place would be 891 and the cat would stick
    // out above the screen. It is held down so that its panel ends at 900.
    bench.window = desktop::Rect{200, 300, 800, 597};  // top edge 3 points below the screen's top
    bench.pounce();
    bench.runToRaised();
    EXPECT_DOUBLE_EQ(bench.kitty.position().y, 900 - bench.kitty.panelSize().height);
}

TEST(DriftCat, WithoutAWindowItPouncesOnTheMiddleOfTheScreen) {
    CatBench bench;
    bench.window.reset();
    bench.pounce();
    bench.runToRaised();
    // The replacement target is 600 wide and centred: (1440 - 600) / 2 = 420 on the left. Its top
    // is at 650, which is 200 above the middle of the screen.
    EXPECT_DOUBLE_EQ(bench.kitty.position().x, 420 + 0.68 * 600);
    EXPECT_DOUBLE_EQ(bench.kitty.position().y, 650 - 6);
}

TEST(DriftCat, PlaysOnTheBottomEdgeKeepingClearOfTheSides) {
    CatBench bench;
    bench.kitty.update();
    EXPECT_DOUBLE_EQ(bench.kitty.position().x, 0.3 * 1440);
    EXPECT_DOUBLE_EQ(bench.kitty.position().y, 0);
    EXPECT_TRUE(bench.kitty.animating());
    EXPECT_FALSE(bench.surface.shown.back().clickable);
    // 36 points a second to the right, resting after 8 seconds: it never reaches the edge here.
    bench.run(7.9);
    // From 432 the cat has walked 284.4 points, to about 716. The slack of 1.5 points is worth
    // some 0.04 s of walking.
    EXPECT_NEAR(bench.kitty.position().x, 0.3 * 1440 + 36 * 7.9, 1.5);

    // Changing the wish does nothing by itself; the cat notices at the next update().
    bench.wanted = false;
    bench.kitty.update();
    EXPECT_EQ(bench.kitty.mode(), Mode::hidden);
    EXPECT_FALSE(bench.kitty.animating()) << "the timer is dropped with the cat";
    EXPECT_EQ(bench.surface.hides, 1);
}

TEST(DriftCat, HiddenCatStaysHiddenUnlessAllowed) {
    CatBench bench;
    // Wanted and switched on, but not allowed to play: update() must not bring it out or start its
    // timer.
    bench.catPlays = false;
    bench.kitty.update();
    EXPECT_EQ(bench.kitty.mode(), Mode::hidden);
    EXPECT_FALSE(bench.kitty.animating());
    EXPECT_TRUE(bench.surface.shown.empty());
}

// The cat stands on the front window of the look: its own window, or one of its processes', on a
// desktop that names no application as well as on one that does.
TEST(DriftCat, PicksTheLooksFrontWindowToStandOn) {
    const desktop::Rect front{100, 100, 640, 480}, behind{300, 200, 640, 480};
    // The defaults describe an ordinary window, so a case spells out a layer or an alpha just
    // where that is what rules the window out.
    const auto listed = [](std::uint32_t id, std::optional<std::int32_t> pid, desktop::Rect frame, int layer = 0,
                           double alpha = 1) { return desktop::ListedWindow{id, pid, layer, frame, alpha}; };
    struct Case {
        const char* name;
        std::vector<desktop::ListedWindow> windows;
        std::uint32_t lookWindow;
        std::set<std::int32_t> pids;
        std::optional<desktop::Rect> frame;
    };
    // Windows are listed from front to back and the first that fits is taken, so id 2 wins over id
    // 3 of the same process. A window fits by its own id or by its process; in the third case
    // neither 9 nor 20 matches, which leaves no window rather than someone else's.
    const Case cases[] = {
        {"the process's front window", {listed(1, 7, behind), listed(2, 20, front), listed(3, 20, behind)}, 0, {20}, front},
        {"the look's own window without a known process", {listed(2, std::nullopt, front)}, 2, {}, front},
        {"another application's windows only", {listed(1, 7, front)}, 9, {20}, std::nullopt},
        {"a kept-above window, a small one and a clear one are passed over",
         {listed(2, 20, front, 3), listed(3, 20, {0, 0, 150, 100}), listed(4, 20, front, 0, 0), listed(5, 20, behind)},
         0,
         {20},
         behind},
    };
    for (const auto& c : cases) EXPECT_EQ(DriftCat::frontWindow(c.windows, c.lookWindow, c.pids), c.frame) << c.name;
}

TEST(PawPlay, CatchesStrictlyInsideTheWindowAndSlamsOnce) {
    struct Case {
        PawPlay::Phase phase;
        double sinceRaised;
        bool caught;
    };
    // A running cat can be caught however late, here at 10 s, because the window starts with the
    // raised paw. Once raised, 2.99 s is in time and exactly 3.0 s is not.
    const Case cases[] = {
        {PawPlay::Phase::running, 10, true},  {PawPlay::Phase::raised, 2.99, true},
        {PawPlay::Phase::raised, 3.0, false}, {PawPlay::Phase::away, 0, false},
        {PawPlay::Phase::slammed, 0, false},
    };
    for (const auto& c : cases) {
        // The paw went up at 100 in the clock's seconds, so the case's time is added to that.
        PawPlay play{3, c.phase, 100.0};
        EXPECT_EQ(play.grab(100 + c.sinceRaised), c.caught) << int(c.phase) << " at " << c.sinceRaised;
    }
    PawPlay raised{3, PawPlay::Phase::raised, 100.0};
    EXPECT_FALSE(raised.tick(102.9));
    // At exactly 103 the slam falls due, the same instant from which grab() no longer catches. The
    // two therefore never overlap and leave no gap between them.
    EXPECT_TRUE(raised.tick(103));
    EXPECT_EQ(raised.phase, PawPlay::Phase::slammed);
    EXPECT_FALSE(raised.tick(104)) << "the paw comes down once";
}

}  // namespace
}  // namespace kettlemoor
