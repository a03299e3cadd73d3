/*
 * Shows a covered picture frame in a click-through panel and times its pop-in and reveal. show()
 * and reveal() store the uptime at which each begins, and look() derives the picture from those
 * times at every paint, so nothing is advanced step by step. animate() only requests repaints
 * until stillMoving() reports that both are over. The panel is made on first need and reused for
 * later scenes.
 */
#include "Kettlemoor/UI/Sponsor/SponsorFrame.hpp"

#include <QPainter>
#include <QWidget>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"

namespace kettlemoor {

// The panel's content: paints the frame as its owner says it looks now.
class SponsorFrame::View final : public QWidget {
public:
    View(const SponsorFrame& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(int(SponsorFrameArt::panel.width), int(SponsorFrameArt::panel.height));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        SponsorFrameArt::paint(painter, owner_.look());
    }

private:
    // Stays valid because the owner holds the panel, and the panel deletes this child along with
    // itself.
    const SponsorFrame& owner_;
};

SponsorFrame::Services SponsorFrame::programServices() {
    return {platform::MainQueue::shared(), [] { return DesktopKit::reduceMotion(); }};
}

SponsorFrame::SponsorFrame() : SponsorFrame(programServices()) {}

SponsorFrame::SponsorFrame(Services services) : services_(std::move(services)) {}

SponsorFrame::~SponsorFrame() = default;

void SponsorFrame::makePanel() {
    if (panel_) return;
    panel_ = std::make_unique<desktop::OverlayWindow>(desktop::OverlayWindow::Layer::aboveWindows);
    // Clicks pass through to what lies below: no input region, and none asked of the server.
    panel_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // The flags are set before the panel is first shown, as Qt hides a visible window when its
    // flags change.
    panel_->setWindowFlag(Qt::WindowTransparentForInput);
    panel_->setFrame({0, 0, SponsorFrameArt::panel.width, SponsorFrameArt::panel.height});
    view_ = new View(*this, panel_.get());
}

void SponsorFrame::show() {
    makePanel();
    // A new scene starts covered.
    revealedAt_.reset();
    const double now = services_.queue.clock().uptime();
    // With reduced motion there is no pop time and no timer, so look() gives full scale at once.
    if (services_.reduceMotion()) {
        poppedAt_.reset();
    } else {
        poppedAt_ = now;
        animate();
    }
    view_->update();
    panel_->showWithoutActivating();
    panel_->raiseInLayer();
}

void SponsorFrame::reveal() {
    // The setting is read once per reveal and kept, so a change halfway through cannot switch the
    // curve or the duration.
    calmReveal_ = services_.reduceMotion();
    revealTime_ = calmReveal_ ? SponsorFrameArt::calmRevealSeconds : SponsorFrameArt::revealSeconds;
    revealedAt_ = services_.queue.clock().uptime();
    animate();
}

// Repaints at 60 Hz for as long as the pop-in or the reveal runs.
void SponsorFrame::animate() {
    if (!view_) return;
    repaint_ = services_.queue.every(1.0 / 60, 0.002, [this] {
        // Repainting before the check means the tick that finds the motion over still draws the
        // final state.
        view_->update();
        if (!stillMoving()) repaint_.cancel();
    });
}

bool SponsorFrame::stillMoving() const {
    const double now = services_.queue.clock().uptime();
    // The pop lasts about 1.26 s, so a reveal may start during it; repaints go on until the later
    // of the two ends.
    if (poppedAt_ && now - *poppedAt_ < SponsorFrameArt::popSeconds()) return true;
    return revealedAt_ && now - *revealedAt_ < (calmReveal_ ? SponsorFrameArt::calmRevealSeconds : SponsorFrameArt::flySeconds);
}

SponsorFrameArt::Look SponsorFrame::look() const {
    const double now = services_.queue.clock().uptime();
    SponsorFrameArt::Look look;
    // This replaces the whole look, so the pop's scale has to be set after it.
    if (revealedAt_) look = SponsorFrameArt::revealLook(now - *revealedAt_, calmReveal_);
    if (poppedAt_) {
        const double t = now - *poppedAt_;
        look.scale = t < SponsorFrameArt::popSeconds() ? SponsorFrameArt::popScale(t) : 1;
    }
    return look;
}

bool SponsorFrame::panelVisible() const { return panel_ && panel_->isVisible(); }

std::optional<desktop::Point> SponsorFrame::panelOrigin() const {
    if (!panel_) return std::nullopt;
    return panel_->frame().origin();
}

void SponsorFrame::moveTo(desktop::Point origin) {
    if (!panel_) return;
    panel_->setFrame({origin.x, origin.y, SponsorFrameArt::panel.width, SponsorFrameArt::panel.height});
}

// The stored times stay, and the next show() resets them.
void SponsorFrame::orderOut() {
    if (panel_) panel_->hide();
    repaint_.cancel();
}

desktop::OverlayWindow* SponsorFrame::panel() const { return panel_.get(); }

QWidget* SponsorFrame::qaView() {
    makePanel();
    return view_;
}

}  // namespace kettlemoor
