/*
 * Builds the orb's overlay window with a host view and a scene host nested in it, and routes
 * painting, pointer and exposure events between them. Changes of the window, the scene or the
 * service reach the scene host, which sends changed regions to the panel; the panel's draw
 * callback in turn paints from the scene host. Exposure events make the window look at its
 * visibility again, by way of the main queue. fit() gives the three widgets one size and shapes
 * the input and painted areas.
 */
#include "Kettlemoor/App/Weather/WeatherDesktopPanel.hpp"

#include <cmath>
#include <functional>
#include <utility>

#include <QEvent>
#include <QPainter>
#include <QWindow>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/Weather/WeatherFrame.hpp"
#include "Kettlemoor/App/Weather/WeatherHostView.hpp"
#include "Kettlemoor/App/Weather/WeatherSceneState.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

namespace {

// The orb's window, which paints the scene's changed pixels past Qt's backing store.
class ScenePanel final : public desktop::OverlayWindow {
public:
    explicit ScenePanel(std::function<void(QPainter&, const QRegion&)> draw)
        : OverlayWindow(Layer::aboveWindows), draw_(std::move(draw)) {}

protected:
    void drawContent(QPainter& painter, const QRegion& dirty) override { draw_(painter, dirty); }

private:
    std::function<void(QPainter&, const QRegion&)> draw_;
};

}  // namespace

// Hears the native window being exposed, shown or hidden, and lets the window look again once
// Qt has taken the change in.
class WeatherDesktopPanel::ExposureWatch : public QObject {
public:
    ExposureWatch(WeatherWindow& window, platform::MainQueue& queue) : window_(window), queue_(queue) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose || type == QEvent::Show || type == QEvent::Hide) {
            // The weak pointer guards the posted call: alive_ dies with this object, so a call
            // still queued by then finds it expired and never touches the members.
            queue_.post([alive = std::weak_ptr<bool>(alive_), this] {
                if (!alive.expired()) window_.windowDidChangeOcclusionState();
            });
        }
        // The base filter returns false, so the native window still receives the event.
        return QObject::eventFilter(watched, event);
    }

private:
    WeatherWindow& window_;
    platform::MainQueue& queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

WeatherDesktopPanel::WeatherDesktopPanel(WeatherWindow& window, WeatherService& service, platform::MainQueue& queue)
    : window_(window),
      service_(service),
      queue_(queue),
      scene_(queue, queue.clock()),
      panel_(std::make_unique<ScenePanel>([this](QPainter& painter, const QRegion& dirty) {
          // Converts from panel to scene host coordinates. With the host at (5, 7) the painter
          // moves by (5, 7) and the dirty region by (-5, -7). Both pointers are read when
          // painting, not here, since sceneHost_ is still null at this point.
          const QPoint at = sceneHost_->mapTo(panel_.get(), QPoint());
          painter.translate(at);
          sceneHost_->paintShown(painter, dirty.translated(-at));
      })),
      exposure_(std::make_unique<ExposureWatch>(window, queue)) {
    panel_->setAttribute(Qt::WA_TranslucentBackground);
    panel_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    // Owned through Qt's parent chain: destroying panel_ destroys the host view, and that destroys
    // the scene host.
    hostView_ = new WeatherHostView(*panel_, panel_.get());
    hostView_->setOwner(&window_);
    hostView_->summary = [this] { return service_.summary(); };

    // The body callback uses scene_, which is declared before panel_ and so outlives this widget.
    sceneHost_ = new viewkit::HostWidget([this] { return scene_.body(sceneState(window_), service_); },
                                         viewkit::Environment{}, &queue_, hostView_);
    // Every press belongs to the host view, which tells clicks from drags.
    sceneHost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Most of the orb stands still between frames: only the pixels that moved are sent.
    sceneHost_->setRepaintsChangesOnly(true);
    sceneHost_->setChangesGoTo(
        [this](const QRegion& changed) { panel_->repaintDirectly(changed.translated(sceneHost_->mapTo(panel_.get(), QPoint()))); });
    viewkit::ViewHost& host = sceneHost_->host();
    host.observe(window_.willChange);
    host.observe(scene_.changed);
    ticked_ = scene_.ticked.connect([this](const QRect& moved) { sceneHost_->showChangesWithin(moved); });
    host.observe(service_.willChange);

    watchExposure();
    fit(window_.sizeStep());
}

WeatherDesktopPanel::~WeatherDesktopPanel() {
    // The filter comes off while both objects live, so events from the panel's own destruction no
    // longer reach it.
    if (QWindow* native = panel_->windowHandle()) native->removeEventFilter(exposure_.get());
    scene_.stop();
}

desktop::Rect WeatherDesktopPanel::frame() const { return panel_->frame(); }

void WeatherDesktopPanel::setOrigin(desktop::Point origin) {
    const desktop::Rect now = panel_->frame();
    panel_->setFrame({origin.x, origin.y, now.width, now.height});
}

bool WeatherDesktopPanel::isOnScreen() const { return panel_->isVisible(); }

bool WeatherDesktopPanel::isSeen() const {
    const QWindow* native = panel_->windowHandle();
    // Being shown is not enough: the native window must exist and be exposed by the windowing
    // system.
    return panel_->isVisible() && native && native->isExposed();
}

void WeatherDesktopPanel::fit(int sizeStep) {
    const desktop::Size size = WeatherFrame::sceneSize(sizeStep);
    const desktop::Rect now = panel_->frame();
    // An equal size alone does not end the call: a new panel that already has the right size still
    // needs its input region.
    if (now.size() == size && !panel_->inputRegion().isEmpty()) return;
    panel_->setFrame({now.x, now.y, size.width, size.height});
    const QRect local(0, 0, int(std::lround(size.width)), int(std::lround(size.height)));
    hostView_->setGeometry(local);
    sceneHost_->setGeometry(local);

    const std::vector<desktop::Rect> rects = WeatherFrame::inputRects(size);
    panel_->setInputRects(rects);
    QRegion painted;
    for (const desktop::Rect& r : rects)
        painted += QRect(int(r.x), int(size.height - r.maxY()), int(r.width), int(r.height));
    panel_->setPaintedShape(painted);
}

void WeatherDesktopPanel::watchExposure() {
    panel_->winId();  // makes the native window, so its exposure can be watched
    // Calling this again for the same native window does not double the events, as Qt keeps a
    // filter object installed once per watched object.
    if (QWindow* native = panel_->windowHandle()) native->installEventFilter(exposure_.get());
}

void WeatherDesktopPanel::setOnTop(bool onTop) {
    const auto layer = onTop ? desktop::OverlayWindow::Layer::aboveWindows : desktop::OverlayWindow::Layer::aboveDesktop;
    // Leaving early keeps the native window when update() repeats the same layer.
    if (layer == panel_->layer()) return;
    panel_->setLayer(layer);
    watchExposure();  // a new layer comes with a new native window
}

void WeatherDesktopPanel::show() {
    // A panel already showing is not raised again, so repeated updates leave its stacking alone.
    if (panel_->isVisible()) return;
    panel_->showWithoutActivating();
    panel_->raiseInLayer();
}

void WeatherDesktopPanel::hide() {
    if (!panel_->isVisible()) return;
    panel_->hide();
    // The scene is stopped so that it does not go on running behind a hidden panel.
    scene_.stop();
}

}  // namespace kettlemoor
