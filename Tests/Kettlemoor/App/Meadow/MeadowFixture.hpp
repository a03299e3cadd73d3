/*
 * Runs a real friends scene with everything around it faked, so that a test decides the time, the
 * random numbers, the screen and the program's windows. The fixture stores the prefs, hands the
 * scene a set of callbacks into itself and starts it. The scene then asks for a strip, and that
 * strip records marks, sprites and click panels for the test to read. Time stands still until a
 * test moves the manual queue's clock, and mouse events go straight to the scene stamped with that
 * clock.
 */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace meadowtest {

using namespace kettlemoor;

// A strip that records what the scene shows.
class FakeStrip final : public MeadowStrip {
public:
    struct Mark {
        std::string text;
        MarkColor color;
        desktop::Rect over;
    };
    struct Clicks {
        desktop::Rect frame;
        HotspotShape shape;
        bool shown = false;
    };

    void show(const desktop::Rect& frame, int level) override {
        frame_ = frame;
        level_ = level;
        shown_ = true;
    }
    void setLevel(int level) override { level_ = level; }
    int level() const override { return level_; }
    // Frame and level outlive this call, so a test can bring the strip back with show(frame(),
    // level()).
    void orderOut() override { shown_ = false; }
    bool visible() const override { return shown_; }
    bool uncovered() const override { return shown_ && !covered; }
    desktop::Rect frame() const override { return frame_; }
    double backingScale() const override { return 2; }
    void draw(const std::vector<MeadowSprite>& s, const std::optional<MeadowRopeCurve>& r) override {
        sprites = s;
        rope = r;
    }
    void mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool, double) override {
        marks.push_back({std::string(text), color, over});
    }
    void clearMarks() override { marks.clear(); }
    void placeClicks(std::size_t key, const desktop::Rect& frame, const HotspotShape& shape, int) override {
        clicks[key] = {frame, shape, true};
        ++placements[key];
    }
    // Drops only the flag: the frame and shape of the last placement stay readable. A key that was
    // not placed before gets an empty, hidden entry.
    void hideClicks(std::size_t key) override { clicks[key].shown = false; }
    void popMenu(std::size_t key, const std::vector<MeadowMenuItem>& items, desktop::Point) override {
        menuKey = key;
        menu = items;
    }
    // Non-null but pointing at nothing: it can be compared or passed on, but must not be
    // dereferenced.
    QWidget* clicksWindow(std::size_t) const override { return reinterpret_cast<QWidget*>(0x1); }
    QWidget* view() override { return nullptr; }

    bool covered = false;
    std::vector<MeadowSprite> sprites;
    std::optional<MeadowRopeCurve> rope;
    std::vector<Mark> marks;
    std::map<std::size_t, Clicks> clicks;
    std::map<std::size_t, int> placements;  // placeClicks calls by key
    std::optional<std::size_t> menuKey;
    std::vector<MeadowMenuItem> menu;

private:
    desktop::Rect frame_;
    int level_ = 0;
    bool shown_ = false;
};

// A meadow over memory stores, a manual queue and a fake strip. Every friend is a 40 x 30
// opaque box with frames for the gaits it is given.
struct Meadow {
    // The prefs go into the store before the scene exists, so that start() already finds them. The
    // gaits member is filled by then too, which the body callback needs as soon as friends are
    // built.
    explicit Meadow(MeadowPrefs prefs = on(4, false), std::vector<BuddyGait> gaits = allGaits())
        : defaults(std::make_shared<platform::MemorySettingsStore>()), store(defaults), gaits(std::move(gaits)) {
        store.prefs.set(std::move(prefs));
        scene = std::make_unique<MeadowFriends>(services());
        scene->start();
    }

    static MeadowPrefs on(std::int64_t count, bool jumpRope = false) {
        MeadowPrefs prefs;
        prefs.on = true;
        prefs.count = count;
        prefs.jumpRope = jumpRope;
        return prefs;
    }
    static std::vector<BuddyGait> allGaits() {
        return {BuddyGait::walk, BuddyGait::stand, BuddyGait::sleep, BuddyGait::eat,
                BuddyGait::special, BuddyGait::dizzy, BuddyGait::sulk};
    }

    // Each call makes a new image. All bytes are 255, alpha included, so a hit test finds no hole
    // anywhere in the box.
    static SpriteImagePtr box() {
        auto pixels = tessel::RGBAImage::blank(40, 30);
        std::fill(pixels->bytes.begin(), pixels->bytes.end(), std::uint8_t{255});
        return SpriteImage::bitmaps(40, 30, {*pixels});
    }

    // The callbacks capture this and read the members when they are called, so a test can change
    // still, screen, windows or roll in the middle of a run. For the same reason the fixture must
    // stay at one address while the scene lives.
    MeadowFriends::Services services() {
        return MeadowFriends::Services{
            .store = store,
            .defaults = defaults,
            .life = {.queue = queue,
                     .changed = {},
                     .screensDidSleep = &screensDidSleep,
                     .screensDidWake = &screensDidWake,
                     .sessionDidResignActive = nullptr,
                     .sessionDidBecomeActive = nullptr,
                     .displayOptionsChanged = nullptr,
                     .reduceMotion = [this] { return still; },
                     .celebrate = nullptr},
            .random =
                [this] {
                    // Queued rolls are used up first, in order; after that the answer is the fixed
                    // roll. A test can so script a few decisions and leave the rest at the
                    // default.
                    if (rolls.empty()) return roll;
                    const double r = rolls.front();
                    rolls.pop_front();
                    return r;
                },
            .screen = [this]() -> std::optional<desktop::Screen> { return screen; },
            .look = [] { return MeadowFriends::Look{}; },
            .body =
                [this](const HangSlot& slot, double) {
                    MeadowBody body;
                    for (BuddyGait g : gaits) body.frames[g] = {box()};
                    // One character gets a line of its own for the special gait, so a test can
                    // tell such a line from the built-in ones.
                    if (slot.character == std::string("talker")) body.says[BuddyGait::special] = {"my own line"};
                    ++bodies;
                    return body;
                },
            .persona = [](const std::optional<std::string>&) { return tessel::Persona{}; },
            .say = [this](const std::string& text, std::function<std::optional<desktop::Point>()>, bool) {
                said.push_back(text);
            },
            .cry = [this](FriendCry::Kind kind, const std::string&, const std::optional<std::string>&) {
                cries.push_back(kind);
            },
            .quickAskOpen = [] { return false; },
            .closeQuickAsk = [] {},
            .toggleQuickAsk = {},
            .makeStrip =
                [this] {
                    auto made = std::make_unique<FakeStrip>();
                    // The scene owns the strip. This pointer only looks at it and is replaced if
                    // the scene asks for another.
                    strip = made.get();
                    return made;
                },
            .ownWindows = [this] { return windows; },
        };
    }

    MeadowFriend& at(std::size_t i) { return *scene->friends().at(i); }
    // A point over friend i's feet in global points.
    desktop::Point over(std::size_t i) {
        const MeadowFriend& f = at(i);
        // Walk positions are relative to the strip, so its origin is added. The 10 points lift the
        // spot from the feet into the 30 point high box, and walk.y lets it follow a friend that
        // is in the air.
        return {strip->frame().minX() + f.walk.x, strip->frame().minY() + MeadowFriends::ground + f.walk.y + 10};
    }
    // Without a point the event lands on the friend where it is now, worked out anew for each
    // call.
    void event(HotspotPanel::MouseEvent::Type type, std::size_t i, std::optional<desktop::Point> p = {}) {
        scene->mouse({type, p.value_or(over(i)), queue.clock().uptime(), false}, scene->friends().at(i));
    }
    // Press and release share one point and one time, so this is no drag. The gap between two
    // clicks is whatever the test advances in between.
    void click(std::size_t i) {
        event(HotspotPanel::MouseEvent::Type::leftDown, i);
        event(HotspotPanel::MouseEvent::Type::leftUp, i);
    }
    // Moves the queue and its clock but does not call the scene's tick(), unlike tickFor.
    void advance(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    void tickFor(double seconds) {
        // One step is a thirtieth of a second, and a part step counts as a whole one: 0.05 s gives
        // two ticks. The clock moves first, then due work runs, then the scene ticks, so that the
        // tick sees the new time and what the work changed.
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            queue.clock().advance(1.0 / 30);
            queue.runPending();
            scene->tick();
        }
    }

    platform::ManualQueue queue;
    platform::Signal<> screensDidSleep;
    platform::Signal<> screensDidWake;
    std::shared_ptr<platform::MemorySettingsStore> defaults;
    MeadowStore store;
    std::vector<BuddyGait> gaits;
    // The second rectangle leaves out the lowest 60 points, which is why the strip's frame starts
    // at y 60.
    std::optional<desktop::Screen> screen = desktop::Screen{{0, 0, 1000, 900}, {0, 60, 1000, 840}, 1};
    std::vector<desktop::Rect> windows;  // the program's own
    bool still = false;
    double roll = 0.99;  // no own decisions, no misses
    std::deque<double> rolls;
    int bodies = 0;
    FakeStrip* strip = nullptr;
    std::vector<std::string> said;
    std::vector<FriendCry::Kind> cries;
    // Declared last and so destroyed first, while the queue, signals, store and lists its
    // callbacks reach are still there.
    std::unique_ptr<MeadowFriends> scene;
};

}  // namespace meadowtest
