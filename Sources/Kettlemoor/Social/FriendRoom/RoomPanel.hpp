#pragma once

#include <functional>
#include <memory>

#include "Desktop/Geometry.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A mouse event on a seat's panel; the location is in global points.
struct RoomMouse {
    enum class Kind { down, dragged, up, rightDown };
    Kind kind = Kind::down;
    desktop::Point location;
    int clickCount = 1;
};

// A borderless floating panel of the friend room: above normal windows on every workspace, never
// activating the program, not opaque, without a shadow. Frames are in global points (y up).
class RoomPanel {
public:
    virtual ~RoomPanel() = default;

    virtual desktop::Rect frame() const = 0;
    virtual void setFrame(const desktop::Rect& frame) = 0;
    void setOrigin(desktop::Point origin) {
        const desktop::Rect now = frame();
        setFrame({origin.x, origin.y, now.width, now.height});
    }

    virtual bool isVisible() const = 0;
    // Shows the panel on top of the others, whichever program is active.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Shows the panel directly below another one.
    virtual void orderBelow(const RoomPanel& other) = 0;

    // Replaces what the panel draws; the body is asked again on every redisplay.
    virtual void setContent(std::function<viewkit::View()> body) = 0;
    virtual void redisplay() = 0;
};

// Makes the room's panels. Without onMouse the pointer passes through the panel to what lies
// below; with it, a click view over the whole panel takes every mouse event inside it, even while
// the program is not active, and hands it to onMouse.
class RoomPanels {
public:
    virtual ~RoomPanels() = default;
    virtual std::shared_ptr<RoomPanel> make(const desktop::Rect& frame, std::function<viewkit::View()> body,
                                            std::function<void(const RoomMouse&)> onMouse = {}) = 0;
};

}  // namespace kettlemoor
