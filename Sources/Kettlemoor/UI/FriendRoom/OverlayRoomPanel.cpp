/*
 * Wraps an overlay window holding up to two stacked children: a host widget that draws the content
 * and, above it, a click view that takes the mouse. The window owns both, and the raw pointers
 * here only refer to them. Content can be replaced at any time, and each replacement has to
 * restore the stacking and the sizes.
 */
#include "Kettlemoor/UI/FriendRoom/OverlayRoomPanel.hpp"

#include <cmath>

#include "Kettlemoor/UI/FriendRoom/RoomClickView.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

OverlayRoomPanel::OverlayRoomPanel(const desktop::Rect& frame, std::function<viewkit::View()> body,
                                   std::function<void(const RoomMouse&)> onMouse, platform::MainQueue& queue)
    : queue_(queue), window_(std::make_unique<desktop::OverlayWindow>(desktop::OverlayWindow::Layer::aboveWindows)) {
    window_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setContent(std::move(body));
    // An empty callback means no click view, so the click view never holds a function that cannot
    // be called.
    if (onMouse) {
        click_ = new RoomClickView(window_.get());
        click_->onMouse = std::move(onMouse);
        click_->raise();
        window_->setInputEverywhere();
    }
    setFrame(frame);
}

OverlayRoomPanel::~OverlayRoomPanel() = default;

void OverlayRoomPanel::fitChildren() {
    const desktop::Rect frame = window_->frame();
    // Rounded up so that the children cover a fractional edge: a width of 100.4 gives 101.
    const int width = static_cast<int>(std::ceil(frame.width)), height = static_cast<int>(std::ceil(frame.height));
    if (host_) host_->setGeometry(0, 0, width, height);
    if (click_) click_->setGeometry(0, 0, width, height);
}

void OverlayRoomPanel::setFrame(const desktop::Rect& frame) {
    // Compared before the window takes the new frame, as afterwards the two would be equal. A mere
    // move skips the refitting.
    const bool resized = frame.width != window_->frame().width || frame.height != window_->frame().height;
    window_->setFrame(frame);
    if (resized) {
        fitChildren();
        // Set again after a resize so that the input area follows the new size.
        if (click_) window_->setInputEverywhere();
    }
}

void OverlayRoomPanel::orderFront() {
    window_->showWithoutActivating();
    window_->raiseInLayer();
}

void OverlayRoomPanel::orderBelow(const RoomPanel& other) {
    // Shown first, then stacked, so a hidden panel becomes visible through this call too.
    window_->showWithoutActivating();
    // Putting the other panel directly above this one leaves this one directly below it.
    if (const auto* above = dynamic_cast<const OverlayRoomPanel*>(&other)) {
        above->window_->stackAbove(window_->winId());
    }
}

void OverlayRoomPanel::setContent(std::function<viewkit::View()> body) {
    // Deleting the old host also removes it from the window's children; on the first call it is
    // null and nothing happens.
    delete host_;
    host_ = new viewkit::HostWidget(std::move(body), viewkit::Environment{}, &queue_, window_.get());
    host_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the click view, when there is one, takes the mouse
    // A new child starts on top of its siblings, so the click view has to be raised over it again.
    if (click_) click_->raise();
    fitChildren();
    // Qt does not show a child added to a window that is already visible.
    host_->show();
}

void OverlayRoomPanel::redisplay() {
    if (host_) host_->host().invalidate();
}

std::shared_ptr<RoomPanel> OverlayRoomPanels::make(const desktop::Rect& frame, std::function<viewkit::View()> body,
                                                   std::function<void(const RoomMouse&)> onMouse) {
    return std::make_shared<OverlayRoomPanel>(frame, std::move(body), std::move(onMouse), queue_);
}

}  // namespace kettlemoor
