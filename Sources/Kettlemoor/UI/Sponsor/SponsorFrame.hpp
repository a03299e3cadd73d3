#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorFrameArt.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

class QWidget;

namespace desktop {
class OverlayWindow;
}

namespace kettlemoor {

// The cloth-covered frame the carrier holds over its head, in its own small click-through panel
// (220 by 92 points): it pops in covered, and on reveal() the cloth flies off. The sponsor
// center places and hides the panel. Main thread.
class SponsorFrame {
public:
    struct Services {
        platform::MainQueue& queue;  // its clock's uptime times the animations
        std::function<bool()> reduceMotion;
    };
    static Services programServices();

    SponsorFrame();
    explicit SponsorFrame(Services services);
    ~SponsorFrame();
    SponsorFrame(const SponsorFrame&) = delete;
    SponsorFrame& operator=(const SponsorFrame&) = delete;

    // Brings the covered frame on screen (making the panel on first use) with its pop-in.
    void show();
    // The cloth's fly-off; the center shows the card once revealTime() seconds have passed.
    void reveal();
    double revealTime() const { return revealTime_; }

    // The panel, for the center: it moves it while the carrier walks and hides it for the card.
    bool hasPanel() const { return panel_ != nullptr; }
    bool panelVisible() const;
    // The panel's bottom-left corner in global points; none without a panel.
    std::optional<desktop::Point> panelOrigin() const;
    // Moves the panel, only when the origin differs; nothing without a panel.
    void moveTo(desktop::Point origin);
    void orderOut();
    desktop::OverlayWindow* panel() const;

    // The frame as it is drawn now.
    SponsorFrameArt::Look look() const;
    // Makes the panel if needed, without showing it, and hands back its content for screenshots.
    QWidget* qaView();

private:
    class View;
    void makePanel();
    void animate();
    bool stillMoving() const;

    Services services_;
    std::unique_ptr<desktop::OverlayWindow> panel_;
    View* view_ = nullptr;  // the panel's child
    double revealTime_ = SponsorFrameArt::revealSeconds;
    std::optional<double> poppedAt_;    // uptime of the last show() that pops
    std::optional<double> revealedAt_;  // uptime of the reveal; none while covered
    bool calmReveal_ = false;
    platform::Cancellable repaint_;
};

}  // namespace kettlemoor
