#pragma once

#include <optional>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"

namespace kettlemoor {

// The rug's reading of its click panel's raw mouse events: the click recognizer, whether a drag
// is in progress, and the whole-rug move that replaces pulling while motion is reduced.
class RugGestures {
public:
    using Gesture = ClickRecognizer::Gesture;

    struct Routed {
        bool menu = false;  // open the rug's menu; no gesture is started
        ClickRecognizer::Gestures gestures;
    };

    // A whole-rug move: the cloth's home origin and the pointer (in the cloth's coordinates)
    // when it began.
    struct Lift {
        desktop::Point origin;
        desktop::Point at;
    };

    // pointer: where the pointer is now, in global points (the event's own location may lag).
    Routed route(const HotspotPanel::MouseEvent& event, desktop::Point pointer);

    // Before the menu opens: forgets every press, pending click and drag. A drag in progress is
    // ended where the pointer is, without a throw.
    std::optional<Gesture> interruptForMenu(desktop::Point pointer);

    bool dragging() const { return dragging_; }

    std::optional<Lift> lift;

    // Where the rug's origin is during a whole-rug move with the pointer at local.
    static desktop::Point liftedOrigin(const Lift& lift, desktop::Point local);
    // The centre of a flat rug at origin with the given extent, as fractions of the panel size.
    static desktop::Point homeFraction(desktop::Point origin, desktop::Size extent, desktop::Size panel);

private:
    void track(const ClickRecognizer::Gestures& gestures);

    ClickRecognizer clicks_;
    bool dragging_ = false;
};

}  // namespace kettlemoor
