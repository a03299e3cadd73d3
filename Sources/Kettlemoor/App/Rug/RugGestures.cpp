/*
 * Turns the mouse events of the click panel into gestures or a request for the menu. route() feeds
 * the left button to the click recognizer and keeps in dragging_ whether a drag is open;
 * interruptForMenu() relies on that to end the drag itself.
 */
#include "Kettlemoor/App/Rug/RugGestures.hpp"

namespace kettlemoor {

using Type = HotspotPanel::MouseEvent::Type;
using Kind = ClickRecognizer::Gesture::Kind;

RugGestures::Routed RugGestures::route(const HotspotPanel::MouseEvent& event, desktop::Point pointer) {
    Routed routed;
    switch (event.type) {
        case Type::leftDown:
            if (event.control) {
                routed.menu = true;
            } else {
                routed.gestures = clicks_.mouseDown(pointer, event.time);
            }
            break;
        case Type::leftDragged: routed.gestures = clicks_.mouseMoved(pointer, event.time); break;
        case Type::leftUp: routed.gestures = clicks_.mouseUp(pointer, event.time); break;
        case Type::rightDown: routed.menu = true; break;
        default: break;
    }
    track(routed.gestures);
    return routed;
}

std::optional<RugGestures::Gesture> RugGestures::interruptForMenu(desktop::Point pointer) {
    std::optional<Gesture> ended;
    if (dragging_) ended = Gesture{Kind::dragEnded, pointer, {}};
    // A fresh recognizer has forgotten the press, so a later release does not end the same drag
    // twice.
    clicks_ = ClickRecognizer{};
    dragging_ = false;
    return ended;
}

void RugGestures::track(const ClickRecognizer::Gestures& gestures) {
    for (const Gesture& g : gestures) {
        if (g.kind == Kind::dragBegan) dragging_ = true;
        if (g.kind == Kind::dragEnded) dragging_ = false;
    }
}

// Keeps the grabbed spot under the pointer: origin 40, taken at 100 and moved to 130, gives 70.
desktop::Point RugGestures::liftedOrigin(const Lift& lift, desktop::Point local) { return lift.origin + local - lift.at; }

// Stores the rug's middle, not its corner, as a share of the panel.
desktop::Point RugGestures::homeFraction(desktop::Point origin, desktop::Size extent, desktop::Size panel) {
    return {(origin.x + extent.width / 2) / panel.width, (origin.y + extent.height / 2) / panel.height};
}

}  // namespace kettlemoor
