/*
 * Runs a CursorBuddy on virtual time, with a fake surface in place of its windows, and lets a test
 * play the desktop around it. A test writes the public fields of BuddyRig; the closures made by
 * environment() read them when the buddy asks, and the signals tell it that something changed.
 * What the buddy does comes back through FakeSurface, which keeps the last state it was given, and
 * through recorders such as said and cutSizes. What matters at the start, such as nextCut, has to
 * be set before buddy->start().
 */
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/BuddyFrames/BuddySurface.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor::buddytest {

// Records what the buddy asks of its windows.
class FakeSurface final : public BuddySurface {
public:
    void make(std::function<void(const HotspotPanel::MouseEvent&)> handler) override {
        made_ = true;
        onMouse = std::move(handler);
    }
    bool made() const override { return made_; }
    bool visible() const override { return visible_; }
    void orderFront() override { visible_ = true; }
    void orderOut() override { visible_ = false; }
    desktop::Rect frame() const override { return drawing.window; }
    void draw(const BuddyDrawing& d) override {
        drawing = d;
        ++draws;
    }
    void setFrames(const SpriteFrames& f, bool) override {
        frames = f;
        index = 0;
        ++frameLists;
    }
    // Wraps the running frame number into the list: with 4 frames, 13 shows frame 1. An empty list
    // gives 0, as a remainder by zero would be undefined.
    void showFrame(int n) override { index = frames.empty() ? 0 : n % static_cast<int>(frames.size()); }
    int spriteIndex() const override { return index; }
    double backingScale() const override { return 2; }
    void mark(std::string_view text, MarkColor, const desktop::Rect&, bool, double) override {
        marks.emplace_back(text);
    }
    void clearMarks() override { marks.clear(); }
    void placeClicks(const desktop::Rect& f, const HotspotShape& shape) override {
        clicks = f;
        clickShape = shape;
    }
    void hideClicks() override { clicks.reset(); }
    void popMenu(desktop::Point, std::function<void()> r) override {
        ++menus;
        rest = std::move(r);
    }
    void showButterfly(const desktop::Rect& frame, const tessel::RGBAImage* picture) override {
        butterfly = true;
        butterflyFrame = frame;
        wing = picture;
    }
    void hideButterfly() override { butterfly = false; }
    void showProp(const tessel::RGBAImage*, const desktop::Rect& panel, const desktop::Rect& inside, double angle,
                  double alpha, bool smooth) override {
        prop = true;
        propPanel = panel;
        propInside = inside;
        propAngle = angle;
        propAlpha = alpha;
        propSmooth = smooth;
    }
    void hideProp() override { prop = false; }
    bool propVisible() const override { return prop; }
    QWidget* view() override { return nullptr; }

    std::function<void(const HotspotPanel::MouseEvent&)> onMouse;
    BuddyDrawing drawing;
    int draws = 0;
    SpriteFrames frames;
    int frameLists = 0;
    int index = 0;
    std::vector<std::string> marks;
    std::optional<desktop::Rect> clicks;
    HotspotShape clickShape;
    int menus = 0;
    std::function<void()> rest;
    bool butterfly = false;
    desktop::Rect butterflyFrame;
    // Borrowed, not owned: it points at the picture passed to the last showButterfly, and
    // hideButterfly does not clear it, so it is valid only as long as the caller keeps that
    // picture.
    const tessel::RGBAImage* wing = nullptr;
    bool prop = false;
    desktop::Rect propPanel, propInside;
    double propAngle = 0, propAlpha = 0;
    bool propSmooth = false;

private:
    bool made_ = false;
    bool visible_ = false;
};

// A main queue on virtual time that counts the repeating calls made on it, so a test sees when
// the buddy's timer is created anew.
class CountingQueue final : public platform::MainQueue {
public:
    void post(std::function<void()> work) override { inner.post(std::move(work)); }
    platform::Cancellable after(double seconds, std::function<void()> work) override {
        return inner.after(seconds, std::move(work));
    }
    platform::Cancellable every(double interval, double tolerance, std::function<void()> work) override {
        ++timers;
        lastTolerance = tolerance;
        return inner.every(interval, tolerance, std::move(work));
    }
    const platform::Clock& clock() const override { return inner.clock(); }
    bool isMainThread() const override { return inner.isMainThread(); }

    platform::ManualQueue inner;
    int timers = 0;
    double lastTolerance = 0;
};

// `count` distinct opaque frames of a box.
inline SpriteFrames opaqueFrames(int count, double width = 68, double height = 40) {
    SpriteFrames frames;
    for (int i = 0; i < count; ++i) {
        auto picture = tessel::RGBAImage::blank(static_cast<int>(width), static_cast<int>(height));
        // Byte 3 is the alpha of the first RGBA pixel and each pixel takes 4 bytes, so this makes
        // a 68 x 40 picture opaque in 2,720 steps and leaves its colours blank.
        for (std::size_t b = 3; b < picture->bytes.size(); b += 4) picture->bytes[b] = 255;
        frames.push_back(SpriteImage::bitmaps(width, height, {std::move(*picture)}));
    }
    return frames;
}

// A character with every gait, or with the ones named.
inline BuddyCut cutWith(std::vector<BuddyGait> gaits, desktop::Size size = {68, 40}) {
    BuddyCut cut;
    cut.size = size;
    // Gaits left out get no entry at all, which is how a test makes a character that lacks them.
    // Each gait has 4 frames, so the frame index on the surface runs from 0 to 3.
    for (auto gait : gaits) cut.frames[gait] = opaqueFrames(4, size.width, size.height);
    return cut;
}
inline BuddyCut fullCut(desktop::Size size = {68, 40}) {
    using G = BuddyGait;
    return cutWith({G::walk, G::run, G::sleep, G::eat, G::stand, G::special, G::dizzy, G::sulk, G::study}, size);
}

// A buddy over a fake desktop: one 1000 x 800 screen, a still pointer at (500, 400), the user
// active, no battery, no front window, random draws of 0.5.
struct BuddyRig {
    CountingQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    MotionStore motion{store};

    desktop::Point pointer{500, 400};
    bool leftHeld = false;
    desktop::ScreenSpace screens{{{{0, 0, 1000, 800}, {0, 0, 1000, 800}, 1}}};
    std::optional<desktop::Rect> front;
    std::optional<desktop::Rect> own;  // a window of the program, shown in front
    std::vector<desktop::Rect> behind;  // the program's other windows, under `own` or beside it
    std::optional<double> idle = 0.0;
    int idleReads = 0;
    std::optional<BatteryStats> battery;
    bool studying = false;
    bool menuOpen = false;
    bool reduce = false;
    bool longCheer = false;
    bool party = false;
    std::vector<std::string> cries;
    std::vector<std::string> said;
    std::vector<FriendCry::Kind> cried;
    double random = 0.5;
    bool working = false;
    bool quiet = false;
    std::optional<ToyPick> toy;
    std::optional<std::pair<desktop::Point, double>> toyAsked;  // where the last toy was asked for
    // The next cut handed out; none: the look did not change.
    std::optional<BuddyCut> nextCut = fullCut();
    std::vector<double> cutSizes;
    BuddyCut lastCut;  // the cut the buddy was given last

    platform::Signal<> settingsChanged, slept, woke, resigned, active, display, ownWindows;
    platform::Signal<PoseCard> celebrate;

    FakeSurface* surface = nullptr;
    // Declared last so that it is destroyed first, while the queue, settings and signals it was
    // given still exist. It takes over the surface, so the raw pointer above is good only as long
    // as the buddy lives.
    std::unique_ptr<CursorBuddy> buddy;

    BuddyRig() {
        // The buddy does not start while this setting is off; a test of the off case has to undo
        // it before start.
        motion.cursorBuddy.set(true);
        auto fake = std::make_unique<FakeSurface>();
        surface = fake.get();
        buddy = std::make_unique<CursorBuddy>(queue, motion, environment(), std::move(fake));
    }

    // The closures hold this, so a rig has to stay at the address it was built at.
    CursorBuddy::Environment environment() {
        CursorBuddy::Environment env;
        env.uptime = [this] { return queue.inner.clock().uptime(); };
        env.pointer = [this] { return pointer; };
        env.tickPointer = env.pointer;
        env.leftButtonHeld = [this] { return leftHeld; };
        // The spelled return type hands out the rig's own screens by reference; without it the
        // lambda would return a copy.
        env.screens = [this]() -> const desktop::ScreenSpace& { return screens; };
        env.frontWindow = [this] { return front; };
        // Searches from front to back and returns the first hit: with a dialog in own over a
        // dashboard in behind, a point inside both gives the dialog.
        env.ownWindowAt = [this](desktop::Point at) -> std::optional<desktop::Rect> {
            if (own && own->contains(at)) return own;
            for (const auto& window : behind)
                if (window.contains(at)) return window;
            return std::nullopt;
        };
        env.ownWindows = [this] {
            std::vector<desktop::Rect> all = behind;
            if (own) all.insert(all.begin(), *own);
            return all;
        };
        env.systemIdle = [this] {
            ++idleReads;
            return idle;
        };
        env.battery = [this] { return battery; };
        env.studying = [this] { return studying; };
        env.menuOpen = [this] { return menuOpen; };
        env.reduceMotion = [this] { return reduce; };
        env.longCheer = [this] { return longCheer; };
        env.partyOpen = [this] { return party; };
        env.cries = [this] { return cries; };
        env.dress = [](const std::string& line) { return "~" + line; };
        env.say = [this](const std::string& text) { said.push_back(text); };
        env.cry = [this](FriendCry::Kind kind) { cried.push_back(kind); };
        env.cut = [this](double pixelSize) {
            cutSizes.push_back(pixelSize);
            auto cut = std::move(nextCut);
            // A moved-from optional still counts as set, so without the reset the second request
            // would get a moved-from cut instead of none. lastCut keeps its value when there is
            // nothing new.
            nextCut.reset();
            if (cut) lastCut = *cut;
            return cut;
        };
        env.random = [this] { return random; };
        env.working = [this] { return working; };
        env.quiet = [this] { return quiet; };
        env.pickToy = [this](desktop::Point near, double reach) {
            toyAsked = {near, reach};
            return toy;
        };
        env.toyFrame = [](const std::string&) { return std::optional<desktop::Rect>{}; };
        env.toyPlayed = [](const std::string&, double) {};
        env.toySpot = [](ToyKind, const desktop::Rect& frame, double, double) {
            return desktop::Point{frame.midX(), frame.maxY()};
        };
        // Two sources: a change made through motion reaches the buddy by itself, while
        // settingsChanged is for a test to emit by hand.
        env.settingsChanged = {&settingsChanged, &motion.willChange};
        env.screensDidSleep = &slept;
        env.screensDidWake = &woke;
        env.sessionDidResignActive = &resigned;
        env.sessionDidBecomeActive = &active;
        env.displayOptionsChanged = &display;
        env.celebrate = &celebrate;
        env.ownWindowsChanged = &ownWindows;
        return env;
    }

    double now() const { return queue.inner.clock().uptime(); }
    // Lets virtual time pass; the buddy's timer ticks on its own.
    void run(double seconds) { queue.inner.advance(std::chrono::duration<double>(seconds)); }
    // One tick a time step after the last, outside the timer.
    void tickAfter(double seconds) {
        // Advances the clock alone and then ticks once by hand, so the buddy sees one step of
        // exactly this length; run goes through the queue and lets the timer fire.
        queue.inner.clock().advance(seconds);
        buddy->tick();
    }
    // The gait has to be in the last cut, as at() does not add a missing one. The result refers
    // into lastCut and changes with the next cut.
    const SpriteFrames& right(BuddyGait gait) const { return lastCut.frames.at(gait); }
    // Moves the pointer by a step on every tick for a while.
    void sweep(desktop::Vector step, double seconds, double tick = 1.0 / 30) {
        // The pointer moves before the time passes, so ticks within that time see the new place.
        // Speed is step over tick: 100 points every 1/30 s is 3,000 points per second, and a
        // duration of one tick gives a single step.
        for (double t = 0; t < seconds; t += tick) {
            pointer += step;
            run(tick);
        }
    }
    // The home spot beside the pointer for the current box.
    desktop::Point home() const {
        // Positions are lower left corners and y grows upwards, so the box's height comes off as
        // well to put its top 14 below the pointer. At scale 1 a 68 x 40 box beside (500, 400)
        // sits at (514, 346).
        const double h = buddy->size().height * buddy->scale();
        return {pointer.x + 14, pointer.y - 14 - h};
    }
    template <class Case>
    const Case* mode() const {
        // Null in another mode, so the result serves both as a check and as access to the case's
        // fields.
        return buddy->mode().as<Case>();
    }
};

}  // namespace kettlemoor::buddytest
