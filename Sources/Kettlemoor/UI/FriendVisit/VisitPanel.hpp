#pragma once

#include <memory>

#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Platform/MainQueue.hpp"

namespace desktop {
class OverlayWindow;
}

namespace kettlemoor {

class AnimatedSpriteView;
class DogSpriteCache;
class VisitClickView;

// The visit's panel on the desktop: one borderless overlay above the windows, made at the first
// visit and reused, holding the visitor's walking character under a click view. X11 offers no
// way to keep a window out of screen captures, so the panel shows in them.
class VisitPanel final : public FriendVisit::Stage {
public:
    explicit VisitPanel(platform::MainQueue& queue);
    ~VisitPanel() override;

    desktop::Rect visibleFrame() const override;
    void present(const SocialFriend& visitor, const std::function<desktop::Point(desktop::Size)>& origin,
                 std::function<void()> onClick) override;
    void orderOut() override;
    std::optional<desktop::Rect> shownFrame() const override;

private:
    platform::MainQueue& queue_;
    std::unique_ptr<desktop::OverlayWindow> panel_;
    // The visitor's frames live as long as its view.
    std::unique_ptr<DogSpriteCache> cache_;
    VisitClickView* click_ = nullptr;
};

}  // namespace kettlemoor
