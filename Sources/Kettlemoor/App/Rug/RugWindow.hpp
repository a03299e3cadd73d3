#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"
#include "Kettlemoor/App/RugCloth/RugRasterizer.hpp"

class QAction;

namespace kettlemoor {

// What the rug shows on the desktop: a click-through window over the first screen's visible
// area that lies just above the desktop icons and below every normal window, the rendered rug
// inside it, and the click panel over the rug's outline that alone catches the pointer.
class RugWindow {
public:
    virtual ~RugWindow() = default;

    // The window's frame in global points.
    virtual void setFrame(const desktop::Rect& global) = 0;
    virtual desktop::Rect frame() const = 0;
    virtual bool isVisible() const = 0;
    // Shows the window, without activating the program, on top of its layer.
    virtual void showInFront() = 0;
    virtual void hide() = 0;
    // The rendered rug; what lies outside the frame's area is clear.
    virtual void showPicture(const RugFrame& picture) = 0;

    // The click panel: frame in global points, the outline in the panel's own coordinates.
    virtual void placeHotspot(const desktop::Rect& frame, const HotspotShape& shape) = 0;
    virtual void hideHotspot() = 0;
    // Pops the rug's menu (the shared entries follow the given ones) and returns once it closed.
    virtual void popMenu(const std::vector<QAction*>& items) = 0;

    // The click panel's raw mouse events.
    std::function<void(const HotspotPanel::MouseEvent&)> onMouse;

    // The window on the X11 desktop.
    static std::unique_ptr<RugWindow> onDesktop();
};

}  // namespace kettlemoor
