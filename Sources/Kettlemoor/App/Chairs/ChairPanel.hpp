#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "ViewKit/View.hpp"

class QAction;

namespace kettlemoor {

// The small window the desktop chair stands in: just above the desktop icons and below every
// normal window, on every workspace, never focused. The whole window takes the pointer.
class ChairPanel {
public:
    virtual ~ChairPanel() = default;

    // What the panel shows: the view for a time in seconds since it was shown, drawn anew every
    // `step` seconds while the panel is up; a step of 0 draws it once.
    struct Content {
        std::function<viewkit::View(double t)> view;
        double step = 0;
    };

    // Shows the content filling the frame (global points) in front of its layer without
    // activating the program; the label names the chair to screen readers.
    virtual void show(Content content, const desktop::Rect& frame, const std::string& label) = 0;
    // Moves the window, keeping its size.
    virtual void moveTo(desktop::Point origin) = 0;
    virtual desktop::Rect frame() const = 0;
    virtual void hide() = 0;
    // Pops the chair's menu (the shared entries follow the given ones) and returns once it closed.
    virtual void popMenu(const std::vector<QAction*>& items) = 0;

    // Left presses, drags and releases and right presses, in global points.
    std::function<void(const HotspotPanel::MouseEvent&)> onMouse;

    // The window on the X11 desktop.
    static std::unique_ptr<ChairPanel> onDesktop();
};

}  // namespace kettlemoor
