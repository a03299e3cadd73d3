#pragma once

#include <QWidget>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// The clear strip window over a window's top edge that folder friends are drawn in. It never
// becomes the key or main window and lets the pointer through.
class FolderPanel {
public:
    virtual ~FolderPanel() = default;

    virtual desktop::Rect frame() const = 0;  // global points
    virtual void setFrame(const desktop::Rect& frame) = 0;
    virtual bool isVisible() const = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Draws the friend's host layer again.
    virtual void redisplay() = 0;
    virtual double backingScale() const = 0;
    virtual int level() const = 0;
    virtual WId windowId() const = 0;
};

}  // namespace kettlemoor
