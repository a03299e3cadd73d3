#pragma once

#include <cstddef>
#include <memory>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// Plays a list of frames at a fixed interval, drawn at a fixed size whatever size it is offered.
// A page makes one per player and keeps it while it is shown: the player owns its timer, and the
// page's host rebuilds on `changed`, which fires on every step.
class FramesPlayer {
public:
    explicit FramesPlayer(platform::MainQueue& queue);
    ~FramesPlayer();
    FramesPlayer(const FramesPlayer&) = delete;
    FramesPlayer& operator=(const FramesPlayer&) = delete;

    // Plays the frames and gives the frame showing now, exactly `size` points large. Call it on
    // every rebuild with the current values: the same frames at the same interval keep the
    // running animation's phase.
    viewkit::View view(const SpriteFrames& frames, PointSize size, double every, bool smooth);

    // New frames start from the first; a new interval restarts the timer. A single frame or an
    // interval of zero or less shows without a timer. The animation ends with the player.
    void play(const SpriteFrames& frames, double every, bool smooth);

    // The frame shown now, counted from the first of the current frames.
    std::size_t index() const { return index_; }
    bool running() const { return timer_.running(); }

    platform::Signal<> changed;

private:
    struct Contents;
    void advance();

    platform::Timer timer_;
    SpriteFrames frames_;
    double every_ = 0;
    bool smooth_ = false;
    std::size_t index_ = 0;
    std::shared_ptr<Contents> contents_;
};

}  // namespace kettlemoor
