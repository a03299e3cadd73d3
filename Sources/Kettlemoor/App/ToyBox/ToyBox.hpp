#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Buddy/BuddyToy.hpp"
#include "Kettlemoor/App/ToyBox/ToyKind.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Timer.hpp"

namespace kettlemoor {

class ToyStore;

// The squash a played trampoline, cushion or cloud shows: the art's scale (x, y) at key times
// over the whole animation; a new squash replaces a running one.
struct ToySquash {
    struct Key {
        double time;  // 0...1 of the animation
        double x;
        double y;
    };
    static constexpr double seconds = 0.35;
    static constexpr std::array<Key, 4> keys{{{0, 1, 1}, {0.3, 1.08, 0.72}, {0.65, 0.97, 1.08}, {1, 1, 1}}};
};

// The desktop side of the toy box: the toys on the screen, which a desktop character asks for a
// toy within reach, where to stand (spot() of ToyKind.hpp) and that it played with it. A pushed
// ball rolls at its own height with friction, bounces off the sides of the first screen's visible
// area and spins; the other toys squash, except the slide.
//
// Nothing in the program puts a toy on the desktop, so in the program the box stays empty: no
// character finds a toy and the roll timer never starts. Main thread only.
class ToyBox {
public:
    // What the box moves and animates of one toy on the screen.
    class Piece {
    public:
        virtual ~Piece() = default;
        virtual desktop::Rect frame() const = 0;  // screen points
        virtual bool visible() const = 0;         // at least partly on screen
        virtual void moveTo(desktop::Point origin) = 0;
        virtual void turn(double radians) = 0;  // the art's rotation about its centre
        virtual void squash() = 0;              // plays ToySquash
    };

    struct Item {
        std::string id;  // the stored toy's id
        ToyKind kind = ToyKind::ball;
        std::unique_ptr<Piece> piece;
        double spin = 0;  // the ball's accumulated rotation, radians
    };

    // The toy the user holds down; the characters leave it alone.
    struct Press {
        std::string id;
        desktop::Vector grab;
        bool moved = false;
    };

    struct World {
        std::function<std::optional<desktop::Rect>()> visibleFrame;  // the first screen's; none: no screen
        std::function<bool()> still;                                 // reduced motion
        std::function<double()> random;                              // uniform in [0, 1)
    };

    static constexpr double kickSpeed = 320;  // points per second for a push of 1
    static constexpr double friction = 260;   // points per second lost every second
    static constexpr double bounce = 0.6;     // of the speed kept off a wall
    static constexpr double maxStep = 0.05;   // seconds one roll step counts at most

    ToyBox(ToyStore& store, platform::MainQueue& queue, World world);
    ToyBox(const ToyBox&) = delete;
    ToyBox& operator=(const ToyBox&) = delete;

    // Made on first use over ToyStore::shared() and the program's queue and screens.
    static ToyBox& shared();

    // A toy whose bottom middle lies within reach of the point, chosen at random among those on
    // screen that are neither rolling nor pressed; none while the toys are off or none is stored.
    std::optional<ToyPick> pick(desktop::Point near, double reach) const;
    // The toy's frame on screen; none when no such toy is out.
    std::optional<desktop::Rect> frame(const std::string& id) const;
    // A character played with the toy, pushing it to dir (-1 left, +1 right, 0 no push).
    void played(const std::string& id, double dir);

    bool rolling(const std::string& id) const { return rolling_.contains(id); }
    double speed(const std::string& id) const;  // points per second, 0 when at rest
    bool rollTimerRunning() const { return timer_.running(); }

    // The toys on the desktop and the one pressed.
    std::vector<Item> items;
    std::optional<Press> press;

private:
    bool enabled() const;
    Item* find(const std::string& id);
    void kick(Item& item, double vx);
    void tick();
    void save(const Item& item);

    ToyStore& store_;
    platform::MainQueue& queue_;
    World world_;
    std::map<std::string, double> rolling_;  // id -> horizontal speed, points per second
    platform::Timer timer_;
    double lastTick_ = 0;
};

}  // namespace kettlemoor
