// UI/Throw holds the throwing game's views: the items, the stun over the user's character, the
// settings block and the screenshots.
#include "Kettlemoor/UI/Throw/StunOverlay.hpp"

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/UI/FriendRoom/OverlayRoomPanel.hpp"

namespace kettlemoor {

StunOverlay::StunOverlay(RoomPanels& panels, platform::MainQueue& queue, Head head)
    : panels_(panels), queue_(queue), head_(std::move(head)) {}

StunOverlay& StunOverlay::shared() {
    // Never destroyed: its panels cannot be taken down once the application has gone.
    static OverlayRoomPanels panels(platform::MainQueue::shared());
    static auto* const overlay =
        new StunOverlay(panels, platform::MainQueue::shared(), [] { return CursorBuddy::shared().head(); });
    return *overlay;
}

double StunOverlay::seconds(const StunKind& kind) {
    switch (kind.kind) {
        case StunKind::Kind::out: return kind.seconds;
        case StunKind::Kind::bonk: return StunView::bonkSeconds;
        case StunKind::Kind::hearts: return heartsSeconds;
    }
    // Reached only for a value outside the enum; a length of 0 makes follow() end the stun at
    // once.
    return 0;
}

// The kind and the start time are set first because follow() reads both. Calling this during a
// stun restarts it with the new kind. Without a head no timer starts.
void StunOverlay::show(StunKind kind) {
    kind_ = kind;
    start_ = queue_.clock().uptime();
    if (!follow()) return;
    panel_->orderFront();
    frames_ = queue_.every(frameSeconds, 0, [this] {
        if (follow()) return;
        frames_.cancel();
    });
}

bool StunOverlay::follow() {
    const auto head = head_ ? head_() : std::nullopt;
    const double t = queue_.clock().uptime() - start_;
    // Losing the head ends the stun just as running out of time does, and it stays ended until the
    // next show().
    if (!head || t >= seconds(kind_)) {
        if (panel_) panel_->orderOut();
        return false;
    }
    // The head's point sits at the middle of the frame's width and a third of its height from the
    // origin.
    const desktop::Rect frame{head->x - StunView::width / 2, head->y - StunView::height / 3, StunView::width,
                              StunView::height};
    if (!panel_) {
        panel_ = panels_.make(frame, {});
    } else {
        panel_->setFrame(frame);
    }
    // The content captures its own copy of the kind and the time, so each tick has to set it again
    // to move the animation on.
    panel_->setContent([view = StunView{kind_, t}] { return view.body(); });
    panel_->redisplay();
    return true;
}

}  // namespace kettlemoor
