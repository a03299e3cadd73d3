/*
 * Runs the whole scene of hanging friends against fake panels, settings kept in memory and a clock
 * moved by hand. Tests change the preferences, emit signals or send mouse events, let queue time
 * pass, and then read the friends, the drawings the panels were given and the chimes recorded.
 * Most outcomes come through the queue, so time has to be advanced before looking; sleeping,
 * waking and clicks take effect at once.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Kettlemoor/App/Hanging/HangingFriends.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using desktop::Point;
using Type = HotspotPanel::MouseEvent::Type;

namespace {

// A panel that only keeps what it was told.
struct FakePanel final : HangPanel {
    // Counts how many panels were ever made, which shows whether the scene reuses its panels or
    // makes new ones.
    explicit FakePanel(int& made) { ++made; }
    void setFrame(const desktop::Rect& f) override { frame_ = f; }
    desktop::Rect frame() const override { return frame_; }
    void setOnTop(bool on) override { onTop = on; }
    void orderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }
    void draw(std::vector<HangDrawing> f) override {
        // Keeps only the latest drawing, while the counter tells how often the panel was drawn.
        drawn = std::move(f);
        ++draws;
    }
    void sparkle(Point at) override { sparks.push_back(at); }
    QImage render(double) const override { return {}; }

    desktop::Rect frame_;
    bool onTop = false;
    bool visible = false;
    std::vector<HangDrawing> drawn;
    int draws = 0;
    std::vector<Point> sparks;
};

// A 20 x 30 point friend with a solid mask.
SpriteFrames frames(int n) {
    SpriteFrames made;
    for (int i = 0; i < n; ++i) {
        tessel::RGBAImage bitmap = *tessel::RGBAImage::blank(20, 30);
        // Every byte is 255, alpha included, so a click anywhere on the sprite meets its mask.
        std::fill(bitmap.bytes.begin(), bitmap.bytes.end(), std::uint8_t(255));
        made.push_back(SpriteImage::bitmaps(20, 30, {bitmap}));
    }
    return made;
}

// Everything the scene needs, with the scene itself as the last member. Members are destroyed in
// reverse order, so the scene goes first, while the queue, the signals and the state its callbacks
// refer to still exist. Keep it last when adding members.
struct Scene {
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    HangingStore store{defaults};
    CustomCharacterStore customs;
    AppSettings settings{defaults, customs, std::nullopt};
    platform::ManualQueue queue;
    // The first screen keeps 24 points at its top out of the usable area, 800 against 776; the
    // second has no such strip, so the two ways of hanging differ only on the first.
    std::vector<desktop::Screen> screens{{{0, 0, 1000, 800}, {0, 0, 1000, 776}, 1}, {{1000, 0, 800, 600}, {1000, 0, 800, 600}, 1}};
    int panelsMade = 0;
    // Plain pointers to panels the scene owns. They stay good because hidden panels are kept.
    std::vector<FakePanel*> panels;
    int looks = 0;
    std::vector<std::pair<int, double>> chimes;
    Point pointer;
    platform::Signal<> storeChanged, sleep, wake, out, in, options;
    platform::Signal<PoseCard> celebrate;
    bool reduced = false;
    std::unique_ptr<HangingFriends> scene;

    Scene() {
        qtTestApp();
        // A switch shared by all hotspot panels, so it is set before the first one is made and put
        // back in the destructor.
        HotspotPanel::qaInert = true;
        HangPrefs prefs = store.prefs.get();
        prefs.on = true;
        // Calm wind lets a test start without gusts; those that need wind turn it on themselves.
        // The preferences are stored before the scene is built and started.
        prefs.wind = WindLevel::calm;
        store.prefs.set(prefs);
        scene = std::make_unique<HangingFriends>(
            HangingFriends::Environment{
                .store = store,
                .queue = queue,
                .screens = [this] { return screens; },
                .makePanel =
                    [this] {
                        auto panel = std::make_unique<FakePanel>(panelsMade);
                        panels.push_back(panel.get());
                        return panel;
                    },
                .makeHot = [] { return std::make_unique<HotspotPanel>(HotspotPanel::Environment{
                                    [] { return false; }, [] { return desktop::ScreenSpace(); }, [] { return 0.0; }}); },
                .look =
                    [this](const HangSlot&) {
                        // Counts the looks asked for, one for each friend, so a rebuild of three
                        // friends shows as a rise of 3.
                        ++looks;
                        return HangingFriends::Look{frames(2), false};
                    },
                .settings = [this]() -> const AppSettings& { return settings; },
                .roll = [] { return 0.75; },
                .chime = [this](int note, double volume) { chimes.emplace_back(note, volume); },
                .pointer = [this] { return pointer; },
                .popMenu = {},
            },
            DesktopSceneLife::Signals{.queue = queue,
                                      .changed = {&storeChanged},
                                      .screensDidSleep = &sleep,
                                      .screensDidWake = &wake,
                                      .sessionDidResignActive = &out,
                                      .sessionDidBecomeActive = &in,
                                      .displayOptionsChanged = &options,
                                      .reduceMotion = [this] { return reduced; },
                                      .celebrate = &celebrate});
        scene->start();
    }
    ~Scene() { HotspotPanel::qaInert = false; }

    // Stores the changed preferences and announces them, then lets 0.2 s pass so that the scene
    // has taken them up by the time the test looks.
    void set(const std::function<void(HangPrefs&)>& change) {
        HangPrefs prefs = store.prefs.get();
        change(prefs);
        store.prefs.set(prefs);
        storeChanged.emit();
        run(0.2);
    }
    void run(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    // Looks the friend up anew on each call, since a rebuild replaces the friends and leaves
    // references from before it behind.
    HangingFriends::Friend& friendAt(std::size_t i) { return *scene->friends()[i]; }
    void event(Type type, std::size_t i, Point at) {
        // The scene can ask for the pointer by itself, so the pointer is moved along with the
        // event to keep the two in agreement.
        pointer = at;
        scene->mouse({type, at, queue.clock().uptime(), false}, friendAt(i));
    }
};

}  // namespace

TEST(HangingFriends, ShowsOneToFiveFriendsOnPanelsOverTheUpperHalfOfEveryScreen) {
    Scene s;
    ASSERT_EQ(s.panels.size(), 2u);
    // The upper half of an 800 high screen starts at y 400; on the 600 high one it starts at 300.
    EXPECT_EQ(s.panels[0]->frame(), (desktop::Rect{0, 400, 1000, 400}));
    EXPECT_EQ(s.panels[1]->frame(), (desktop::Rect{1000, 300, 800, 300}));
    EXPECT_EQ(s.scene->friends().size(), 3u);
    const HangFigure& first = s.friendAt(0).figure;
    EXPECT_EQ(first.rope.anchor, (Point{200, 800})) << "tied at x 0.2 on the very top";
    EXPECT_EQ(first.display, 1u);

    struct Case { std::int64_t count; std::size_t shown; };
    // The count is kept between 1 and 5: 0 and -4 still show one friend and 9 shows five.
    for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{9, 5}}) {
        s.set([&](HangPrefs& p) { p.count = c.count; });
        EXPECT_EQ(s.scene->friends().size(), c.shown) << c.count;
    }
    s.set([](HangPrefs& p) { p.on = false; });
    EXPECT_TRUE(s.scene->friends().empty());
    EXPECT_FALSE(s.panels[0]->visible || s.panels[1]->visible);
    EXPECT_EQ(s.panelsMade, 2) << "panels are kept for reuse";
}

TEST(HangingFriends, RebuildsOnlyWhenWhatTheFriendsAreMadeOfChanges) {
    Scene s;
    const int before = s.looks;
    s.set([](HangPrefs& p) {
        p.wind = WindLevel::strong;
        p.sound = false;
        p.onTop = true;
    });
    // Wind, sound and being on top are applied to the friends already there, so no look is asked
    // for again.
    EXPECT_EQ(s.looks, before);
    EXPECT_TRUE(s.panels[0]->onTop);
    s.set([](HangPrefs& p) { p.fromTop = false; });
    EXPECT_EQ(s.looks, before + 3);
    EXPECT_EQ(s.friendAt(0).figure.rope.anchor.y, 776) << "below the top bar";
    // The colours lie outside the hanging preferences but do change how friends look, so the same
    // signal has to lead to a rebuild here as well.
    s.settings.characterColors.set({{"mochi", {{"body", tessel::RGBColor(1, 2, 3)}}}});
    s.storeChanged.emit();
    s.run(0.2);
    EXPECT_EQ(s.looks, before + 6) << "another character's colours";
}

TEST(HangingFriends, ASlotOnAScreenThatIsGoneHangsOnTheMainScreen) {
    Scene s;
    s.set([](HangPrefs& p) {
        // Screens are numbered from 1 in the order of the list, so 2 is the second screen and 7
        // does not exist.
        p.slots[0].display = 2;
        p.slots[1].display = 7;
    });
    EXPECT_EQ(s.friendAt(0).figure.display, 2u);
    EXPECT_EQ(s.friendAt(1).figure.display, 1u);
    s.screens.pop_back();
    s.storeChanged.emit();
    s.run(0.2);
    // The slot still names screen 2, but with that screen gone the friend falls back to the first,
    // at its own x of 0.2.
    EXPECT_EQ(s.friendAt(0).figure.display, 1u);
    EXPECT_EQ(s.friendAt(0).figure.rope.anchor, (Point{200, 800}));
}

TEST(HangingFriends, SleepTearsDownAtOnceAndWakingRebuilds) {
    Scene s;
    s.sleep.emit();
    // No time is advanced before either check: both the teardown and the rebuild happen within the
    // signal itself.
    EXPECT_TRUE(s.scene->friends().empty());
    s.wake.emit();
    EXPECT_EQ(s.scene->friends().size(), 3u);
}

TEST(HangingFriends, TheAnimationStopsAtRestWithoutWindAndRunsOnWithIt) {
    Scene s;
    s.friendAt(0).figure.rope.velocity = {200, 0};
    s.run(0.1);
    EXPECT_TRUE(s.scene->animating());
    // A minute is ample for the push of 200 to die away without wind.
    s.run(60);
    EXPECT_FALSE(s.scene->animating()) << "calm: everything came to rest";
    s.set([](HangPrefs& p) { p.wind = WindLevel::light; });
    s.run(30);
    EXPECT_TRUE(s.scene->animating());
    // Hidden by hand, as if the panels were off the screen; the wind still blows, so only their
    // being out of sight can stop the animation.
    for (auto* panel : s.panels) panel->visible = false;
    s.run(0.1);
    EXPECT_FALSE(s.scene->animating()) << "nothing can be seen";
}

// However many friends sway on it, a step draws each panel once, so their changes reach the
// screen in one repaint; at rest without wind nothing is scheduled at all.
TEST(HangingFriends, EveryStepDrawsEachPanelOnceAndARestingSceneSchedulesNothing) {
    Scene s;
    s.set([](HangPrefs& p) { p.wind = WindLevel::light; });
    ASSERT_EQ(s.scene->friends().size(), 3u);
    // Cleared after the wind was set, because that call runs 0.2 s by itself and would add
    // drawings to the count.
    for (auto* panel : s.panels) panel->draws = 0;
    s.run(1);
    for (auto* panel : s.panels) {
        EXPECT_GE(panel->draws, 29);
        EXPECT_LE(panel->draws, 31) << "one drawing a step at 30 a second";
    }
    s.set([](HangPrefs& p) { p.wind = WindLevel::calm; });
    s.run(60);
    ASSERT_FALSE(s.scene->animating());
    // An idle scene must leave nothing waiting in the queue, not even a slow timer that would look
    // for wind from time to time.
    EXPECT_EQ(s.queue.scheduledCount(), 0u) << "no frame, no timer";
    for (auto* panel : s.panels) panel->draws = 0;
    s.run(10);
    for (auto* panel : s.panels) EXPECT_EQ(panel->draws, 0);
}

// The click outline is turned to the painted body's pixels and its panel centred on the pixel
// the body hangs from, so it lies on them and the server is sent a new input shape or place
// only when the painted body turns or moves.
TEST(HangingFriends, TheClickOutlineTurnsAndMovesInStepWithThePaintedBody) {
    Scene s;
    s.set([](HangPrefs& p) { p.wind = WindLevel::strong; });
    // NAN differs from every number, so the first step counts as a turn and a move for each
    // friend. That is 3 of each count, well short of the 20 asked for below.
    std::vector<double> painted(s.scene->friends().size(), NAN), moves = painted;
    int turns = 0, moved = 0;
    for (int step = 0; step < 300; ++step) {
        s.run(1.0 / 30);
        const std::vector<HangDrawing>& drawn = s.panels[0]->drawn;
        ASSERT_EQ(drawn.size(), painted.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // The drawing holds the exact angle, so it is put through the same rounding as the
            // painting before it is compared.
            const double turn = onPixels(drawn[i], 1).angle;
            const desktop::AffineTransform& outline = s.friendAt(i).hot->shape()->transform;
            // For a rotation, a and b are the cosine and sine, so atan2 gives back the angle the
            // outline was turned by.
            EXPECT_NEAR(std::atan2(outline.b, outline.a), turn, 1e-9) << "friend " << i << " at step " << step;
            const desktop::Rect frame = s.friendAt(i).hot->frame();
            // Drawings are relative to their panel, while the hotspot's frame is on the desktop,
            // so the panel's origin is added.
            const Point hangs = s.panels[0]->frame().origin() + onPixels(drawn[i].top, 1);
            EXPECT_NEAR(frame.midX(), hangs.x, 1e-9) << "friend " << i << " at step " << step;
            EXPECT_NEAR(frame.midY(), hangs.y, 1e-9) << "friend " << i << " at step " << step;
            if (turn != painted[i]) ++turns;
            if (frame.midX() != moves[i]) ++moved;
            painted[i] = turn;
            moves[i] = frame.midX();
        }
    }
    EXPECT_GT(turns, 20) << "the wind swung them";
    EXPECT_GT(moved, 20);
}

TEST(HangingFriends, AClickChimesItsNoteAndPushesItToItsOwnSide) {
    Scene s;
    // 20 points below the rope's end, which is on the friend and not beside it.
    const Point body = s.friendAt(1).figure.rope.position - Point{0, 20};
    for (int i = 0; i < 2; ++i) {
        s.event(Type::leftDown, 1, body);
        s.event(Type::leftUp, 1, body);
    }
    ASSERT_EQ(s.chimes.size(), 2u) << "two quick clicks are two clicks";
    const HangingFriends::Friend& rung = s.friendAt(1);
    ASSERT_EQ(s.panels[0]->sparks.size(), 2u);
    // body.y + 20 is the rope's end again; half the charm's height leads to its middle, and 400 is
    // the bottom of the panel, in whose coordinates sparks are placed.
    EXPECT_EQ(s.panels[0]->sparks[0].y, body.y + 20 - rung.figure.charmSize.height / 2 - 400) << "from the charm's middle";
    EXPECT_EQ(s.chimes[0], (std::pair<int, double>{1, 0.5}));
    // The two clicks came without any time between them, yet the speed is that of a single push:
    // it is set by a click and does not add up.
    EXPECT_EQ(s.friendAt(1).figure.rope.velocity, (desktop::Vector{260, 120})) << "phase 1.5π swings right";
    EXPECT_TRUE(s.scene->animating());

    s.set([](HangPrefs& p) { p.sound = false; });
    s.event(Type::leftDown, 1, body);
    s.event(Type::leftUp, 1, body);
    EXPECT_EQ(s.chimes.size(), 2u) << "silent, but still pushed";

    s.reduced = true;
    s.options.emit();
    s.run(0.3);
    s.set([](HangPrefs& p) { p.sound = true; });
    // Stopped by hand, because the friend may still carry speed from the earlier clicks and a push
    // could not be told from it.
    s.friendAt(1).figure.rope.velocity = {};
    s.event(Type::leftDown, 1, body);
    s.event(Type::leftUp, 1, body);
    EXPECT_EQ(s.chimes.size(), 3u) << "calm motion still chimes";
    // The third spark came from the silent click before; this click added none.
    EXPECT_EQ(s.panels[0]->sparks.size(), 3u) << "but neither sparkles";
    EXPECT_EQ(s.friendAt(1).figure.rope.velocity, desktop::Vector{}) << "nor pushes";
}

TEST(HangingFriends, DroppingAFriendAfterARestHangsItThereAndStoresThePlace) {
    Scene s;
    HangingFriends::Friend& f = s.friendAt(0);
    // Grabbed exactly at the rope's end, so the body hangs right at the pointer and the drop at
    // (500, 700) is also the place of the rope's end.
    const Point grab = f.figure.rope.position;
    s.event(Type::leftDown, 0, grab);
    s.event(Type::leftDragged, 0, grab + Point{10, 0});
    s.event(Type::leftDragged, 0, {500, 700});
    EXPECT_TRUE(f.figure.rope.held);
    // The pointer stays still for 0.6 s before the button is let go, which makes this a drop at
    // rest.
    s.run(0.6);
    s.event(Type::leftUp, 0, {500, 700});
    const HangSlot& stored = s.store.prefs.get().slots[0];
    EXPECT_NEAR(stored.x, 0.5, 1e-9);
    // From the screen's top at 800 down to 700 is 100. A rope hangs 15 lower than its rest length,
    // as 90 does at 105, so 85 is stored and the friend stays where it was dropped.
    EXPECT_NEAR(stored.length, 85, 1e-9) << "the rope's top, less the drop, less its sag";
    EXPECT_EQ(stored.display, 1u);
    EXPECT_FALSE(f.figure.rope.held);
}

TEST(HangingFriends, ACelebrationSwingsThemUpOneAfterAnotherToAlternateSides) {
    Scene s;
    s.celebrate.emit(PoseCard::cheer);
    s.run(0.01);
    // 0.01 s is shorter than a step of 1/30 s, so the speed is still the full 380. The second
    // friend is checked only for its side, as steps may have slowed it by then.
    EXPECT_EQ(s.friendAt(0).figure.rope.velocity.x, 380);
    EXPECT_EQ(s.friendAt(1).figure.rope.velocity.x, 0) << "0.12 s later";
    s.run(0.12);
    EXPECT_LT(s.friendAt(1).figure.rope.velocity.x, 0);

    Scene calm;
    calm.reduced = true;
    calm.options.emit();
    calm.run(0.3);
    calm.celebrate.emit(PoseCard::cheer);
    // The friends would start 0.12 s apart, so half a second is past the turn of all three; none
    // may have moved with motion reduced.
    calm.run(0.5);
    for (const auto& f : calm.scene->friends()) EXPECT_EQ(f->figure.rope.velocity, desktop::Vector{});
}
