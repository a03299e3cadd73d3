#pragma once

#include <memory>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"
#include "Platform/MainQueue.hpp"

namespace viewkit {
class HostWidget;
}

namespace kettlemoor {

class RoomClickView;

// A room panel as an overlay window above normal windows, drawing its view; with a click view
// over it when it takes the mouse, else letting every click through.
class OverlayRoomPanel final : public RoomPanel {
public:
    OverlayRoomPanel(const desktop::Rect& frame, std::function<viewkit::View()> body,
                     std::function<void(const RoomMouse&)> onMouse, platform::MainQueue& queue);
    ~OverlayRoomPanel() override;

    desktop::Rect frame() const override { return window_->frame(); }
    void setFrame(const desktop::Rect& frame) override;
    bool isVisible() const override { return window_->isVisible(); }
    void orderFront() override;
    void orderOut() override { window_->hide(); }
    void orderBelow(const RoomPanel& other) override;
    void setContent(std::function<viewkit::View()> body) override;
    void redisplay() override;

private:
    void fitChildren();

    platform::MainQueue& queue_;
    std::unique_ptr<desktop::OverlayWindow> window_;
    viewkit::HostWidget* host_ = nullptr;  // owned by the window
    RoomClickView* click_ = nullptr;       // owned by the window
};

class OverlayRoomPanels final : public RoomPanels {
public:
    explicit OverlayRoomPanels(platform::MainQueue& queue) : queue_(queue) {}
    std::shared_ptr<RoomPanel> make(const desktop::Rect& frame, std::function<viewkit::View()> body,
                                    std::function<void(const RoomMouse&)> onMouse = {}) override;

private:
    platform::MainQueue& queue_;
};

}  // namespace kettlemoor
