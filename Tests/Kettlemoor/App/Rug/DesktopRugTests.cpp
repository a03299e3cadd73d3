#include "Kettlemoor/App/Rug/DesktopRug.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
using Type = HotspotPanel::MouseEvent::Type;

namespace {

// Records what the controller shows instead of putting windows on a desktop.
struct FakeWindowState {
    desktop::Rect frame;
    bool visible = false;
    int frames = 0;           // pictures shown
    int hotPlacements = 0;
    bool hotVisible = false;
    desktop::Rect hotFrame;
    std::vector<std::string> menu;  // top-level titles of the last menu
    std::vector<QAction*> items;    // the last menu's entries, to choose from
    int menusShown = 0;
    // Points into the window made last, so it may be called only while that window lives. It stays
    // null until a rug that is switched on makes its first window.
    std::function<void(const HotspotPanel::MouseEvent&)>* onMouse = nullptr;

    // The actions of the last menu belong to this struct. They are deleted when the next menu
    // replaces them or when the state is destroyed, and the titles go with them so that both lists
    // describe the same menu.
    void clearItems() {
        for (QAction* a : items) delete a;
        items.clear();
        menu.clear();
    }
    ~FakeWindowState() { clearItems(); }
    // Menu actions post their work to the queue, so the list does not change during this loop and
    // the effect shows only after the queue has run.
    void choose(const std::string& title) {
        for (QAction* a : items)
            if (a->text().toStdString() == title) a->trigger();
    }
};

class FakeRugWindow final : public RugWindow {
public:
    // The state lives in the fixture and not in the window, so a test can still read it after the
    // rug and its window are gone.
    explicit FakeRugWindow(FakeWindowState& state) : state_(state) { state_.onMouse = &onMouse; }
    void setFrame(const desktop::Rect& global) override { state_.frame = global; }
    desktop::Rect frame() const override { return state_.frame; }
    bool isVisible() const override { return state_.visible; }
    void showInFront() override { state_.visible = true; }
    void hide() override { state_.visible = false; }
    void showPicture(const RugFrame&) override { ++state_.frames; }
    void placeHotspot(const desktop::Rect& frame, const HotspotShape&) override {
        ++state_.hotPlacements;
        state_.hotVisible = true;
        state_.hotFrame = frame;
    }
    void hideHotspot() override { state_.hotVisible = false; }
    void popMenu(const std::vector<QAction*>& items) override {
        ++state_.menusShown;
        state_.clearItems();
        state_.items = items;
        for (QAction* a : items) state_.menu.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    }

private:
    FakeWindowState& state_;
};

// Positions equal up to rounding of the frame's time step.
void expectSamePoints(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected, const std::string& what) {
    // The ASSERT leaves only this helper, not the calling test, but that keeps the loop from
    // indexing lists of different lengths.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    double worst = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) worst = std::max(worst, (actual[i] - expected[i]).length());
    EXPECT_LT(worst, 1e-6) << what;
}

// A small first screen keeps the rendered frames cheap.
constexpr double kW = 600;
constexpr double kH = 400;
// Where a normal rug (255 x 170) lies at the default home (0.24, 0.3).
constexpr double kHomeX = 0.24 * kW - 127.5;
// The home is the rug's centre as a fraction of the screen, so half the rug's size is taken off:
// 0.24 * 600 - 127.5 = 16.5 and 0.3 * 400 - 85 = 35.
constexpr double kHomeY = 0.3 * kH - 85;

tessel::RGBAImage solid(int w, int h) { return *tessel::RGBAImage::blank(w, h); }

// Holds the fake environment and the rug under test. The order of the members matters: the Qt
// application is built first, and settings come before the store that is built on them.
struct DesktopRugFixture : ::testing::Test {
    struct App {
        App() { qtTestApp(); }
    } app;
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> settings = std::make_shared<platform::MemorySettingsStore>();
    RugStore store{settings};
    FakeWindowState win;
    int windowsMade = 0;
    std::optional<desktop::Rect> screen = desktop::Rect{0, 0, kW, kH};
    desktop::Point pointer;
    bool reduceMotion = false;
    bool polite = false;
    std::vector<std::string> said;
    std::vector<std::function<void()>> jobs;  // background work, run when the test says
    int plainDrawn = 0, realDrawn = 0;
    std::optional<RugMask> maskToMake;
    // Written into the paint's readyID, so raising it makes a paint that has a look differ from
    // the one before.
    int lookVersion = 0;
    // What pickPhoto hands to its callback: a message when the picture is refused, empty
    // otherwise.
    std::optional<std::string> photoProblem;  // part of the fake paint: a character change the paint depends on

    platform::Signal<> screens, look, sleep, wake, resign, become, display;

    // The last member, hence destroyed first: the rug's environment holds pointers to the signals
    // and callbacks that read this fixture.
    std::unique_ptr<DesktopRug> rug;

    // Builds a rug on the fake environment but does not start it. The painter returns tiny solid
    // images and counts its calls, so tests check when something is drawn and not how it looks.
    DesktopRug& make() {
        RugTextures::Painter painter;
        // The paint carries a look only when it depends on the character, and then the version
        // goes into it. A pattern on a plain rectangle has none, so a new lookVersion leaves its
        // paint equal.
        painter.paint = [this](const RugPrefs& prefs) {
            RugPaint paint(prefs, SpriteLook(appSettings()), std::nullopt);
            if (paint.look) paint.look->readyID = std::to_string(lookVersion);
            return paint;
        };
        painter.art = [](const RugPaint& paint) -> RugTextures::Art {
            if (!paint.look) return std::nullopt;
            return RugArt::CharacterArt{};
        };
        painter.mask = [this](const RugArt::CharacterArt&, int) { return maskToMake; };
        painter.real = [this](RugFace, FocusTheme, const RugTextures::Art&, const std::optional<RugMask>&) {
            ++realDrawn;
            return RugFaces{solid(8, 8), solid(8, 8), solid(10, 10), solid(10, 10)};
        };
        painter.plain = [this](RugFace, FocusTheme, const RugTextures::Art&, const std::optional<RugMask>&) {
            ++plainDrawn;
            return RugFaces{solid(8, 8), solid(8, 8), std::nullopt, std::nullopt};
        };
        // Designated initialisers must follow the order in which Environment declares its fields.
        // Values such as screen and pointer are read through callbacks, so a test can change them
        // while the rug runs.
        rug = std::make_unique<DesktopRug>(DesktopRug::Environment{
            .queue = queue,
            .store = store,
            .makeWindow =
                [this] {
                    ++windowsMade;
                    return std::make_unique<FakeRugWindow>(win);
                },
            .firstVisibleFrame = [this] { return screen; },
            .pointer = [this] { return pointer; },
            .reduceMotion = [this] { return reduceMotion; },
            .politeVoice = [this] { return polite; },
            .say = [this](const std::string& text) { said.push_back(text); },
            .painter = painter,
            .background = [this](std::function<void()> job) { jobs.push_back(std::move(job)); },
            .menuChoices =
                [](const RugPrefs&) {
                    return RugMenu::Choices{{RugFace::character}, {{std::nullopt, "지금 캐릭터"}}, {FocusTheme::mint}};
                },
            .pickPhoto =
                [this](std::function<void(std::optional<std::string>)> done) { done(photoProblem); },
            .screensChanged = &screens,
            .lookChanged = {&look},
            .screensDidSleep = &sleep,
            .screensDidWake = &wake,
            .sessionDidResignActive = &resign,
            .sessionDidBecomeActive = &become,
            .displayOptionsChanged = &display,
        });
        return *rug;
    }

    static AppSettings& appSettings() {
        static CustomCharacterStore customs;
        static AppSettings settings(std::make_shared<platform::MemorySettingsStore>(), customs, std::nullopt);
        return settings;
    }

    // Changes a copy of the current settings and stores it whole, so fields the caller leaves
    // alone keep their values. A running rug takes the change up only after its debounce, so tests
    // advance the queue afterwards.
    void setPrefs(const std::function<void(RugPrefs&)>& change) {
        RugPrefs p = store.prefs.get();
        change(p);
        store.prefs.set(p);
    }
    // Stores the setting before the rug exists, so start() finds it on and lays the cloth down at
    // once, with no debounce to wait for.
    DesktopRug& startedOn() {
        setPrefs([](RugPrefs& p) { p.on = true; });
        make().start();
        return *rug;
    }
    // Lets the cloth come to rest and the timer stop.
    void settle() {
        // Steps frame by frame until the timer stops. The limit of 600 frames, 10 s, ends the loop
        // for a cloth that never rests; a test that depends on rest can check timerRunning()
        // afterwards.
        for (int i = 0; i < 600 && rug->timerRunning(); ++i) queue.advance(1.0s / 60);
    }
    // The menu services are global, so each test installs its own queue, and TearDown removes the
    // pointer before the queue is destroyed with the fixture.
    void SetUp() override { FriendMenu::services().queue = &queue; }
    void TearDown() override { FriendMenu::services().queue = nullptr; }
    // Moves the pointer before sending the event, because the gestures take their position from
    // the pointer. The rug must have made its window by then. The time t belongs to the event
    // alone and does not move the queue's clock.
    void mouse(Type type, desktop::Point at, double t) {
        pointer = at;
        (*win.onMouse)({type, at, t});
    }
    double uptime() const { return queue.clock().uptime(); }
};

}  // namespace

TEST_F(DesktopRugFixture, StaysHiddenAndBuildsNothingWhileOff) {
    make().start();
    EXPECT_EQ(windowsMade, 0);
    EXPECT_EQ(rug->cloth(), nullptr);
    EXPECT_FALSE(rug->timerRunning());
    EXPECT_FALSE(rug->footprint());
    rug->smooth();
    EXPECT_TRUE(said.empty()) << "no cloth yet: no line either";
}

TEST_F(DesktopRugFixture, LiesAtHomeSettlesAndThenCostsNoTimerTicks) {
    DesktopRug& r = startedOn();
    ASSERT_NE(r.cloth(), nullptr);
    EXPECT_TRUE(win.visible);
    EXPECT_EQ(win.frame, (desktop::Rect{0, 0, kW, kH}));
        EXPECT_NEAR(r.cloth()->points().front().x, kHomeX, 1e-9);
    EXPECT_NEAR(r.cloth()->points().front().y, kHomeY, 1e-9);
    EXPECT_TRUE(r.timerRunning());
    settle();
    ASSERT_FALSE(r.timerRunning()) << "a resting rug stops its timer";
    EXPECT_GE(r.cloth()->quiet(), DesktopRug::restingQuiet);
    EXPECT_EQ(queue.scheduledCount(), 0u) << "nothing at all is scheduled while the rug lies still";
    const int frames = win.frames;
    queue.advance(10s);
    EXPECT_EQ(win.frames, frames);
    EXPECT_TRUE(win.hotVisible) << "the click panel sits over the resting rug";
}

TEST_F(DesktopRugFixture, OneFrameNeverSimulatesMoreThanATenthOfASecond) {
    DesktopRug& r = startedOn();
    settle();
    // Pull an edge point and stall the main thread for seconds before the next frame.
    const Vec3 corner = r.cloth()->points().front();
    mouse(Type::leftDown, {corner.x, corner.y}, uptime());
    mouse(Type::leftDragged, {corner.x - 40, corner.y - 40}, uptime() + 0.01);
    ASSERT_TRUE(r.cloth()->held());
    mouse(Type::leftUp, {corner.x - 40, corner.y - 40}, uptime() + 0.02);
    // Copied after the release, so both sheets start from the same state with nothing held. The
    // copy is then stepped by hand as the reference.
    ClothSheet expected = *r.cloth();
    // Only the clock moves here, so the next frame finds 0.5 s gone. Uncapped that would be 60
    // substeps of 1/120 s; capped at 0.1 s it is 12.
    queue.clock().advance(0.5);  // the stall, with no timer call in between
    for (int i = 0; i < 12; ++i) expected.substep(1.0 / 120);
    queue.runPending();  // the late frame (and the calls that piled up behind it, which find no time passed)
    expectSamePoints(r.cloth()->points(), expected.points(), "the stall counts as 0.1 s: 12 substeps of 1/120 s");
}

TEST_F(DesktopRugFixture, RefreshKeepsRebuildsOrRestiffensTheClothAsTheSettingsSay) {
    DesktopRug& r = startedOn();
    mouse(Type::leftDown, {kHomeX + 255, kHomeY + 170}, uptime());
    mouse(Type::leftDragged, {kHomeX + 150, kHomeY + 60}, uptime() + 0.02);
    mouse(Type::leftUp, {kHomeX + 150, kHomeY + 60}, uptime() + 0.04);
    settle();
    const std::vector<Vec3> folded = r.cloth()->points();

    // Off and on again on the same screen: the folds come back as they were.
    setPrefs([](RugPrefs& p) { p.on = false; });
    queue.advance(0.2s);
    EXPECT_FALSE(win.visible);
    EXPECT_FALSE(win.hotVisible);
    EXPECT_FALSE(r.footprint()) << "a hidden rug has no footprint";
    setPrefs([](RugPrefs& p) { p.on = true; });
    // Exactly the debounce of 150 ms: the refresh has run but no frame has moved the cloth yet, so
    // the points can be compared without a tolerance.
    queue.advance(0.15s);  // the refresh, before any frame
    EXPECT_TRUE(win.visible);
    EXPECT_EQ(r.cloth()->points(), folded);
    settle();

    // Softness alone: same cloth, new stiffness.
    const std::vector<Vec3> before = r.cloth()->points();
    setPrefs([](RugPrefs& p) { p.softness = RugSoftness::floppy; });
    queue.advance(0.15s);
    EXPECT_EQ(r.cloth()->points(), before);
    EXPECT_EQ(r.cloth()->bend(), 0.08);

    // A screen change that leaves the visible frame alone rebuilds nothing.
    settle();
    const std::vector<Vec3> lying = r.cloth()->points();
    screens.emit();
    queue.advance(0.15s);
    EXPECT_EQ(r.cloth()->points(), lying);

    // A new size: flat again at home.
    setPrefs([](RugPrefs& p) { p.size = RugSize::large; });
    queue.advance(0.2s);
    // The spacing tells the size: 17 is normal, 12 small and 25 large. With 15 cells in a row, as
    // in 255 / 17, a large rug is 375 wide, so a centre left of 187.5 would push its first column
    // below 0.
    EXPECT_EQ(r.cloth()->spacing(), 25);
    EXPECT_EQ(r.cloth()->points().front().x, 0) << "a large rug is kept inside the view";
    EXPECT_EQ(r.cloth()->points().back().z, 0);
    EXPECT_EQ(windowsMade, 1) << "the window is made once and kept";
}

TEST_F(DesktopRugFixture, StoreAndScreenChangesWaitForTheirDebounce) {
    DesktopRug& r = startedOn();
    settle();
    setPrefs([](RugPrefs& p) { p.size = RugSize::small; });
    queue.advance(0.14s);
    EXPECT_EQ(r.cloth()->spacing(), 17) << "still within 150 ms";
    screen = desktop::Rect{0, 0, 800, 600};
    screens.emit();  // a second poke restarts the wait
    queue.advance(0.14s);
    // By now 0.28 s have passed since the settings changed but only 0.14 s since the signal, so
    // neither change is applied. At 0.16 s one refresh takes up both.
    EXPECT_EQ(r.cloth()->spacing(), 17);
    queue.advance(0.02s);
    EXPECT_EQ(r.cloth()->spacing(), 12);
    EXPECT_EQ(win.frame, (desktop::Rect{0, 0, 800, 600}));

    screen.reset();  // the last screen went away
    screens.emit();
    queue.advance(0.2s);
    EXPECT_FALSE(win.visible);
    EXPECT_FALSE(r.timerRunning());
}

TEST_F(DesktopRugFixture, SleepAndUserSwitchHideAtOnceAndWakeRestartsTheClock) {
    struct Case {
        const char* name;
        platform::Signal<>* away;
        platform::Signal<>* back;
    };
    const Case cases[] = {{"screens sleep", &sleep, &wake}, {"user switched away", &resign, &become}};
    for (const Case& c : cases) {
        // The old rug has to go before startedOn() changes the settings, or it would still be
        // listening to them. The assignment in make() would destroy it only after the new one is
        // built.
        rug.reset();
        DesktopRug& r = startedOn();
        ASSERT_TRUE(r.timerRunning()) << c.name;
        c.away->emit();
        EXPECT_TRUE(r.asleep()) << c.name;
        EXPECT_FALSE(win.visible) << c.name << ": hidden without waiting";
        EXPECT_FALSE(r.timerRunning()) << c.name;
        EXPECT_FALSE(r.footprint()) << c.name;
        queue.clock().advance(3600);
        c.back->emit();
        EXPECT_TRUE(win.visible) << c.name;
        EXPECT_TRUE(r.timerRunning()) << c.name;
        const ClothSheet before = *r.cloth();
        ClothSheet expected = before;
        // One frame of 1/60 s is two substeps of 1/120 s. Counting the hour since the last frame
        // before the sleep would hit the cap and give 12 instead.
        queue.advance(1.0s / 60);
        expected.substep(1.0 / 120);
        expected.substep(1.0 / 120);
        expectSamePoints(r.cloth()->points(), expected.points(), std::string(c.name) + ": the first frame after the wake is short");
        setPrefs([](RugPrefs& p) { p.on = false; });
        queue.advance(0.2s);
    }
}

TEST_F(DesktopRugFixture, SmoothAnimatesToHomeOverPointNineSecondsAndSaysItsLine) {
    struct Case {
        bool polite;
        const char* line;
    };
    const Case cases[] = {{true, "주름을 쫙 펴고 있어요"}, {false, "주름 쫙 펴는 중이야"}};
    for (const Case& c : cases) {
        rug.reset();
        said.clear();
        polite = c.polite;
        DesktopRug& r = startedOn();
        settle();
        r.smooth();
        r.smooth();
        EXPECT_EQ(said, (std::vector<std::string>{c.line, c.line})) << "repeats are allowed";
        EXPECT_TRUE(r.smoothing());
        // 0.85 s is just short of the 0.9 s and the 0.95 s reached below just past it, so the two
        // checks enclose the end of the animation.
        queue.advance(0.85s);
        EXPECT_TRUE(r.smoothing());
        queue.advance(0.1s);
        EXPECT_FALSE(r.smoothing());
        EXPECT_NEAR(r.cloth()->points().front().x, kHomeX, 1e-9);
        settle();
        EXPECT_FALSE(r.timerRunning());
        setPrefs([](RugPrefs& p) { p.on = false; });
        queue.advance(0.2s);
    }
}

TEST_F(DesktopRugFixture, SmoothWhileOffRecordsTheAnimationWithoutATimer) {
    DesktopRug& r = startedOn();
    settle();
    setPrefs([](RugPrefs& p) { p.on = false; });
    queue.advance(0.2s);
    // Unlike a rug that was never on, this one has a cloth, so the line is said and the animation
    // begins although no frame runs.
    r.smooth();
    EXPECT_EQ(said.size(), 1u);
    EXPECT_FALSE(r.timerRunning());
    queue.advance(5s);
    setPrefs([](RugPrefs& p) { p.on = true; });
    queue.advance(0.2s);
    queue.advance(1.0s / 60);
    EXPECT_FALSE(r.smoothing()) << "the first frame finds the 0.9 s long past";
}

TEST_F(DesktopRugFixture, ReducedMotionMovesTheWholeRugFlatAndKeepsItsNewHome) {
    reduceMotion = true;
    DesktopRug& r = startedOn();
    ASSERT_TRUE(r.still());
    queue.advance(1.0s / 60);
    EXPECT_FALSE(r.timerRunning()) << "with reduced motion the timer stops in the first frame at rest";

    const Vec3 first = r.cloth()->points().front();
    mouse(Type::leftDown, {first.x + 100, first.y + 50}, uptime());
    mouse(Type::leftDragged, {first.x + 200, first.y + 150}, uptime() + 0.02);
    EXPECT_FALSE(r.cloth()->held()) << "nothing is pulled";
    EXPECT_NEAR(r.cloth()->points().front().x, first.x + 100, 1e-9);
    EXPECT_EQ(r.cloth()->points().back().z, 0);
    mouse(Type::leftUp, {first.x + 200, first.y + 150}, uptime() + 0.04);
    // The release stores the centre as a fraction: (16.5 + 100 + 127.5) / 600 is about 0.407 and
    // (35 + 100 + 85) / 400 = 0.55.
    const desktop::Point home = store.prefs.get().home;
    EXPECT_NEAR(home.x, (first.x + 100 + 127.5) / kW, 1e-9);
    EXPECT_NEAR(home.y, (first.y + 100 + 85) / kH, 1e-9);

    setPrefs([](RugPrefs& p) { p.size = RugSize::small; });
    queue.advance(0.2s);
    // A small rug is 180 wide, so 90 leads from its first column to its centre: 244 - 90 = 154.
    EXPECT_NEAR(r.cloth()->points().front().x + 90, home.x * kW, 1e-9) << "a rebuild lies at the saved home";
}

// A pulled rug keeps the place it came to rest at: its middle is stored once it lies still, so a
// later start lays it there, flat.
TEST_F(DesktopRugFixture, APulledRugThatComesToRestKeepsItsPlaceForTheNextStart) {
    DesktopRug& r = startedOn();
    settle();
    const desktop::Point before = store.prefs.get().home;
    // Points are stored row by row, 16 to a row, so this is row 5, column 8: near the middle of
    // the rug, about 136 and 85 from the first point.
    const Vec3 p = r.cloth()->points()[5 * 16 + 8];
    mouse(Type::leftDown, {p.x, p.y}, uptime());
    for (int step = 1; step <= 10; ++step) {
        mouse(Type::leftDragged, {p.x + 8 * step, p.y + 4 * step}, uptime() + 0.01);
        queue.advance(1.0s / 60);
    }
    mouse(Type::leftUp, {p.x + 80, p.y + 40}, uptime() + 0.01);
    EXPECT_EQ(store.prefs.get().home, before) << "nothing is stored while the cloth still moves";
    settle();
    ASSERT_FALSE(r.timerRunning());
    // The stored place is the middle of the bounding box and not the mean of the points, so points
    // crowded into a fold do not shift it.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Vec3& q : r.cloth()->points()) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const desktop::Point home = store.prefs.get().home;
    EXPECT_NEAR(home.x, (minX + maxX) / 2 / kW, 1e-9);
    EXPECT_NEAR(home.y, (minY + maxY) / 2 / kH, 1e-9);
    EXPECT_GT(home.x, before.x) << "the rug was pulled to the right";

    rug.reset();
    make().start();
    const Vec3 corner = rug->cloth()->points().front();
    EXPECT_NEAR(corner.x + 127.5, home.x * kW, 1e-6) << "the next start lays it flat where it came to rest";
    EXPECT_NEAR(corner.y + 85, home.y * kH, 1e-6);
}

TEST_F(DesktopRugFixture, TurningReducedMotionOnLaysTheRugFlatAtOnce) {
    DesktopRug& r = startedOn();
    const Vec3 corner = r.cloth()->points().front();
    mouse(Type::leftDown, {corner.x, corner.y}, uptime());
    mouse(Type::leftDragged, {corner.x + 80, corner.y + 60}, uptime() + 0.02);
    mouse(Type::leftUp, {corner.x + 80, corner.y + 60}, uptime() + 0.04);
    queue.advance(0.1s);
    reduceMotion = true;
    display.emit();
    EXPECT_TRUE(r.still());
    for (const Vec3& p : r.cloth()->points()) EXPECT_EQ(p.z, 0);
    // The pulled cloth had not come to rest, so no new home was stored and the rug goes back to
    // the default one.
    EXPECT_NEAR(r.cloth()->points().front().x, kHomeX, 1e-9);
}

TEST_F(DesktopRugFixture, ADoubleClickFlattensAndADragStopsTheFlattening) {
    DesktopRug& r = startedOn();
    settle();
    const Vec3 p = r.cloth()->points()[5 * 16 + 8];
    mouse(Type::leftDown, {p.x, p.y}, uptime());
    mouse(Type::leftUp, {p.x, p.y}, uptime() + 0.05);
    mouse(Type::leftDown, {p.x, p.y}, uptime() + 0.1);
    mouse(Type::leftUp, {p.x, p.y}, uptime() + 0.15);
    EXPECT_TRUE(r.smoothing());
    EXPECT_EQ(said.size(), 1u);
    // Well inside the 0.9 s, so the animation is still running when the drag begins. The move of
    // 30 points is past the 4 that a drag needs.
    queue.advance(0.2s);
    mouse(Type::leftDown, {p.x, p.y}, uptime());
    mouse(Type::leftDragged, {p.x + 30, p.y}, uptime() + 0.01);
    EXPECT_FALSE(r.smoothing()) << "a drag stops the animation where it is";
    EXPECT_TRUE(r.cloth()->held());
}

TEST_F(DesktopRugFixture, ARightClickWhileDraggingReleasesTheClothThenShowsTheMenu) {
    DesktopRug& r = startedOn();
    const Vec3 corner = r.cloth()->points().front();
    mouse(Type::leftDown, {corner.x, corner.y}, uptime());
    mouse(Type::leftDragged, {corner.x + 80, corner.y + 60}, uptime() + 0.02);
    ASSERT_TRUE(r.cloth()->held());
    mouse(Type::rightDown, {corner.x + 80, corner.y + 60}, uptime() + 0.03);
    EXPECT_FALSE(r.cloth()->held());
    EXPECT_EQ(win.menusShown, 1);
    const std::vector<std::string> expected{"빳빳하게 펼치기", "러그를 화면 가운데로", "러그 그림", "러그 캐릭터",
                                            "러그 색", "러그 모양", "러그 질감", "내 이미지로 러그…",
                                            "러그 크기", "부드러움", "-", "러그 치우기"};
    EXPECT_EQ(win.menu, expected);

    // A control-click opens the same menu and starts no gesture.
    mouse(Type::leftDown, {corner.x + 80, corner.y + 60}, uptime() + 1);
    (*win.onMouse)({Type::leftDown, {corner.x, corner.y}, uptime() + 2, true});
    EXPECT_EQ(win.menusShown, 2);
    EXPECT_FALSE(r.cloth()->held());
}

TEST_F(DesktopRugFixture, FootprintFollowsTheCharacterMaskOrTheWholeCloth) {
    DesktopRug& r = startedOn();
    settle();
    const auto whole = r.footprint();
    ASSERT_TRUE(whole);
    EXPECT_NEAR(whole->x, kHomeX, 1e-9);
    EXPECT_NEAR(whole->width, 255, 1e-9);
    EXPECT_NEAR(whole->height, 170, 1e-9);

    // Only the left half of the mask is inside: the footprint keeps the left half of the points.
    RugMask half{2, 1, {1.0f, 0.0f}, {1.0f, 0.0f}};
    maskToMake = half;
    // With the character shape a finish that was never stored counts as real, so plain is set
    // explicitly.
    setPrefs([](RugPrefs& p) { p.shape = RugShape::character; p.finish = RugFinish::plain; });
    queue.advance(0.2s);
    ASSERT_TRUE(r.textures().mask());
    const auto cut = r.footprint();
    ASSERT_TRUE(cut);
    EXPECT_NEAR(cut->x, kHomeX, 1e-9);
    // The left half of 255 is 127.5. The limit of 153 leaves room for whichever column falls at
    // the edge of the mask.
    EXPECT_LT(cut->width, 255 * 0.6);

    maskToMake = RugMask{1, 1, {0.0f}, {0.0f}};  // excludes every point
    // The colour makes a new paint, and with it the mask is made again; changing maskToMake alone
    // tells the rug nothing.
    setPrefs([](RugPrefs& p) { p.color = FocusTheme::sky; });
    queue.advance(0.2s);
    EXPECT_EQ(r.footprint(), whole) << "a mask that excludes every point counts the whole cloth";
}

TEST_F(DesktopRugFixture, TheClickPanelStaysPutWhileHeldAndFollowsEveryNinthFreeFrame) {
    DesktopRug& r = startedOn();
    settle();
    const Vec3 corner = r.cloth()->points().front();
    mouse(Type::leftDown, {corner.x, corner.y}, uptime());
    mouse(Type::leftDragged, {corner.x + 60, corner.y + 40}, uptime() + 0.01);
    const int whileHeld = win.hotPlacements;
    // Twenty frames would be enough for two placements at one in nine, so an unchanged count shows
    // that holding suspends them.
    for (int i = 0; i < 20; ++i) queue.advance(1.0s / 60);
    EXPECT_EQ(win.hotPlacements, whileHeld) << "never moved while a point is held";
    mouse(Type::leftUp, {corner.x + 60, corner.y + 40}, uptime() + 0.02);
    const int released = win.hotPlacements;
    EXPECT_EQ(released, whileHeld + 1) << "the release places it at once";
    for (int i = 0; i < 18; ++i) queue.advance(1.0s / 60);
    EXPECT_EQ(win.hotPlacements, released + 2) << "then on every ninth frame while the cloth moves";
}

TEST_F(DesktopRugFixture, ACharacterChangeOnlyRetexturesAfterItsDebounce) {
    DesktopRug& r = startedOn();
    settle();
    const std::vector<Vec3> lying = r.cloth()->points();
    const int drawn = plainDrawn;
    lookVersion = 1;
    look.emit();
    queue.advance(0.29s);
    EXPECT_EQ(plainDrawn, drawn);
    queue.advance(0.01s);
    EXPECT_EQ(plainDrawn, drawn + 1) << "the character face follows the new character";
    EXPECT_EQ(r.cloth()->points(), lying) << "nothing is rebuilt";

    // A patterned rectangle does not depend on the character: its paint stays the same.
    setPrefs([](RugPrefs& p) { p.face = RugFace::stripes; });
    queue.advance(0.2s);
    const int patterned = plainDrawn;
    lookVersion = 2;
    look.emit();
    queue.advance(0.3s);
    EXPECT_EQ(plainDrawn, patterned);
}

TEST_F(DesktopRugFixture, TheMenuCentresTheRugAndReportsAFailedPhoto) {
    DesktopRug& r = startedOn();
    settle();
    mouse(Type::rightDown, {kHomeX + 10, kHomeY + 10}, uptime());
    win.choose("러그를 화면 가운데로");
    // Choosing an entry only posts its action, so the queue has to run before the store changes.
    // No time passes here, which shows that the flattening does not wait for the debounce.
    queue.runPending();
    EXPECT_EQ(store.prefs.get().home, (desktop::Point{0.5, 0.5}));
    EXPECT_TRUE(r.smoothing()) << "the cloth flattens on its way to the centre at once";
    queue.advance(1s);
    EXPECT_NEAR(r.cloth()->points().front().x, 0.5 * kW - 127.5, 1e-9);

    photoProblem = "사진을 읽을 수 없어요";
    // Emptied so that the refusal is the only line that can be in the list. The fake pickPhoto
    // answers at once, with photoProblem.
    said.clear();
    mouse(Type::rightDown, {kHomeX + 10, kHomeY + 10}, uptime());
    win.choose("내 이미지로 러그…");
    queue.runPending();
    EXPECT_EQ(said, (std::vector<std::string>{"사진을 읽을 수 없어요"})) << "a refused picture is not silent";
}
