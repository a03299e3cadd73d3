#pragma once

#include <memory>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/FolderFriends/FolderPanel.hpp"
#include "Kettlemoor/App/FolderFriends/SceneLayer.hpp"

namespace kettlemoor {

// A folder friend's strip on the X11 desktop: a click-through overlay over the window's top edge,
// above normal windows, that paints the friend's host layer. The friend's own click panel takes
// its clicks.
class FolderStripWindow final : public FolderPanel {
public:
    explicit FolderStripWindow(std::shared_ptr<SceneLayer> host);
    ~FolderStripWindow() override;

    desktop::Rect frame() const override;
    void setFrame(const desktop::Rect& frame) override;
    bool isVisible() const override;
    void orderFront() override;
    void orderOut() override;
    void redisplay() override;
    double backingScale() const override;
    int level() const override { return 3; }
    WId windowId() const override;

private:
    class Canvas;
    std::unique_ptr<desktop::OverlayWindow> window_;
    Canvas* canvas_;
};

}  // namespace kettlemoor
