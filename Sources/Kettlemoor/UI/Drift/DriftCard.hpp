#pragma once

#include <memory>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Kit/ButtonLog.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Platform/Signal.hpp"

namespace viewkit {
class HostWidget;
}
namespace desktop {
class OverlayWindow;
}

namespace kettlemoor {

class DriftCardView;

// The guard's floating card: one borderless panel above the windows and the character that never
// takes the keyboard focus and answers the first click, made at the first card and reused; every
// show puts a fresh card view into it (so the snooze choices start closed) and places it above the
// character's head, or beside the pointer when no character is out.
class DriftCard {
public:
    // Where a card of `size` goes: above the character's head (`speaker`) lifted by `lift` (the
    // focus bubble standing there), else beside the pointer; then stepped off what it must leave
    // in view (the focus bubble, the question of an application asked to quit).
    static desktop::Point origin(std::optional<desktop::Point> speaker, double lift, desktop::Size size,
                                 desktop::Point pointer, const std::vector<desktop::Rect>& keepClear,
                                 const std::vector<desktop::Screen>& screens);

    explicit DriftCard(DriftCenter& center);
    ~DriftCard();
    DriftCard(const DriftCard&) = delete;
    DriftCard& operator=(const DriftCard&) = delete;

    // The card of DriftCenter::shared(), following its cardShown and cardHidden.
    static DriftCard& shared();

    void show();
    void orderOut();

private:
    void fit();
    // The frames the card keeps off: the focus bubble, and for an application asked to quit the
    // windows of its process but the one it was seen in (its question is one of them).
    std::vector<desktop::Rect> keepClear() const;
    // For the test runs: where each of the card's buttons is on the screen.
    void logButtons();

    DriftCenter& center_;
    std::unique_ptr<DriftCardView> view_;  // outlives the panel, whose host observes it
    std::unique_ptr<desktop::OverlayWindow> panel_;
    viewkit::HostWidget* host_ = nullptr;
    ButtonLog buttonLog_{"drift card"};
    platform::Subscription refit_;  // after the view, so that it lets go of the view first
};

}  // namespace kettlemoor
