#pragma once

#include <optional>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// One left-button press on the weather orb, told apart as a click or a drag. The panel follows
// the pointer once it has moved a few points from where the press began; a press whose panel
// ends where it started is a click. Points are global points.
class WeatherPress {
public:
    enum class Outcome { none, click, moved };

    void down(desktop::Point pointer, desktop::Point panelOrigin);
    // Where the panel should be now, or none while the pointer has not gone far enough (or no
    // press is held).
    std::optional<desktop::Point> drag(desktop::Point pointer);
    // Ends the press: a click when the panel's origin is where it was at the press, else a move.
    Outcome up(desktop::Point panelOrigin);

    bool pressed() const { return start_.has_value(); }

private:
    struct Start {
        desktop::Point pointer;
        desktop::Point origin;
    };
    std::optional<Start> start_;
    bool dragging_ = false;
};

}  // namespace kettlemoor
