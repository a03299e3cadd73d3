#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// Turns the raw mouse events of a character's click panel into gestures. Times are seconds of
// one monotonic clock (the system uptime); points are global points.
class ClickRecognizer {
public:
    struct Gesture {
        enum class Kind { single, double_, dragBegan, dragged, dragEnded };
        Kind kind;
        desktop::Point at;
        desktop::Vector velocity;  // only for dragEnded
        friend bool operator==(const Gesture&, const Gesture&) = default;
    };
    using Gestures = std::vector<Gesture>;

    static constexpr double doubleClickWindow = 0.28;
    static constexpr double dragDistance = 4;
    static constexpr double velocityFreshness = 0.1;

    Gestures mouseDown(desktop::Point p, double t);
    // For plain moves and drags alike.
    Gestures mouseMoved(desktop::Point p, double t);
    Gestures mouseUp(desktop::Point p, double t);
    Gestures poll(double t);
    // When a pending single click becomes final, so the owner can poll then.
    std::optional<double> pollAt() const;

private:
    struct Stamp {
        desktop::Point p;
        double t;
    };
    std::optional<Stamp> down_;
    std::optional<Stamp> pending_;
    bool second_ = false;
    bool dragging_ = false;
    std::optional<Stamp> last_;
    desktop::Vector velocity_;
};

}  // namespace kettlemoor
