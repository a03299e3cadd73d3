#include "Desktop/Windows/OverlayWindow.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

#include <xcb/shape.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"

namespace desktop {
namespace {

Qt::WindowFlags flagsFor(OverlayWindow::Layer layer) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    flags |= layer == OverlayWindow::Layer::aboveDesktop ? Qt::WindowStaysOnBottomHint : Qt::WindowStaysOnTopHint;
    if (layer == OverlayWindow::Layer::aboveAll) flags |= Qt::X11BypassWindowManagerHint;
    return flags;
}

// The window and the frames a window manager put around it, up to the root. A frame that is
// larger than the window (one with a title bar) is left alone: its decorations take the clicks.
std::vector<xcb_window_t> windowAndFrames(xcb_connection_t* c, xcb_window_t window) {
    std::vector<xcb_window_t> chain{window};
    xcb_get_geometry_reply_t* own = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!own) return chain;
    const auto width = own->width, height = own->height;
    std::free(own);
    const xcb_window_t root = x11::root();
    for (xcb_window_t w = window;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree) break;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == XCB_WINDOW_NONE || parent == root) break;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr);
        const bool sameSize = g && g->width == width && g->height == height;
        std::free(g);
        if (!sameSize) break;
        chain.push_back(parent);
        w = parent;
    }
    return chain;
}

// Whole points a window of size `have` keeps for a frame that needs `need`: the same while the
// frame fits and fills a quarter of it, else a quarter more than the need, in steps of 32 points.
// A character's speed lines come and go as it turns: a window that shrank for each would resize,
// which makes the compositor bind and paint it anew, several times a second.
int roomFor(int have, int need) {
    if (need <= have && 4 * need >= have) return have;
    return (need * 5 / 4 + 31) / 32 * 32;
}

// The word that a move landed where it was asked to go, in device pixels: from the window
// manager for a managed window, from the server for one outside its care. Qt answers each by
// asking the server for the frame extents or the place again, on every tick of a moving window,
// though the geometry it reports is already the widget's own.
bool confirmsGeometry(const xcb_configure_notify_event_t& event, bool managed, xcb_window_t window, const QRect& geometry,
                      double k) {
    const bool synthetic = event.response_type & 0x80;
    return synthetic == managed && event.window == window && event.x == std::lround(geometry.x() * k) &&
           event.y == std::lround(geometry.y() * k) && event.width == std::lround(geometry.width() * k) &&
           event.height == std::lround(geometry.height() * k);
}

}  // namespace

OverlayWindow::OverlayWindow(Layer layer, QWidget* parent) : QWidget(parent, flagsFor(layer)), layer_(layer) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void OverlayWindow::setLayer(Layer layer) {
    if (layer == layer_) return;
    layer_ = layer;
    reportMoves(true);
    const bool shown = isVisible();
    setWindowFlags(flagsFor(layer));  // recreates the native window, which loses its shapes
    if (shown) showWithoutActivating();
    applyInputShape();
}

void OverlayWindow::setFrame(const Rect& global) {
    if (framed_ && global == frame_) return;
    framed_ = true;
    frame_ = global;
    const Rect d = Screens::shared().space().toDesktop(global);
    const int left = int(std::lround(d.x));
    const int width = std::max(1, int(std::lround(d.width)));
    const int height = std::max(1, int(std::lround(d.height)));
    if (!slack_) {
        setGeometry(QRect(left, int(std::lround(d.y)), width, height));
        return;
    }
    const int bottom = int(std::lround(d.y + d.height));
    const int roomWidth = roomFor(this->width(), width), roomHeight = roomFor(this->height(), height);
    const QRect room(left, bottom - roomHeight, roomWidth, roomHeight);
    // A frame that moved by less than a pixel leaves the window where it is: every move makes the
    // compositor paint the window's whole area twice.
    if (room == placed_ && isVisible()) return;
    if (movedNatively(room)) return;
    reportMoves(true);
    placed_ = room;
    setGeometry(room);
}

// A shown window that keeps its size and its screen is moved by the server alone. Qt's own move
// also rewrites the window's size hints, which the window manager answers, and asks for the frame
// extents once the move is confirmed: on every tick of a moving pet that is most of its cost. Qt
// is told the place again before the window is next shown.
bool OverlayWindow::movedNatively(const QRect& room) {
    xcb_connection_t* c = x11::connection();
    const QWindow* window = windowHandle();
    if (!c || !isVisible() || !window || !internalWinId() || room.size() != placed_.size() || !window->screen() ||
        !window->screen()->geometry().contains(room.center()))
        return false;
    const double k = devicePixelRatioF();
    const std::uint32_t values[] = {static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(room.x() * k))),
                                    static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(room.y() * k)))};
    if (layer_ == Layer::aboveAll) reportMoves(false);
    xcb_configure_window(c, static_cast<xcb_window_t>(internalWinId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    x11::send();
    placed_ = room;
    return true;
}

// The server's word of each move of a window outside the window manager's care only repeats the
// place this window already chose, yet it wakes the event loop on every frame of a moving
// character. While such a window moves by the server alone it does not ask for that word; before
// Qt next moves, resizes, shows or hides it, the window asks for all Qt asked for again, so that Qt
// hears of what it did.
void OverlayWindow::reportMoves(bool report) {
    xcb_connection_t* c = x11::connection();
    const auto window = static_cast<xcb_window_t>(internalWinId());
    if (!c || !window || report == (unreported_ != window)) return;
    if (eventsOf_ != window) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        if (!attributes) return;
        eventsOf_ = window;
        qtEvents_ = attributes->your_event_mask;
        std::free(attributes);
    }
    const std::uint32_t mask = report ? qtEvents_ : qtEvents_ & ~std::uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    x11::send();
    unreported_ = report ? 0 : window;
}

double OverlayWindow::contentHeight() const { return slack_ ? height() : frame_.height; }

void OverlayWindow::setVisible(bool visible) {
    reportMoves(true);
    QWidget::setVisible(visible);
}

void OverlayWindow::showWithoutActivating() {
    if (slack_ && !placed_.isEmpty() && geometry() != placed_) setGeometry(placed_);
    winId();  // the native window must exist before its states and shapes are set
    applyWindowStates();
    applyInputShape();
    show();
}

void OverlayWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyWindowStates();
}

void OverlayWindow::applyWindowStates() {
    xcb_ewmh_connection_t* hints = x11::ewmh();
    if (!hints || !internalWinId() || layer_ == Layer::aboveAll) return;
    const auto window = static_cast<xcb_window_t>(internalWinId());
    xcb_atom_t wanted[] = {hints->_NET_WM_STATE_STICKY, hints->_NET_WM_STATE_SKIP_TASKBAR,
                           hints->_NET_WM_STATE_SKIP_PAGER};
    if (isVisible()) {
        // A mapped window asks the window manager; an unmapped one carries the property.
        for (xcb_atom_t state : wanted)
            xcb_ewmh_request_change_wm_state(hints, 0, window, XCB_EWMH_WM_STATE_ADD, state, XCB_ATOM_NONE,
                                             XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
        xcb_ewmh_request_change_wm_desktop(hints, 0, window, 0xFFFFFFFF, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    } else {
        xcb_ewmh_set_wm_state(hints, window, 3, wanted);
        xcb_ewmh_set_wm_desktop(hints, window, 0xFFFFFFFF);
    }
    xcb_flush(hints->connection);
}

void OverlayWindow::raiseInLayer() {
    xcb_connection_t* c = x11::connection();
    if (!c || !internalWinId()) {
        raise();
        return;
    }
    const std::uint32_t mode = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, static_cast<xcb_window_t>(internalWinId()), XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    x11::send();
}

void OverlayWindow::stackAbove(WId sibling) {
    xcb_connection_t* c = x11::connection();
    if (!c || !internalWinId()) return;
    const std::uint32_t values[] = {static_cast<std::uint32_t>(sibling), XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c, static_cast<xcb_window_t>(internalWinId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    x11::send();
}

void OverlayWindow::setInputRegion(const QRegion& local) {
    if (local == input_) return;
    inputRects_.clear();
    input_ = local;
    applyInputShape();
}

void OverlayWindow::setInputRects(const std::vector<Rect>& content) {
    const double h = contentHeight();
    std::vector<QRect> pixels;
    pixels.reserve(content.size());
    for (const Rect& r : content) {
        if (r.isEmpty()) continue;
        // Whole pixels that the rectangle touches, flipped to a top-left origin.
        const int left = int(std::floor(r.minX())), right = int(std::ceil(r.maxX()));
        const int top = int(std::floor(h - r.maxY())), bottom = int(std::ceil(h - r.minY()));
        pixels.emplace_back(left, top, right - left, bottom - top);
    }
    // A moving character sends the same outline, give or take a fraction of a point, every tick;
    // joining its strips into a region is the costly part.
    if (pixels == inputRects_) return;
    QRegion region;
    for (const QRect& r : pixels) region += r;
    setInputRegion(region);
    inputRects_ = std::move(pixels);
}

void OverlayWindow::setInputEverywhere() { setInputRegion(QRegion(0, 0, 1 << 15, 1 << 15)); }

void OverlayWindow::applyInputShape() {
    xcb_connection_t* c = x11::connection();
    if (!c || !internalWinId()) return;
    const double k = Screens::shared().space().pixelRatio();
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : input_) {
        auto px = [k](int v) { return static_cast<std::int16_t>(std::lround(v * k)); };
        auto len = [k](int v) { return static_cast<std::uint16_t>(std::lround(v * k)); };
        rects.push_back({px(r.x()), px(r.y()), len(r.width()), len(r.height())});
    }
    const auto window = static_cast<xcb_window_t>(internalWinId());
    if (shaped_.empty() || shaped_.front() != window) shaped_ = windowAndFrames(c, window);
    for (xcb_window_t w : shaped_)
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                             static_cast<std::uint32_t>(rects.size()), rects.data());
    x11::send();
}

void OverlayWindow::repaintDirectly(const QRegion& dirty) {
    if (!WindowCanvas::available()) {
        update(dirty);
        return;
    }
    const bool asked = !dirty_.isEmpty();
    dirty_ += dirty;
    if (asked || dirty_.isEmpty()) return;
    // Inside a batch the pixels leave with the frame's other requests, in its write.
    if (x11::Batch::atEnd([window = QPointer(this)] {
            if (window) window->paintDirty();
        }))
        return;
    QMetaObject::invokeMethod(this, &OverlayWindow::paintDirty, Qt::QueuedConnection);
}

void OverlayWindow::paintDirty() {
    const QRegion dirty = std::exchange(dirty_, QRegion());
    if (dirty.isEmpty()) return;
    const bool onScreen = isVisible() && !testAttribute(Qt::WA_DontShowOnScreen) && internalWinId();
    if (onScreen && canvas_.paint(static_cast<std::uint32_t>(internalWinId()), size(), devicePixelRatioF(), dirty,
                                  [&](QPainter& p) { drawContent(p, dirty); })) {
        paintedNow_ = true;
        return;
    }
    update(dirty);
}

bool OverlayWindow::nativeEvent(const QByteArray& type, void* message, qintptr* result) {
    if (type == "xcb_generic_event_t") {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto kind = event->response_type & 0x7F;
        // Qt answers an exposure with what its backing store holds, which is older than what was
        // painted past it: the window is painted anew instead.
        if (kind == XCB_EXPOSE && paintedNow_) update();
        // Once the window manager has put its frame around the window and mapped it, the frame
        // gets the same input shape.
        if (kind == XCB_CONFIGURE_NOTIFY && slack_ &&
            confirmsGeometry(*reinterpret_cast<const xcb_configure_notify_event_t*>(event), layer_ != Layer::aboveAll,
                             static_cast<xcb_window_t>(internalWinId()), placed_, devicePixelRatioF()))
            return true;
        if (kind == XCB_REPARENT_NOTIFY || kind == XCB_MAP_NOTIFY) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    shaped_.clear();
                    applyInputShape();
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::nativeEvent(type, message, result);
}

void OverlayWindow::setPaintedShape(const QRegion& local) {
    if (compositing()) {
        if (!mask().isEmpty()) clearMask();
    } else if (mask() != local) {
        setMask(local);
    }
    // Qt's bounding mask also cuts the input shape; ours is set again after it.
    applyInputShape();
}

bool OverlayWindow::compositing() {
    xcb_connection_t* c = x11::connection();
    if (!c) return false;
    const xcb_atom_t selection = x11::atom("_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

}  // namespace desktop
