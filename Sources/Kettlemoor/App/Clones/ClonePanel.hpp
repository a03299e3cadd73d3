#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <qwindowdefs.h>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Clones/Clone.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "Platform/MainQueue.hpp"

class QImage;

namespace kettlemoor {

// The one clear window the clones are drawn in, over the first screen's visible frame just
// above the desktop. It never takes the pointer: each clone's own click panel does. Frames are
// global points; poses and marks are the panel's points (origin bottom left, y up).
class ClonePanel {
public:
    virtual ~ClonePanel() = default;

    // Told when the panel is shown again after it was hidden or covered.
    std::function<void(bool visible)> onVisibility;

    virtual void setFrame(const desktop::Rect& frame) = 0;
    virtual desktop::Rect frame() const = 0;
    // Shows it without activating the program.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    // Its X11 window, which the click panels sit directly above; none without one.
    virtual std::optional<WId> windowId() const { return std::nullopt; }
    virtual double backingScale() const = 0;
    // Replaces what is drawn; the poses in drawing order.
    virtual void draw(std::vector<ClonePose> poses) = 0;
    // Floats a short text over a rectangle.
    virtual void pop(std::string_view text, MarkColor color, const desktop::Rect& over, bool still) = 0;
    // The tag badge centred on a point, or none to remove it.
    virtual void setTag(std::optional<desktop::Point> at) = 0;
    // The drawing inside a rectangle, at `scale` pixels per point (for the screenshot scene).
    virtual QImage render(const desktop::Rect& area, double scale) const = 0;

    // The real window; with hidden, it is never seen on screen while it still draws.
    static std::unique_ptr<ClonePanel> onDesktop(platform::MainQueue& queue, bool hidden);
};

}  // namespace kettlemoor
