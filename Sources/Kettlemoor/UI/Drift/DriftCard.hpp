#pragma once

#include <memory>
#include <vector>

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

// The guard's floating card: one borderless panel above the windows that never takes the
// keyboard focus and answers the first click, made at the first card and reused; every show puts
// a fresh card view into it (so the snooze choices start closed) and places it under the
// program's tray icon, or beside the pointer when the icon's place is unknown.
class DriftCard {
public:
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
