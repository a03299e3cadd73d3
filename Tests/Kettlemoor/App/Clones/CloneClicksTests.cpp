/*
 * Drives a whole clone scene with made-up mouse events and checks how a clone answers clicks,
 * drags, throws and the control-click menu. Each test first writes spots into the store, then
 * starts the scene, because the clones it talks to are made from those spots. Events go straight
 * to the scene's mouse handler for the first clone, and the results are read back from that clone,
 * the store, and the cries and menu entries the fixture records. Where a test walks through cases,
 * it builds a new scene for each one.
 */
#include <gtest/gtest.h>

#include "CloneSceneFixture.hpp"

namespace kettlemoor::testing {
namespace {

using Type = HotspotPanel::MouseEvent::Type;

struct CloneClicksFixture : CloneSceneFixture {
    // Time stamp put on the next event. Drag speed follows from the differences between these
    // stamps, so a test that drags has to advance it between moves.
    double t = 2000;

    // The middle of the first clone's body on screen.
    desktop::Point onClone() {
        // The clone's ground counts from the bottom of the visible frame, which lies 50 points up
        // the screen, so 50 is added to get a screen point.
        return {clone(0).walk.x, 50 + clone(0).ground + body.height / 2};
    }
    void send(Type type, desktop::Point at, bool control = false) { scene->mouse({type, at, t, control}, clone(0)); }
    // Sets the event time and the queue's clock to the same moment, so that the scene sees one
    // consistent time whichever of the two it reads.
    void clickAt(double time) {
        t = time;
        queue.clock().setUptime(time);
        send(Type::leftDown, onClone());
        send(Type::leftUp, onClone());
    }
};

TEST_F(CloneClicksFixture, QuickClicksMakeItDizzyOnTheThirdAndPoutOnTheFifth) {
    storeSpots(1);
    scene->start();
    const Reaction expected[] = {Reaction::dizzy, Reaction::pout};
    const int at[] = {3, 5};
    int next = 0;
    for (int n = 1; n <= 5; ++n) {
        // Clicks come half a second apart, at 2000.5 up to 2002.5, close enough to count as one
        // run.
        clickAt(2000 + 0.5 * n);
        ASSERT_TRUE(clone(0).react) << n;
        if (next < 2 && n == at[next]) {
            EXPECT_EQ(clone(0).react->r, expected[next]) << n;
            ++next;
        } else {
            EXPECT_NE(clone(0).react->r, Reaction::dizzy) << n;
            EXPECT_NE(clone(0).react->r, Reaction::pout) << n;
        }
    }
    // The fifth click ends the run and clears the count. The click at 2010 comes 7.5 seconds later
    // and counts as the first of a new run.
    EXPECT_EQ(clone(0).combo.count, 0);
    clickAt(2010);
    EXPECT_EQ(clone(0).combo.count, 1) << "a pause starts the count again";
    EXPECT_EQ(cries.size(), 6u);
    EXPECT_EQ(cries.front().second, "clone-" + spotId(0));
}

TEST_F(CloneClicksFixture, AFastReleaseThrowsItAndASlowOneSetsItDownAndSaves) {
    struct Case {
        double speed;
        bool moves;
        bool thrown;
        double flungAt;
    };
    // A throw needs at least 500 points a second: 499 sets the clone down, 500 throws it, and 6000
    // is cut to 3000. With moving switched off even 6000 just sets it down.
    for (const Case c : {Case{499, true, false, 0}, Case{500, true, true, 500}, Case{6000, true, true, 3000},
                         Case{6000, false, false, 0}}) {
        storeSpots(1, true, c.moves);
        scene = std::make_unique<DesktopClones>(environment());
        scene->start();
        cries.clear();
        const desktop::Point start = onClone();
        send(Type::leftDown, start);
        t += 0.01;
        send(Type::leftDragged, {start.x + 10, start.y});
        t += 0.01;
        // The last move covers speed * 0.01 points in 0.01 seconds, so it runs at exactly the
        // case's speed. The move before it ran at 1000 points a second and must not colour the
        // result.
        const desktop::Point end{start.x + 10 + c.speed * 0.01, start.y};
        send(Type::leftDragged, end);
        EXPECT_TRUE(clone(0).held);
        send(Type::leftUp, end);
        EXPECT_FALSE(clone(0).held);
        EXPECT_EQ(clone(0).fling.has_value(), c.thrown) << c.speed;
        if (c.thrown) {
            EXPECT_NEAR(clone(0).fling->velocity.length(), c.flungAt, 1e-6);
            ASSERT_EQ(cries.size(), 1u);
            EXPECT_EQ(cries[0].first, FriendCry::Kind::hop);
        } else {
            // The visible frame starts at x = 0 and is 1000 wide, so the stored fraction is the
            // position divided by 1000.
            EXPECT_DOUBLE_EQ(store.prefs.get().clones[0].x, clone(0).walk.x / 1000) << "saved where it was put";
        }
    }
}

TEST_F(CloneClicksFixture, TheMenuOffersTheGamesOnlyWhenTheyMayBePlayed) {
    struct Case {
        bool moves, interacts, tag, train;
        std::vector<std::string> titles;
    };
    const std::vector<std::string> plain{"이 친구 치우기", "놀이", "모두 치우기", "움직이기"};
    const Case cases[] = {
        {true, true, true, true, {"이 친구 치우기", "놀이", "술래잡기", "기차놀이", "모두 치우기", "움직이기"}},
        {true, true, false, true, {"이 친구 치우기", "놀이", "기차놀이", "모두 치우기", "움직이기"}},
        {true, false, true, true, plain},
        {false, true, true, true, plain},
    };
    for (const Case& c : cases) {
        storeSpots(2, true, c.moves);
        ClonePrefs prefs = store.prefs.get();
        prefs.interacts = c.interacts;
        prefs.tag = c.tag;
        prefs.train = c.train;
        store.prefs.set(prefs);
        scene = std::make_unique<DesktopClones>(environment());
        scene->start();
        // A left press with control held opens the menu; the fixture copies its entries instead of
        // showing them.
        send(Type::leftDown, onClone(), true);
        std::vector<std::string> titles;
        for (const auto& item : menu) titles.push_back(item.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(menu[1].playWith, spotId(0));
        EXPECT_EQ(menu.back().checked, c.moves);
    }
    // These entries come from the last case, which has two clones and moving off. That is why
    // removing one leaves one, and why the last entry turns moving on.
    menu.front().run();
    EXPECT_EQ(store.prefs.get().clones.size(), 1u) << "this one removed";
    menu.back().run();
    EXPECT_TRUE(store.prefs.get().moves) << "moves flipped on";
    menu[menu.size() - 2].run();
    EXPECT_TRUE(store.prefs.get().clones.empty());
}

TEST_F(CloneClicksFixture, AHoppingCloneIsHitOnItsGroundSpotButNotBesideIt) {
    storeSpots(1, true, false);
    scene->start();
    const desktop::Point ground{clone(0).walk.x, 50 + clone(0).ground + 5};
    // At 40 points up, the 30-point body is drawn wholly above the tested point, which is 5 points
    // over the ground. A hit there can come only from the ground spot.
    clone(0).walk.y = 40;
    clone(0).walk.vy = 10;
    scene->refresh();
    EXPECT_EQ(scene->cloneAt(ground), &clone(0));
    EXPECT_EQ(scene->cloneAt({clone(0).walk.x + body.width, ground.y}), nullptr);
    clone(0).walk = MeadowWalk{.x = clone(0).walk.x, .target = clone(0).walk.x};
    scene->refresh();
    EXPECT_EQ(scene->cloneAt({ground.x, ground.y + 40}), nullptr) << "above a resting clone";
}

}  // namespace
}  // namespace kettlemoor::testing
