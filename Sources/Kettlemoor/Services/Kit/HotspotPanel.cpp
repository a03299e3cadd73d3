#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <QPainterPath>
#include <QTransform>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"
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

// The pixels the rectangles cover, made in one pass: a region joined rectangle by rectangle is
// walked once for each of them. Rows of pixels covered alike make one band; the band's runs are
// the spans of the rectangles that cross it, joined where they touch. Taken from the top down,
// the rectangles that cross a band are the few that began above it and end below.
QRegion banded(std::vector<QRect> pixels) {
    std::erase_if(pixels, [](const QRect& r) { return r.isEmpty(); });
    std::vector<int> edges;
    edges.reserve(2 * pixels.size());
    for (const QRect& r : pixels) {
        edges.push_back(r.top());
        edges.push_back(r.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(pixels.begin(), pixels.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });

    std::vector<QRect> rects, crossing;
    std::vector<std::pair<int, int>> runs, last;  // [left, right) of the band and of the one above
    std::size_t lastStart = 0;  // the first rectangle of the band above in rects
    std::size_t next = 0;       // the first rectangle below the band
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], bottom = edges[i + 1];
        std::erase_if(crossing, [top](const QRect& r) { return r.bottom() < top; });
        for (; next < pixels.size() && pixels[next].top() <= top; ++next) {
            const auto at = std::upper_bound(crossing.begin(), crossing.end(), pixels[next],
                                             [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
            crossing.insert(at, pixels[next]);
        }
        runs.clear();
        for (const QRect& r : crossing) {
            const int left = r.left(), right = r.right() + 1;
            if (!runs.empty() && left <= runs.back().second) {
                runs.back().second = std::max(runs.back().second, right);
            } else {
                runs.emplace_back(left, right);
            }
        }
        if (runs.empty()) {
            last.clear();
            continue;
        }
        if (runs == last && rects[lastStart].bottom() + 1 == top) {
            for (std::size_t j = lastStart; j < rects.size(); ++j) rects[j].setBottom(bottom - 1);
            continue;
        }
        lastStart = rects.size();
        for (const auto& [left, right] : runs) rects.emplace_back(left, top, right - left, bottom - top);
        std::swap(last, runs);
    }
    QRegion region;
    if (!rects.empty()) region.setRects(rects.data(), int(rects.size()));
    return region;
}

// A tilted or freely outlined shape: the pixels whose middles its path covers (winding rule), row
// by row from where the outline's edges cross the row's middle. A character that leans and grows
// as it runs has a new outline every frame: joining the path's polygons into a region took a
// quarter of that frame, and Qt's painter fills a path with the help of other threads.
QRegion filledPixels(const QPainterPath& path) {
    struct Edge {
        QPointF top, bottom;
        int winding;
    };
    std::vector<Edge> edges;
    double top = INFINITY, bottom = -INFINITY;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (a.y() == b.y()) continue;
            edges.push_back(a.y() < b.y() ? Edge{a, b, 1} : Edge{b, a, -1});
            top = std::min({top, a.y(), b.y()});
            bottom = std::max({bottom, a.y(), b.y()});
        }
    }
    if (edges.empty()) return {};
    // Most edges span a row or two (a mask's strips are a row high): only those that cross the
    // row are looked at, taken in as the rows reach them.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top.y() < b.top.y(); });
    std::vector<const Edge*> crossing;
    std::size_t next = 0;
    std::vector<QRect> runs;
    std::vector<std::pair<double, int>> crossings;
    for (int y = int(std::floor(top)); y < int(std::ceil(bottom)); ++y) {
        const double middle = y + 0.5;
        for (; next < edges.size() && edges[next].top.y() <= middle; ++next) crossing.push_back(&edges[next]);
        std::erase_if(crossing, [middle](const Edge* e) { return e->bottom.y() <= middle; });
        crossings.clear();
        for (const Edge* e : crossing)
            crossings.emplace_back(e->top.x() + (middle - e->top.y()) * (e->bottom.x() - e->top.x()) /
                                                    (e->bottom.y() - e->top.y()),
                                   e->winding);
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        double from = 0;
        for (const auto& [x, turn] : crossings) {
            const int before = std::exchange(winding, winding + turn);
            if (before == 0) from = x;
            if (before == 0 || winding != 0) continue;
            // The pixels whose middles lie in [from, x).
            const int left = int(std::ceil(from - 0.5)), right = int(std::ceil(x - 0.5));
            if (right > left) runs.emplace_back(left, y, right - left, 1);
        }
    }
    return banded(std::move(runs));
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
    const desktop::x11::Batch batch;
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
    window_.setInputRegion(region(*shape_, window_.geometry().height(), env_.screens().pixelRatio()));
}

// A moving character shows a few frames over and over, each at one of two heights as its place
// rounds to whole pixels: joining an outline's strips into a region is the costly part, so the
// last few regions are kept, the newest first.
const QRegion& HotspotPanel::region(const HotspotShape& shape, int height, double k) {
    const auto made = std::find_if(regions_.begin(), regions_.end(), [&](const MadeRegion& m) {
        return m.height == height && m.pixelRatio == k && m.shape == shape;
    });
    if (made != regions_.end()) {
        std::rotate(regions_.begin(), made, made + 1);
        return regions_.front().region;
    }
    // The oldest entry is made over, so that its copy of the mask keeps its memory.
    if (regions_.size() < kMadeRegions) regions_.emplace_back();
    MadeRegion& fresh = regions_.back();
    fresh.shape = shape;
    fresh.height = height;
    fresh.pixelRatio = k;
    fresh.region = outlineRegion(shape, height, k);
    std::rotate(regions_.begin(), regions_.end() - 1, regions_.end());
    return regions_.front().region;
}

QRegion HotspotPanel::outlineRegion(const HotspotShape& shape, int height, double k) {
    if (!shape.outline && shape.transform.isIdentity()) {
        std::vector<QRect> pixels;
        std::vector<desktop::Rect> rects = shape.strips();
        rects.insert(rects.end(), shape.unturned.begin(), shape.unturned.end());
        for (const desktop::Rect& r : rects) {
            if (r.isEmpty()) continue;
            // Whole pixels that the strip touches, flipped to a top-left origin.
            const int left = int(std::floor(r.minX() * k)), right = int(std::ceil(r.maxX() * k));
            const int top = int(std::floor(height - r.maxY() * k)), bottom = int(std::ceil(height - r.minY() * k));
            pixels.emplace_back(left, top, right - left, bottom - top);
        }
        return banded(std::move(pixels));
    }
    return filledPixels(QTransform(k, 0, 0, -k, 0, height).map(shape.path()));
}

void HotspotPanel::grow(desktop::Point at) {
    const desktop::ScreenSpace space = env_.screens();
    std::optional<desktop::Screen> screen = space.screenContaining(at);
    if (!screen) screen = space.screenContaining({frame_.midX(), frame_.midY()});
    if (!screen) return;
    grown_ = true;
    const desktop::x11::Batch batch;
    setFrame(screen->visibleFrame);
    window_.setInputRegion(QRegion(QRect(QPoint(0, 0), window_.geometry().size())));
    applyLevel(homeLevel_ + 1);
}

void HotspotPanel::shrink() {
    if (!grown_) return;
    grown_ = false;
    const desktop::x11::Batch batch;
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
