#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

class FirstClickHost;
class SponsorCenter;

// The open sponsor card's floating window, 300 by 168 points, centred 6 points above the opened
// frame and kept inside the visible screen area; dragging its coloured header moves it. The
// center keeps the object while the card is open and orders the panel out when it closes.
class SponsorCardWindow {
public:
    struct Services {
        platform::MainQueue& queue;
        std::function<desktop::Point()> pointer;
        std::function<desktop::ScreenSpace()> screens;
        std::function<bool()> reduceMotion;
        std::function<bool()> english;
    };
    static Services programServices();

    // from: the opened frame's box on the screen. Builds, places and shows the window.
    SponsorCardWindow(SponsorCenter& center, const desktop::Rect& from);
    SponsorCardWindow(SponsorCenter& center, const desktop::Rect& from, Services services);
    ~SponsorCardWindow();
    SponsorCardWindow(const SponsorCardWindow&) = delete;
    SponsorCardWindow& operator=(const SponsorCardWindow&) = delete;

    // The window's origin for a frame's box on a screen whose visible frame is `visible`.
    static desktop::Point origin(const desktop::Rect& from, const desktop::Rect& visible);

    // The header's drag: follows the pointer, keeping the offset where the drag began.
    void drag(bool ended);

    FirstClickHost& panel() { return *panel_; }
    // Shown and not hidden from view, as far as the window system says.
    bool visible() const;
    // Hides the window; from then on its buttons and drags no longer reach the center.
    void orderOut();

private:
    struct Grab {
        desktop::Point mouse;
        desktop::Point origin;
    };
    struct Live;

    Services services_;
    std::unique_ptr<FirstClickHost> panel_;
    std::unique_ptr<Live> live_;
    std::optional<Grab> grab_;
    bool hidden_ = false;
};

}  // namespace kettlemoor
