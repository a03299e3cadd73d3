#include "Kettlemoor/App/Kit/HotspotPanel.hpp"

#include <cmath>
#include <string>

#include <QTransform>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {
namespace {

using Type = HotspotPanel::MouseEvent::Type;
using Pointer = desktop::InputWindow::PointerEvent;
constexpr double kGrowDistance = 5;
constexpr std::uint16_t kButtonMasks = 0x1F00;  // buttons 1 to 5 held

HotspotPanel::Environment systemEnvironment() {
    return {desktop::Pointer::leftButtonHeld, [] { return desktop::Screens::shared().space(); },
            [] { return platform::SystemClock::shared().uptime(); }};
}

Type typeOf(const Pointer& e) {
    switch (e.kind) {
        case Pointer::Kind::press: return e.button == 1 ? Type::leftDown : e.button == 3 ? Type::rightDown : Type::other;
        case Pointer::Kind::release: return e.button == 1 ? Type::leftUp : Type::other;
        case Pointer::Kind::motion:
            if (e.state & desktop::InputWindow::leftButtonMask) return Type::leftDragged;
            return e.state & kButtonMasks ? Type::other : Type::moved;
        case Pointer::Kind::enter: return Type::entered;
        case Pointer::Kind::leave: return Type::exited;
    }
    return Type::other;
}

}  // namespace

HotspotPanel::HotspotPanel() : HotspotPanel(systemEnvironment()) {}

HotspotPanel::HotspotPanel(Environment environment) : env_(std::move(environment)) {
    window_.onPointer = [this](const Pointer& e) { pointer(e); };
}

HotspotPanel::~HotspotPanel() = default;

void HotspotPanel::pointer(const Pointer& e) {
    MouseEvent m;
    m.type = typeOf(e);
    m.location = env_.screens().globalFromRootPixels(desktop::Point{double(e.root.x()), double(e.root.y())});
    m.time = env_.uptime();
    m.control = e.state & desktop::InputWindow::controlMask;
    m.option = e.state & desktop::InputWindow::altMask;
    sendEvent(m);
}

void HotspotPanel::place(const desktop::Rect& frame, const HotspotShape& shape, int level, std::optional<WId> above) {
    homeFrame_ = frame;
    homeLevel_ = level;
    if (grown_) {
        if (!env_.leftButtonHeld()) shrink();
        if (grown_) return;  // the drag goes on; the new home waits for the release
    }
    const QSize size = window_.geometry().size();
    setFrame(frame);
    above_ = above;
    if (level_ != level) applyLevel(level);
    if (!shape_ || *shape_ != shape || window_.geometry().size() != size) {
        shape_ = shape;
        applyShapeRegion();  // a new outline, or the same one flipped over a new height
    }
    if (window_.mapped() || qaInert) return;
    window_.map();
    applyLevel(level_);
}

// Whole device pixels: the frame's edges rounded, so that the outline's pixels fall where the
// character's painted pixels do.
void HotspotPanel::setFrame(const desktop::Rect& frame) {
    frame_ = frame;
    const desktop::Rect d = env_.screens().rootPixelsFromGlobal(frame);
    const int left = int(std::lround(d.x)), top = int(std::lround(d.y));
    const int right = int(std::lround(d.x + d.width)), bottom = int(std::lround(d.y + d.height));
    window_.setGeometry(QRect(left, top, right - left, bottom - top));
}

// A panel sits right above its character's window when the owner names it, and follows it there
// in the stack; else floating characters' panels go on top of every window and those that lie on
// the desktop to the bottom of the stack.
void HotspotPanel::applyLevel(int level) {
    level_ = level;
    if (!window_.mapped()) return;
    if (above_) {
        window_.stackAbove(static_cast<std::uint32_t>(*above_));
    } else if (level >= 3) {
        window_.raise();
    } else {
        window_.lower();
    }
}

void HotspotPanel::applyShapeRegion() {
    if (grown_ || !shape_) return;
    const double k = env_.screens().pixelRatio();
    const int height = window_.geometry().height();
    if (!shape_->outline && shape_->transform.isIdentity()) {
        std::vector<QRect> pixels;
        for (const desktop::Rect& r : shape_->strips()) {
            if (r.isEmpty()) continue;
            // Whole pixels that the strip touches, flipped to a top-left origin.
            const int left = int(std::floor(r.minX() * k)), right = int(std::ceil(r.maxX() * k));
            const int top = int(std::floor(height - r.maxY() * k)), bottom = int(std::ceil(height - r.minY() * k));
            pixels.emplace_back(left, top, right - left, bottom - top);
        }
        // A moving character sends the same outline frame after frame; joining its strips into a
        // region is the costly part.
        if (pixels == outlinePixels_) return;
        QRegion region;
        for (const QRect& r : pixels) region += r;
        window_.setInputRegion(region);
        outlinePixels_ = std::move(pixels);
        return;
    }
    // A tilted or freely outlined shape: the pixels its filled path covers.
    outlinePixels_.clear();
    const QPainterPath local = QTransform(k, 0, 0, -k, 0, height).map(shape_->path());
    QRegion region;
    for (const QPolygonF& polygon : local.toFillPolygons()) region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    window_.setInputRegion(region);
}

void HotspotPanel::grow(desktop::Point at) {
    const desktop::ScreenSpace space = env_.screens();
    std::optional<desktop::Screen> screen = space.screenContaining(at);
    if (!screen) screen = space.screenContaining({frame_.midX(), frame_.midY()});
    if (!screen) return;
    grown_ = true;
    outlinePixels_.clear();
    setFrame(screen->visibleFrame);
    window_.setInputRegion(QRegion(QRect(QPoint(0, 0), window_.geometry().size())));
    applyLevel(homeLevel_ + 1);
}

void HotspotPanel::shrink() {
    if (!grown_) return;
    grown_ = false;
    setFrame(homeFrame_);
    applyLevel(homeLevel_);
    applyShapeRegion();
}

void HotspotPanel::hide() {
    shrink();
    downAt_.reset();
    window_.unmap();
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
