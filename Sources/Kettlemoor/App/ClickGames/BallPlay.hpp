#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"
#include "Kettlemoor/Services/Kit/Fling.hpp"

namespace kettlemoor {

// The rules of the ball game without windows: a runner of the character's size and a ball. The
// user holds and throws the ball; it flies under the throw physics, and once it rests the runner
// fetches it, carries it in its mouth to the pointer and drops it there. A ball coming to rest on
// the rug scores. Global points, y up; times are uptime seconds.
struct BallPlay {
    enum class State { rest, held, flying, fetching, carrying };

    // What one tick asks the windows to do.
    struct Step {
        bool goal = false;        // the ball came to rest on the rug: count it
        bool picked = false;      // the runner took the ball in its mouth: the ball goes in front
        bool dropped = false;     // the runner dropped the ball at the pointer
        bool sleep = false;       // nothing moves any more: the tick may stop
    };

    explicit BallPlay(desktop::Size runner);

    desktop::Size runner;  // the look's size, w x h
    double diameter;       // of the ball: 0.45 h rounded, at least 18
    State state = State::rest;
    Fling fling;  // while flying
    desktop::Point feet;
    desktop::Point at;  // the ball's centre
    bool facingLeft = false;
    ClickRecognizer clicks;
    desktop::Vector grab;
    std::optional<desktop::Rect> rug;  // the footprint read at the last throw
    int goals = 0;
    bool scored = false;
    double cheerUntil = 0;
    int frame = 0;
    double clock = 0;

    double radius() const { return diameter / 2; }

    // The runner where the buddy stood (its drawn rectangle), else beside the pointer; the ball
    // on the ground just right of it.
    void place(const std::optional<desktop::Rect>& buddy, desktop::Point pointer);

    // The ball's mouse: a press takes it from whatever it was doing, a drag moves it while held,
    // and the release answers the throw velocity while it was held (none otherwise). A plain
    // click tosses it upwards at once; random is uniform in [0, 1).
    void press(desktop::Point pointer, double time);
    void drag(desktop::Point pointer, double time);
    std::optional<desktop::Vector> release(desktop::Point pointer, double time, const std::function<double()>& random);

    // Sets the ball flying in the visible frame of the screen it is on (the first screen without
    // one), able to land on the rug's top; false when there are no screens.
    bool throwBall(desktop::Vector velocity, const std::vector<desktop::Screen>& screens,
                   const std::optional<desktop::Rect>& rugFootprint);

    // One step of dt seconds (the caller keeps it within 0 to 0.05) at uptime now, the pointer
    // where it is.
    Step tick(double now, double dt, desktop::Point pointer);
    void countGoal(double now);

    bool cheering(double now) const { return cheerUntil > now; }
    // Whether the runner runs (it fetches or carries).
    bool running() const { return state == State::fetching || state == State::carrying; }
    BuddyGait gait(double now, bool hasRun) const;

    desktop::Rect runnerFrame() const;  // the runner's panel, with room for marks above
    desktop::Rect ballFrame() const;

private:
    void move(desktop::Point to, double speed, double dt);
    desktop::Point besidePointer(desktop::Point pointer) const;
};

}  // namespace kettlemoor
