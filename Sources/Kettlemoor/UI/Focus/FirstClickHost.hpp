#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Environment.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {
class HostWidget;
class ViewHost;
}  // namespace viewkit
namespace desktop {
class OverlayWindow;
}

namespace kettlemoor {

// A floating panel above the windows that carries one declarative view. It never takes the
// keyboard focus, never activates the program, shows on every workspace and stays out of the
// taskbar, yet its first click reaches the view, so buttons work while another program is in
// front. The window and its one view host are made at the first setContent and kept until the
// FirstClickHost is destroyed: a host that went away with a redraw still queued would be used
// after it is gone.
class FirstClickHost {
public:
    explicit FirstClickHost(platform::MainQueue& queue);
    ~FirstClickHost();
    FirstClickHost(const FirstClickHost&) = delete;
    FirstClickHost& operator=(const FirstClickHost&) = delete;

    // Puts a new view into the panel in place of the earlier one, and drops what observe() set up
    // for the earlier one. Control state (hover, press) is kept by the views' identities.
    void setContent(std::function<viewkit::View()> body, viewkit::Environment environment = {});
    bool hasContent() const { return host_ != nullptr; }
    // Redraws the current view whenever the signal fires, until the next setContent.
    void observe(platform::Signal<>& signal);
    // The view host, to redraw, animate or read it; only with content. Signals it observes
    // itself stay connected for the life of the panel.
    viewkit::ViewHost& host();

    // The content's ideal size in points; zero without content.
    desktop::Size fittingSize() const;
    // Resizes the panel to the content's ideal size, keeping its origin.
    void fit();

    // Global points, origin at the bottom left of the primary screen, y up.
    desktop::Rect frame() const;
    void setFrame(const desktop::Rect& frame);
    void setOrigin(desktop::Point origin);

    // Shows the panel on top without activating the program, or hides it (it stays in memory).
    void orderFront();
    void orderOut();
    bool visible() const;

    // The panel itself, for callers that need more of it (dragging it by its background).
    desktop::OverlayWindow* window() const { return panel_.get(); }
    // The widget that draws the view, to read where its parts are on screen; null without content.
    viewkit::HostWidget* widget() const { return host_; }

private:
    platform::MainQueue& queue_;
    std::shared_ptr<std::function<viewkit::View()>> body_ = std::make_shared<std::function<viewkit::View()>>();
    std::unique_ptr<desktop::OverlayWindow> panel_;
    viewkit::HostWidget* host_ = nullptr;  // a child of panel_
    std::vector<platform::Subscription> observed_;  // after the panel: they let go of the host first
};

}  // namespace kettlemoor
