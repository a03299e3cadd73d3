#include "Kettlemoor/App/Kit/HotspotPanel.hpp"

#include <cmath>
#include <string>

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTransform>

#include "Desktop/OverlayWindow.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {
namespace {

using Type = HotspotPanel::MouseEvent::Type;
constexpr double kGrowDistance = 5;

desktop::OverlayWindow::Layer layerFor(int level) {
    return level >= 3 ? desktop::OverlayWindow::Layer::aboveWindows : desktop::OverlayWindow::Layer::aboveDesktop;
}

HotspotPanel::Environment systemEnvironment() {
    return {desktop::Pointer::leftButtonHeld, [] { return desktop::Screens::shared().space(); },
            [] { return platform::SystemClock::shared().uptime(); }};
}

}  // namespace

// The mouse events of a window of the panel, as the owner receives them; none for other events.
std::optional<HotspotPanel::MouseEvent> HotspotPanel::mouseEvent(const QEvent& e) const {
    MouseEvent m;
    m.time = env_.uptime();
    QPointF where;
    switch (e.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            const auto& me = static_cast<const QMouseEvent&>(e);
            where = me.globalPosition();
            m.control = me.modifiers() & Qt::ControlModifier;
            m.option = me.modifiers() & Qt::AltModifier;
            const bool press = e.type() != QEvent::MouseButtonRelease && e.type() != QEvent::MouseMove;
            if (press) {
                m.type = me.button() == Qt::LeftButton    ? Type::leftDown
                         : me.button() == Qt::RightButton ? Type::rightDown
                                                          : Type::other;
            } else if (e.type() == QEvent::MouseButtonRelease) {
                m.type = me.button() == Qt::LeftButton ? Type::leftUp : Type::other;
            } else if (me.buttons() & Qt::LeftButton) {
                m.type = Type::leftDragged;
            } else {
                m.type = me.buttons() == Qt::NoButton ? Type::moved : Type::other;
            }
            break;
        }
        case QEvent::Enter:
            where = static_cast<const QEnterEvent&>(e).globalPosition();
            m.type = Type::entered;
            break;
        case QEvent::Leave:
            where = QPointF(QCursor::pos());
            m.type = Type::exited;
            break;
        default: return std::nullopt;
    }
    m.location = env_.screens().toGlobal(desktop::Point{where.x(), where.y()});
    return m;
}

// The panel's window hands its mouse events to the panel before its own handling.
class HotspotPanel::Window final : public desktop::OverlayWindow {
public:
    Window(HotspotPanel& panel, Layer layer) : OverlayWindow(layer), panel_(panel) { setSizeSlack(true); }

protected:
    bool event(QEvent* e) override {
        if (const auto m = panel_.mouseEvent(*e); m && panel_.sendEvent(*m)) return true;
        return OverlayWindow::event(e);
    }

private:
    HotspotPanel& panel_;
};

// Hands the host window's mouse events to the panel while the host takes the pointer, a drag
// that started on it included.
class HotspotPanel::Relay final : public QObject {
public:
    explicit Relay(HotspotPanel& panel) : panel_(panel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != panel_.host_ || !(panel_.hosting_ || panel_.grown_)) return false;
        const auto m = panel_.mouseEvent(*e);
        return m && panel_.sendEvent(*m);
    }

private:
    HotspotPanel& panel_;
};

HotspotPanel::HotspotPanel() : HotspotPanel(systemEnvironment()) {}

HotspotPanel::HotspotPanel(Environment environment)
    : env_(std::move(environment)), window_(std::make_unique<Window>(*this, layerFor(level_))) {}

HotspotPanel::~HotspotPanel() = default;

desktop::Rect HotspotPanel::frame() const { return host_ && !grown_ ? homeFrame_ : window_->frame(); }
bool HotspotPanel::isVisible() const { return host_ && !grown_ ? hosting_ : window_->isVisible(); }
QRegion HotspotPanel::inputRegion() const { return inputWindow().inputRegion(); }
QWidget* HotspotPanel::window() const { return window_.get(); }

desktop::OverlayWindow& HotspotPanel::inputWindow() const {
    if (host_ && !grown_) return *host_;
    return *window_;
}

void HotspotPanel::takeInputOn(desktop::OverlayWindow& host) {
    hide();
    host_ = &host;
    relay_ = std::make_unique<Relay>(*this);
    host.installEventFilter(relay_.get());
}

void HotspotPanel::hostPlaced() {
    if (hosting_ && !grown_) applyShapeRegion();
}

void HotspotPanel::place(const desktop::Rect& frame, const HotspotShape& shape, int level, std::optional<WId> above) {
    homeFrame_ = frame;
    homeLevel_ = level;
    if (grown_) {
        if (!env_.leftButtonHeld()) shrink();
        if (grown_) return;  // the drag goes on; the new home waits for the release
    }
    if (host_) {
        level_ = level;  // the host keeps its own layer; a drag lifts the grown panel above it
        if (!shape_ || *shape_ != shape) {
            shape_ = shape;
            laid_.reset();
        }
        hosting_ = !qaInert;
        if (hosting_) applyShapeRegion();
        return;
    }
    const double height = window_->contentHeight();
    window_->setFrame(frame);
    const bool resized = window_->contentHeight() != height;
    if (level_ != level) applyLevel(level);
    if (!shape_ || *shape_ != shape) {
        shape_ = shape;
        applyShapeRegion();
    } else if (resized) {
        applyShapeRegion();  // the same outline, flipped over a new height
    }
    if (window_->isVisible() || qaInert) return;
    window_->showWithoutActivating();
    if (above) window_->stackAbove(*above);
}

void HotspotPanel::applyLevel(int level) {
    const bool higher = level > level_;
    level_ = level;
    window_->setLayer(layerFor(level));
    if (higher) window_->raiseInLayer();
}

void HotspotPanel::applyShapeRegion() {
    if (grown_ || !shape_) return;
    desktop::OverlayWindow& target = inputWindow();
    // The outline is drawn in the home frame's points; a host's frame may start elsewhere.
    const desktop::Rect on = target.frame();
    const double dx = host_ ? homeFrame_.x - on.x : 0, dy = host_ ? homeFrame_.y - on.y : 0;
    if (host_) {
        // A character moving with its host keeps the same outline on it, frame after frame.
        const Laid laid{{dx, dy}, target.contentHeight()};
        if (laid_ == laid) return;
        laid_ = laid;
    }
    if (!shape_->outline && shape_->transform.isIdentity()) {
        std::vector<desktop::Rect> strips = shape_->strips();
        for (desktop::Rect& r : strips) r = {r.x + dx, r.y + dy, r.width, r.height};
        target.setInputRects(strips);
        return;
    }
    // A tilted or freely outlined shape: the pixels its filled path covers.
    const double height = target.contentHeight();
    const QPainterPath local = QTransform(1, 0, 0, -1, dx, height - dy).map(shape_->path());
    QRegion region;
    for (const QPolygonF& polygon : local.toFillPolygons()) region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    target.setInputRegion(region);
}

void HotspotPanel::grow(desktop::Point at) {
    const desktop::ScreenSpace space = env_.screens();
    std::optional<desktop::Screen> screen = space.screenContaining(at);
    if (!screen) {
        const desktop::Rect f = window_->frame();
        screen = space.screenContaining({f.midX(), f.midY()});
    }
    if (!screen) return;
    grown_ = true;
    if (host_) {
        host_->setInputRects({});
        laid_.reset();
    }
    window_->setInputEverywhere();
    applyLevel(homeLevel_ + 1);
    window_->setSizeSlack(false);  // exactly the screen, not past its edges
    window_->setFrame(screen->visibleFrame);
    if (host_ && !qaInert) window_->showWithoutActivating();
}

void HotspotPanel::shrink() {
    if (!grown_) return;
    grown_ = false;
    if (host_) window_->hide();
    applyLevel(homeLevel_);
    window_->setSizeSlack(true);
    if (host_) {
        if (hosting_) applyShapeRegion();
        return;
    }
    window_->setFrame(homeFrame_);
    applyShapeRegion();
}

void HotspotPanel::hide() {
    shrink();
    downAt_.reset();
    if (host_ && hosting_) {
        hosting_ = false;
        host_->setInputRects({});
        laid_.reset();
    }
    if (window_->isVisible()) window_->hide();
}

bool HotspotPanel::sendEvent(const MouseEvent& event) {
    const desktop::Point p = event.location;
    if (qaLog && (event.type == Type::leftDown || event.type == Type::leftUp)) {
        // Whole points, cut toward zero.
        qaLog("hot " + std::string(event.type == Type::leftDown ? "down" : "up") + " " +
              std::to_string(static_cast<long long>(std::trunc(p.x))) + " " +
              std::to_string(static_cast<long long>(std::trunc(p.y))) + " grown " + (grown_ ? "true" : "false"));
    }
    if (event.type == Type::leftDragged && !grown_ && downAt_ && desktop::distance(*downAt_, p) >= kGrowDistance)
        grow(p);
    if (event.type == Type::leftDown) downAt_ = p;

    const bool routed = event.type != Type::other;
    if (routed && onMouse) onMouse(event);

    const bool consumedControlClick = event.type == Type::leftDown && event.control && !env_.leftButtonHeld();
    if (event.type == Type::leftUp || event.type == Type::rightDown || consumedControlClick) {
        downAt_.reset();
        shrink();
    }
    return routed;
}

}  // namespace kettlemoor
