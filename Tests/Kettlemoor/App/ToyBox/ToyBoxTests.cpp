/*
 * Tests how ToyBox picks, squashes and rolls toys, using fake pieces and a queue whose clock moves
 * just when a test says so. A toy lives in two places under one id: as a record in the store and
 * as a piece in the box, and put creates both. Playing with a ball starts a roll, the timer's
 * steps move its piece, and the place where it rests goes back to the store as a share of the
 * visible area. The screen, the reduced motion flag and the random number are plain fields that a
 * test may change at any time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Kettlemoor/App/ToyBox/ToyBox.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using desktop::Rect;

namespace {

// A toy on a pretend screen: it remembers where the box put it and what it asked of its art.
struct FakePiece : ToyBox::Piece {
    Rect at;
    bool shown = true;
    int moves = 0;
    int squashes = 0;
    double turned = 0;

    explicit FakePiece(Rect frame) : at(frame) {}
    Rect frame() const override { return at; }
    bool visible() const override { return shown; }
    // Counted so that a test can tell how many steps a roll took and that a still toy was never
    // moved.
    void moveTo(desktop::Point origin) override {
        at.x = origin.x;
        at.y = origin.y;
        ++moves;
    }
    void turn(double radians) override { turned = radians; }
    void squash() override { ++squashes; }
};

struct ToyBoxFixture : ::testing::Test {
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    ToyStore store{defaults};
    platform::ManualQueue queue;
    std::optional<Rect> visible = Rect{0, 0, 1000, 800};
    bool still = false;
    double chance = 0;
    // Declared last, since it is built from the store and the queue. The three functions read the
    // fields through this at each call, so a change made in the middle of a test takes effect.
    ToyBox box{store, queue, {[this] { return visible; }, [this] { return still; }, [this] { return chance; }}};

    // A stored toy of the kind with its piece in the box at that frame.
    FakePiece& put(ToyKind kind, Rect frame) {
        ToyPrefs prefs = store.prefs.get();
        prefs.on = true;
        // The preferences refuse a seventh toy. back() would then name an earlier one and two
        // pieces would share its id, so a test may store at most six before it clears them.
        prefs.add(kind);
        store.prefs.set(prefs);
        auto piece = std::make_unique<FakePiece>(frame);
        // Taken before the pointer moves into the box. The piece itself stays at its address when
        // items grows, so the reference holds until the item is removed.
        FakePiece& held = *piece;
        box.items.push_back({prefs.toys.back().id, kind, std::move(piece)});
        return held;
    }
    const std::string& idOf(std::size_t index) const { return box.items[index].id; }
    // Moves the clock in one jump before anything runs, so a due timer sees the whole time as a
    // single step. runFor lets the queue work through the time instead, with many steps.
    void step(double seconds) {
        queue.clock().advance(seconds);
        queue.runPending();
    }
    void runFor(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};

}  // namespace

TEST_F(ToyBoxFixture, PickFindsNothingWhileTheToysAreOffOrNoneIsStored) {
    put(ToyKind::trampoline, {100, 0, 60, 40});
    ASSERT_TRUE(box.pick({130, 0}, 50));

    ToyPrefs off = store.prefs.get();
    off.on = false;
    store.prefs.set(off);
    EXPECT_FALSE(box.pick({130, 0}, 50));

    // The piece is still in the box; with toys on but none stored, it must not be offered.
    ToyPrefs empty;
    empty.on = true;
    store.prefs.set(empty);
    EXPECT_FALSE(box.pick({130, 0}, 50));
}

TEST_F(ToyBoxFixture, PickChoosesAtRandomAmongTheToysInReachOnScreenAndFree) {
    put(ToyKind::trampoline, {100, 0, 60, 40});                // bottom middle (130, 0)
    put(ToyKind::cushion, {200, 0, 60, 40});                   // (230, 0): 100 away
    put(ToyKind::slide, {130, 300, 60, 40}).shown = false;     // off screen
    put(ToyKind::cloud, {160, 0, 40, 30});                     // (180, 0), pressed below
    put(ToyKind::ball, {400, 0, 30, 30});                      // out of reach
    box.press = ToyBox::Press{idOf(3), {}, false};

    // The trampoline and the cushion are the two that remain. A chance of 0 takes the first and
    // 0.999 the last.
    chance = 0;
    auto first = box.pick({130, 0}, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (ToyPick{idOf(0), ToyKind::trampoline, Rect{100, 0, 60, 40}}));
    chance = 0.999;
    auto last = box.pick({130, 0}, 100);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->id, idOf(1));  // exactly at the reach
    EXPECT_EQ(box.pick({130, 0}, 99.9)->id, idOf(0));
    EXPECT_EQ(box.frame(idOf(4)), (Rect{400, 0, 30, 30}));
    EXPECT_FALSE(box.frame("no such toy"));
}

TEST_F(ToyBoxFixture, PlayingSquashesTheBouncyToysAndPushesOnlyTheBall) {
    struct Case { ToyKind kind; double dir; int squashes; bool rolls; };
    // A dir of 0 is play without a push, so the ball stays where it is.
    const Case cases[] = {
        {ToyKind::trampoline, 0, 1, false}, {ToyKind::cushion, 1, 1, false}, {ToyKind::cloud, -1, 1, false},
        {ToyKind::slide, 1, 0, false},      {ToyKind::ball, 0, 0, false},    {ToyKind::ball, -1, 0, true},
    };
    for (const auto& c : cases) {
        FakePiece& piece = put(c.kind, {500, 0, 30, 30});
        const std::string id = box.items.back().id;
        box.played(id, c.dir);
        EXPECT_EQ(piece.squashes, c.squashes) << rawValue(c.kind) << " dir " << c.dir;
        EXPECT_EQ(box.rolling(id), c.rolls) << rawValue(c.kind) << " dir " << c.dir;
        // Destroys the piece, so the reference above ends here. The stored toys go as well, which
        // keeps box and store in step for the next case.
        box.items.clear();
        store.prefs.set({});
    }
}

TEST_F(ToyBoxFixture, WithReducedMotionNothingRollsOrSquashes) {
    still = true;
    FakePiece& ball = put(ToyKind::ball, {500, 0, 30, 30});
    FakePiece& bed = put(ToyKind::trampoline, {100, 0, 60, 40});
    box.played(idOf(0), 1);
    box.played(idOf(1), 1);
    // Lets time pass, so that a roll started against the setting would show up as moves.
    runFor(0.5);
    EXPECT_FALSE(box.rollTimerRunning());
    EXPECT_EQ(ball.moves, 0);
    EXPECT_EQ(bed.squashes, 0);
}

TEST_F(ToyBoxFixture, APushedBallSlowsByFrictionAndItsRestingPlaceIsStored) {
    FakePiece& ball = put(ToyKind::ball, {300, 80, 30, 30});
    const std::string id = idOf(0);
    box.played(id, 1);
    EXPECT_EQ(box.speed(id), 320);
    EXPECT_TRUE(box.rollTimerRunning());
    EXPECT_FALSE(box.pick({315, 80}, 100));  // never a ball still rolling

    step(0.05);
    // Friction takes 260 a second: 320 - 260 * 0.05 = 307. The ball then moves at the reduced
    // speed, 307 * 0.05 = 15.35, and turns by that distance over its radius of 15.
    EXPECT_NEAR(box.speed(id), 307, 1e-9);
    EXPECT_NEAR(ball.at.x, 315.35, 1e-9);
    EXPECT_EQ(ball.at.y, 80);
    EXPECT_NEAR(ball.turned, -15.35 / 15, 1e-9);  // rolling right turns it clockwise

    // A long stall counts as one step of 0.05 s.
    step(3);
    // Another 0.05 s takes 13 off again, 307 - 13 = 294, and 294 * 0.05 = 14.7.
    EXPECT_NEAR(box.speed(id), 294, 1e-9);
    EXPECT_NEAR(ball.at.x, 315.35 + 14.7, 1e-9);
}

TEST_F(ToyBoxFixture, ABallRollsSeventyFourStepsAndAbout194PointsBeforeItRests) {
    FakePiece& ball = put(ToyKind::ball, {300, 0, 30, 30});
    const std::string id = idOf(0);
    box.played(id, 1);
    runFor(2);
    // Steps of 1/60 s take 4.33 off the speed each. After 73 of them about 3.67 is left, so the
    // 74th brings it to 0 and adds no distance; the 73 before it add up to 194.26.
    EXPECT_EQ(ball.moves, 74);
    EXPECT_NEAR(ball.at.x - 300, 194.26, 0.01);
    EXPECT_FALSE(box.rolling(id));
    EXPECT_FALSE(box.rollTimerRunning());
    EXPECT_EQ(queue.scheduledCount(), 0u);
    const Toy& stored = store.prefs.get().toys[0];
    // The middle of the ball, not its left edge, is stored as a share of the visible width: about
    // (300 + 194.26 + 15) / 1000 = 0.509.
    EXPECT_NEAR(stored.x, (ball.at.midX() - 0) / 1000, 1e-12);
    EXPECT_EQ(stored.y, 0);
    EXPECT_EQ(ToyStore(defaults).prefs.get().toys[0].x, stored.x);
}

TEST_F(ToyBoxFixture, ABallStopsHalfItsWidthFromAWallAndComesBackWithSixtyPerCentOfItsSpeed) {
    struct Case { double x; double dir; double restMid; double speed; };
    // The visible area spans x 100...1000; one step of 0.05 s leaves a push at 307 before the wall.
    visible = Rect{100, 40, 900, 760};
    // From 960 the step would put the middle at 990.35, past 1000 - 15 = 985, so it is held there
    // and the speed turns to -184.2. From 110 it would reach 109.65, short of 100 + 15 = 115.
    const Case cases[] = {{960, 1, 985, -0.6 * 307}, {110, -1, 115, 0.6 * 307}};
    for (const auto& c : cases) {
        FakePiece& ball = put(ToyKind::ball, {c.x, 40, 30, 30});
        const std::string id = box.items.back().id;
        box.played(id, c.dir);
        step(0.05);
        EXPECT_NEAR(ball.at.midX(), c.restMid, 1e-9) << "from " << c.x;
        EXPECT_NEAR(box.speed(id), c.speed, 1e-9) << "from " << c.x;
        box.items.clear();
        step(0.05);  // the entry of the gone ball is dropped and the timer stops
        EXPECT_FALSE(box.rolling(id));
        EXPECT_FALSE(box.rollTimerRunning());
    }
}

TEST_F(ToyBoxFixture, WithoutAScreenEveryRollStopsAtOnceAndNothingIsStored) {
    FakePiece& ball = put(ToyKind::ball, {300, 0, 30, 30});
    const auto before = store.prefs.get();
    box.played(idOf(0), 1);
    visible.reset();
    step(1.0 / 60);
    EXPECT_FALSE(box.rolling(idOf(0)));
    EXPECT_FALSE(box.rollTimerRunning());
    EXPECT_EQ(ball.moves, 0);
    EXPECT_EQ(store.prefs.get(), before);
}

TEST_F(ToyBoxFixture, ABallThatRestsWithoutAStoredToyWritesNothing) {
    FakePiece& ball = put(ToyKind::ball, {300, 0, 30, 30});
    ToyPrefs other;
    other.on = true;
    other.add(ToyKind::slide);
    // Replaces the record that put made: the ball keeps its piece but no stored toy has its id.
    // The watch is connected after this, so this write is not counted.
    store.prefs.set(other);
    int writes = 0;
    auto watch = store.willChange.connect([&] { ++writes; });
    box.played(idOf(0), -1);
    runFor(2);
    EXPECT_GT(ball.moves, 0);
    EXPECT_FALSE(box.rollTimerRunning());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(store.prefs.get(), other);
}
