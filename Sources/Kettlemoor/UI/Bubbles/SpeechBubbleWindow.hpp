#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Desktop/BubbleWindow.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Bubbles/PoseCardArt.hpp"
#include "Kettlemoor/App/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Shows the speech service's current line in a bubble on the desktop: above the point its anchor
// gives (below it for a line placed under), under the tray icon, or beside the pointer when there
// is neither. The bubble follows a moving anchor, goes after the line's seconds (else the service's
// duration rule) unless the pointer rests on it, and a click runs the line's tap or takes it down.
class SpeechBubbleWindow {
public:
    struct Desk {
        std::function<std::vector<desktop::Screen>()> screens;
        std::function<desktop::Point()> pointer;
        std::function<std::optional<desktop::Rect>()> iconFrame;
        // The picture of a line's pose card for the current character; may be empty.
        std::function<std::optional<PoseCardPicture>(PoseCard)> art;
    };

    SpeechBubbleWindow(SpeechBubbleCenter& center, platform::MainQueue& queue, Desk desk);
    ~SpeechBubbleWindow();

    // The program's bubble over the shared service, made and started on first use.
    static SpeechBubbleWindow& shared();

    // The panel, once a line was shown.
    desktop::BubbleWindow* window() { return window_.get(); }
    bool showing() const { return window_ && window_->isVisible(); }

    // When the shown bubble is due to go, and whether the pointer rests on it.
    struct Deadline {
        double at = 0;
        bool hovering = false;
    };

private:
    void follow();
    void show(const SpeechLine& line);
    void hide();
    void hover(bool inside);
    void click();
    desktop::Point origin(const SpeechLine& line, desktop::Size size) const;

    SpeechBubbleCenter& center_;
    platform::MainQueue& queue_;
    Desk desk_;
    std::unique_ptr<desktop::BubbleWindow> window_;
    std::optional<Deadline> deadline_;
    std::optional<std::uint64_t> shownID_;
    platform::Cancellable hideTimer_;
    platform::Cancellable followTimer_;
    platform::Subscription changes_;
};

}  // namespace kettlemoor
