// UI/Focus holds the focus widget and its bubble.
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"

#include <cmath>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

FirstClickHost::FirstClickHost(platform::MainQueue& queue) : queue_(queue) {}

// The host widget is a child of the panel and goes with it.
FirstClickHost::~FirstClickHost() = default;

void FirstClickHost::setContent(std::function<viewkit::View()> body, viewkit::Environment environment) {
    observed_.clear();
    *body_ = std::move(body);
    if (host_) {
        host_->host().setEnvironment(environment);
        host_->host().invalidate();
        return;
    }
    panel_ = std::make_unique<desktop::OverlayWindow>(desktop::OverlayWindow::Layer::aboveWindows);
    panel_->setInputEverywhere();
    // X11 hands a click to a window that does not take the focus straight away, so the view's
    // buttons answer the first click without the program being brought forward.
    host_ = new viewkit::HostWidget([body = body_] { return *body ? (*body)() : viewkit::View(); }, environment,
                                    &queue_, panel_.get());
    host_->setFocusPolicy(Qt::NoFocus);
    host_->show();
}

void FirstClickHost::observe(platform::Signal<>& signal) {
    observed_.push_back(signal.connect([host = host_] { host->host().invalidate(); }));
}

viewkit::ViewHost& FirstClickHost::host() { return host_->host(); }

desktop::Size FirstClickHost::fittingSize() const {
    if (!host_) return {};
    const QSizeF fitting = host_->host().fittingSize();
    return {fitting.width(), fitting.height()};
}

void FirstClickHost::fit() {
    if (!host_) return;
    const desktop::Size size = fittingSize();
    const desktop::Rect old = panel_->frame();
    setFrame({old.x, old.y, size.width, size.height});
}

desktop::Rect FirstClickHost::frame() const { return panel_ ? panel_->frame() : desktop::Rect{}; }

void FirstClickHost::setFrame(const desktop::Rect& frame) {
    if (!panel_) return;
    panel_->setFrame(frame);
    host_->setGeometry(0, 0, int(std::ceil(frame.width)), int(std::ceil(frame.height)));
}

void FirstClickHost::setOrigin(desktop::Point origin) {
    const desktop::Rect old = frame();
    setFrame({origin.x, origin.y, old.width, old.height});
}

void FirstClickHost::orderFront() {
    if (!panel_) return;
    panel_->showWithoutActivating();
    panel_->raiseInLayer();
}

void FirstClickHost::orderOut() {
    if (panel_) panel_->hide();
}

bool FirstClickHost::visible() const { return panel_ && panel_->isVisible(); }

}  // namespace kettlemoor
