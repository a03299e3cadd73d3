#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/Clones/DesktopClones.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor::testing {

// A clone panel that remembers what it was asked to show.
class FakeClonePanel final : public ClonePanel {
public:
    void setFrame(const desktop::Rect& frame) override { frame_ = frame; }
    desktop::Rect frame() const override { return frame_; }
    void orderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }
    double backingScale() const override { return 2; }
    // Keeps just the latest poses; the counter tells a repeated drawing of equal poses from no
    // drawing at all.
    void draw(std::vector<ClonePose> drawn) override {
        poses = std::move(drawn);
        ++draws;
    }
    // Records the text alone and never clears the list, so a test sees all marks since the panel
    // was made.
    void pop(std::string_view text, MarkColor, const desktop::Rect&, bool) override { pops.emplace_back(text); }
    void setTag(std::optional<desktop::Point> at) override { tag = at; }
    QImage render(const desktop::Rect&, double) const override { return {}; }

    bool visible = false;
    std::vector<ClonePose> poses;
    int draws = 0;
    std::vector<std::string> pops;
    std::optional<desktop::Point> tag;

private:
    desktop::Rect frame_;
};

// A frame of one colour, fully opaque, at two pixels per point.
inline SpriteImagePtr flatFrame(double width, double height) {
    const int w = static_cast<int>(width * 2), h = static_cast<int>(height * 2);
    tessel::RGBAImage image{w, h, {}, false};
    for (int i = 0; i < w * h; ++i) image.bytes.insert(image.bytes.end(), {200, 120, 60, 255});
    return SpriteImage::bitmaps(width, height, {image});
}

// Pads the number to twelve digits to make a well-formed UUID, since the clone store turns down
// spots whose id is not one. The text takes 36 characters and its end mark, which fits the buffer
// of 40.
inline std::string spotId(int n) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
    return id;
}

// A clone scene over a manual queue, an in-memory store, a fake panel and one 1000 x 800 screen
// whose visible frame is 1000 x 700 from y = 50. Clones are 40 x 30 points.
struct CloneSceneFixture : ::testing::Test {
    // Comes first among the members so that the Qt application exists before the others are built.
    struct App {
        App() { qtTestApp(); }
    } app;
    platform::ManualQueue queue;
    // One store shared by the settings, the clone store and the scene. It must stay declared above
    // settings and store, whose initialisers read it.
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs{std::vector<CustomCharacter>{}};
    AppSettings settings{defaults, customs, std::nullopt};
    CloneStore store{defaults};
    platform::Signal<> lookChanged, sleep, wake, display, quitting;
    platform::Signal<PoseCard> celebrate;
    bool reduced = false;
    double pixelSize = 2;
    std::optional<DesktopClones::Screen> screen = DesktopClones::Screen{{0, 0, 1000, 800}, {0, 50, 1000, 700}};
    std::optional<std::string> ownCharacter;
    // Counts how often the scene asked for sprites, which lets a test tell reuse from a rebuild.
    int spriteSets = 0;
    std::vector<std::string> said;
    // Points at the panel made last. The scene owns it, so the pointer is good only as long as
    // that panel lives.
    FakeClonePanel* panel = nullptr;
    std::vector<DesktopClones::MenuEntry> menu;
    std::vector<std::pair<FriendCry::Kind, std::string>> cries;
    // Declared after the queue, the store and the signals it refers to, so it is destroyed before
    // them.
    std::unique_ptr<DesktopClones> scene;
    // By click panel in the order made: how often it read the screens, which it does each time
    // it is placed.
    std::vector<int> screenReads;

    static constexpr desktop::Size body{40, 30};

    void SetUp() override {
        // This flag is shared by all hotspot panels in the process. It is set before the scene can
        // make one and put back in TearDown, so later tests don't inherit it.
        HotspotPanel::qaInert = true;
        scene = std::make_unique<DesktopClones>(environment());
    }
    void TearDown() override { HotspotPanel::qaInert = false; }

    // Builds a new environment at each call, so a test can replace its scene and still keep the
    // same store and records. The callbacks hold a pointer to the fixture, so a scene made from it
    // must not outlive the fixture.
    DesktopClones::Environment environment() {
        CloneWorld program;
        // A constant roll makes every random choice repeatable.
        program.random = [] { return 0.5; };
        program.say = [this](const std::string& line) { said.push_back(line); };
        program.rugOn = [] { return false; };
        program.rugFootprint = [] { return std::optional<desktop::Rect>(); };
        program.pickToy = [](desktop::Point, double) { return std::optional<ToyPick>(); };
        program.toyFrame = [](const std::string&) { return std::optional<desktop::Rect>(); };
        program.toyPlayed = [](const std::string&, double) {};
        program.toySpot = [](ToyKind, const desktop::Rect& f, double, double) { return desktop::Point{f.midX(), f.maxY()}; };
        program.buddyFeet = [] { return std::optional<desktop::Point>(); };
        return DesktopClones::Environment{
            .queue = queue,
            .store = store,
            .settings = defaults,
            .signals =
                DesktopSceneLife::Signals{
                    .queue = queue,
                    .changed = {&store.willChange, &lookChanged},
                    .screensDidSleep = &sleep,
                    .screensDidWake = &wake,
                    .displayOptionsChanged = &display,
                    .reduceMotion = [this] { return reduced; },
                    .celebrate = &celebrate,
                },
            .willTerminate = &quitting,
            .firstScreen = [this] { return screen; },
            .look = [this] { return DesktopClones::Look{SpriteLook(settings), {}, {}, pixelSize}; },
            .ownCatalogueCharacter = [this] { return ownCharacter; },
            .sprites =
                [this](const std::optional<std::string>&, double) {
                    ++spriteSets;
                    BuddyCut cut;
                    cut.size = body;
                    cut.frames[BuddyGait::walk] = {flatFrame(body.width, body.height), flatFrame(body.width, body.height)};
                    cut.frames[BuddyGait::stand] = {flatFrame(body.width, body.height)};
                    // Eating is listed but has no frames, so the scene also meets a gait with
                    // nothing to show.
                    cut.frames[BuddyGait::eat] = {};
                    return cut;
                },
            .makePanel =
                [this] {
                    auto made = std::make_unique<FakeClonePanel>();
                    // Keeps a plain pointer before ownership goes to the scene, the test's one way
                    // to look at the panel.
                    panel = made.get();
                    return made;
                },
            .makeHot =
                [this] {
                    // The panel remembers its index rather than a reference to its counter,
                    // because the vector may move its elements when the next panel is added.
                    const std::size_t made = screenReads.size();
                    screenReads.push_back(0);
                    return std::make_unique<HotspotPanel>(HotspotPanel::Environment{
                        [] { return false; },
                        [this, made] {
                            ++screenReads[made];
                            return desktop::ScreenSpace({{{0, 0, 1000, 800}, {0, 50, 1000, 700}, 1}});
                        },
                        [] { return 0.0; }});
                },
            .pointer = [] { return desktop::Point{-500, -500}; },
            .leftButtonDown = [] { return false; },
            .cry = [this](FriendCry::Kind kind, const std::string& key,
                          const std::optional<std::string>&) { cries.emplace_back(kind, key); },
            .partyOpen = [] { return false; },
            .popMenu = [this](const std::vector<DesktopClones::MenuEntry>& items, desktop::Point) { menu = items; },
            .program = std::move(program),
        };
    }

    // Stores that many spots along the bottom, ids spotId(0...).
    void storeSpots(int count, bool on = true, bool moves = true) {
        ClonePrefs prefs = store.prefs.get();
        prefs.on = on;
        prefs.moves = moves;
        prefs.clones.clear();
        for (int i = 0; i < count; ++i) prefs.clones.push_back({spotId(i), std::nullopt, 0.1 * (i + 1), 0.1});
        store.prefs.set(prefs);
    }
    void settle() { queue.advance(std::chrono::milliseconds(160)); }
    // Looks the clone up anew at each call, so it still works after the scene was replaced. An
    // index past the end throws; before start there may be no clone to return.
    Clone& clone(std::size_t i) { return *scene->clones().at(i); }
};

}  // namespace kettlemoor::testing
