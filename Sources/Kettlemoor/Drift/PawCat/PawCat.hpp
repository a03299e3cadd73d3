#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/Drift/DriftSettings.hpp"
#include "Kettlemoor/Drift/DriftTypes.hpp"
#include "Kettlemoor/Drift/PawCat/PawCatArt.hpp"
#include "Kettlemoor/Drift/PawCat/PawCatPlay.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class DogSpriteCache;

// One picture of the cat as its overlay shows it.
struct PawCatDrawing {
    SpriteImagePtr frame;  // null: a blank frame
    std::shared_ptr<const DogSpriteCache> cache;
    std::optional<tessel::CatProfile> coat;
    PawPose paw;
    bool facingLeft = false;
    desktop::Rect panel;     // global points
    bool clickable = false;  // the click panel lies over the cat

    friend bool operator==(const PawCatDrawing&, const PawCatDrawing&) = default;
};

// The cat's windows: the click-through overlay with the picture and the click panel over it.
class PawCatSurface {
public:
    virtual ~PawCatSurface() = default;
    // Shows the drawing (an equal drawing costs nothing); a press on the click panel calls onGrab.
    virtual void show(const PawCatDrawing& drawing) = 0;
    virtual void hide() = 0;
    std::function<void()> onGrab;
};

// The guard's cat: plays on the bottom edge of the screen while nothing is wrong, runs to the top
// of a distracting window, raises its paw for the catch window and slams it down unless it is
// clicked first. Main thread only.
class DriftCat {
public:
    enum class Mode : std::uint8_t { hidden, playing, running, raised, landed, caught, leaving };

    // What the cat reads of the guard and tells it.
    struct Guard {
        std::function<bool()> cat, catPlays, wanted;
        std::function<DriftCoat()> coat;
        std::function<DriftCatSize()> size;
        std::function<void()> caught;  // the paw is down and the guard shows its still card
        std::function<void()> slam;
    };
    // What it reads of the desktop.
    struct Desk {
        std::function<std::vector<desktop::Screen>()> screens;  // the main screen first
        // The frame of the look's application's front window fit to pounce on, if any.
        std::function<std::optional<desktop::Rect>(const DriftSample& look)> window;
        std::function<bool()> reduceMotion;
        std::function<double(double low, double high)> random;
        std::function<RenderStyle()> renderStyle;
    };

    DriftCat(Guard guard, Desk desk, PawCatSurface& surface, platform::MainQueue& queue);
    ~DriftCat();
    // The program's cat over DriftCenter::shared() and the desktop, following the guard's cat
    // signals; made on first use (the launch makes it once the guard exists).
    static DriftCat& shared();
    DriftCat(const DriftCat&) = delete;
    DriftCat& operator=(const DriftCat&) = delete;

    // The front window of `windows` (front to back) fit to pounce on: a normal, visible window of
    // at least 200 x 120 that is the look's own window or one of the processes' (`pids`).
    static std::optional<desktop::Rect> frontWindow(const std::vector<desktop::ListedWindow>& windows,
                                                    std::uint32_t lookWindow, const std::set<std::int32_t>& pids);

    void update();
    void pounce(const DriftSample& sample, double seconds);
    void leave();
    // A left press on the click panel.
    void grab();

    Mode mode() const { return mode_; }
    const PawPlay& play() const { return play_; }
    desktop::Point position() const { return pos_; }
    bool facingLeft() const { return facingLeft_; }
    bool animating() const { return timer_.has_value(); }
    // The overlay's size: the frame grown by the paw's room, 80 x 60 without a cat to draw.
    desktop::Size panelSize() const;

private:
    double now() const;
    desktop::Rect screen() const;
    void arm();
    void tick();
    void wander(double now, double dt);
    void go(desktop::Point to, Mode mode);
    void hide();
    void refreshCache();
    void draw();

    Guard guard_;
    Desk desk_;
    PawCatSurface& surface_;
    platform::MainQueue& queue_;

    Mode mode_ = Mode::hidden;
    std::shared_ptr<const DogSpriteCache> cache_;
    std::string cacheKey_;
    PawPlay play_;
    desktop::Point pos_, from_, to_;
    double legStart_ = 0, legSeconds_ = 1;
    bool facingLeft_ = false;
    int frameIndex_ = 0;
    double frameClock_ = 0;
    double lastTick_ = 0;
    double vx_ = 36;
    std::optional<double> restUntil_;
    double nextRest_;
    std::optional<double> holdUntil_;
    std::optional<desktop::Screen> onScreen_;
    std::optional<platform::Cancellable> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kettlemoor
