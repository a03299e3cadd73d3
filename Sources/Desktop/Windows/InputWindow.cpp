#include "Desktop/Windows/InputWindow.hpp"

#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include "Desktop/X11.hpp"

namespace desktop {

// Qt hands the events of windows it does not know to the native event filters: this one passes
// the pointer events of input windows to their owners.
class InputWindow::Dispatch final : public QAbstractNativeEventFilter {
public:
    static Dispatch& shared() {
        static auto* dispatch = new Dispatch;  // lives as long as the program, after Qt too
        return *dispatch;
    }

    void add(xcb_window_t id, InputWindow& window) {
        if (!installed_ && QCoreApplication::instance()) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            installed_ = true;
        }
        windows_[id] = &window;
    }
    void remove(xcb_window_t id) {
        windows_.erase(id);
        pending_.erase(id);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (windows_.empty() || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto kind = event->response_type & 0x7F;
        if (kind == XCB_MAP_NOTIFY || kind == XCB_REPARENT_NOTIFY) {
            const xcb_window_t changed = kind == XCB_MAP_NOTIFY
                                             ? reinterpret_cast<const xcb_map_notify_event_t*>(event)->window
                                             : reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
            siblingChanged(changed);
            return false;  // the window's own
        }
        if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto& configure = *reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            siblingConfigured(configure.window, configure.above_sibling);
            return false;
        }
        PointerEvent pointer;
        switch (kind) {
            case XCB_BUTTON_PRESS: pointer.kind = PointerEvent::Kind::press; break;
            case XCB_BUTTON_RELEASE: pointer.kind = PointerEvent::Kind::release; break;
            case XCB_MOTION_NOTIFY: pointer.kind = PointerEvent::Kind::motion; break;
            case XCB_ENTER_NOTIFY: pointer.kind = PointerEvent::Kind::enter; break;
            case XCB_LEAVE_NOTIFY: pointer.kind = PointerEvent::Kind::leave; break;
            default: return false;
        }
        // The five events share the layout of a button press up to the state.
        const auto& e = *reinterpret_cast<const xcb_button_press_event_t*>(event);
        const auto found = windows_.find(e.event);
        if (found == windows_.end()) return false;
        if (pointer.kind == PointerEvent::Kind::enter || pointer.kind == PointerEvent::Kind::leave) {
            // A grab that starts or ends where the pointer already is moves it nowhere.
            const auto& crossing = *reinterpret_cast<const xcb_enter_notify_event_t*>(event);
            const bool entering = pointer.kind == PointerEvent::Kind::enter;
            if (crossing.mode != XCB_NOTIFY_MODE_NORMAL &&
                crossing.mode != (entering ? XCB_NOTIFY_MODE_UNGRAB : XCB_NOTIFY_MODE_GRAB))
                return true;
        }
        if (pointer.kind == PointerEvent::Kind::press || pointer.kind == PointerEvent::Kind::release)
            pointer.button = e.detail;
        pointer.root = QPoint(e.root_x, e.root_y);
        pointer.time = e.time;
        pointer.state = e.state;
        queue(e.event, pointer);
        return true;
    }

private:
    // Qt reads every X event that has come in before it turns to timers and posted events, and
    // more keep coming while a drag goes on: an owner that drew on each of them inside this filter
    // would hold the loop for the whole drag (a slow frame per motion starved the frame timers).
    // So the events are handed over once the filter returns, as Qt does with its own windows' input,
    // and of several motions in a row only the latest is kept.
    void queue(xcb_window_t id, const PointerEvent& pointer) {
        std::vector<PointerEvent>& waiting = pending_[id];
        if (pointer.kind == PointerEvent::Kind::motion && !waiting.empty() &&
            waiting.back().kind == PointerEvent::Kind::motion) {
            waiting.back() = pointer;
        } else {
            waiting.push_back(pointer);
        }
        if (!deliveryPosted_.insert(id).second) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, id] { deliver(id); }, Qt::QueuedConnection);
    }

    void deliver(xcb_window_t id) {
        deliveryPosted_.erase(id);
        const auto waiting = pending_.extract(id);
        if (waiting.empty()) return;
        for (const PointerEvent& pointer : waiting.mapped()) {
            const auto found = windows_.find(id);  // an owner may close its window on any event
            if (found == windows_.end()) return;
            if (found->second->onPointer) found->second->onPointer(pointer);
        }
    }

    // A window manager frames and stacks a window when it is mapped: input windows that sit above
    // it follow it there, once the event that told is handled.
    void siblingChanged(xcb_window_t sibling) {
        for (const auto& [id, window] : windows_) {
            if (window->sibling_ != sibling) continue;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, id = id, sibling] {
                    const auto found = windows_.find(id);
                    if (found == windows_.end() || found->second->sibling_ != sibling) return;
                    found->second->topLevel_ = 0;
                    found->second->stackAbove(sibling);
                },
                Qt::QueuedConnection);
        }
    }

    // When the window manager moves a sibling's frame in the stack (one that lies above the desktop
    // goes below the others once it is mapped, a full-screen window covers one that floats), the
    // input windows above it go with it. A frame that only moved keeps the window below it.
    void siblingConfigured(xcb_window_t frame, xcb_window_t below) {
        for (const auto& [id, window] : windows_) {
            if (!window->sibling_ || window->topLevel_ != frame) continue;
            const auto [seen, fresh] = below_.try_emplace(frame, below);
            if (!fresh && seen->second == below) continue;
            seen->second = below;
            window->restack(frame, XCB_STACK_MODE_ABOVE);
        }
    }

    std::unordered_map<xcb_window_t, InputWindow*> windows_;
    std::unordered_map<xcb_window_t, std::vector<PointerEvent>> pending_;
    std::unordered_set<xcb_window_t> deliveryPosted_;
    std::unordered_map<xcb_window_t, xcb_window_t> below_;  // what lay under each sibling's frame
    bool installed_ = false;
};

InputWindow::InputWindow() {
    xcb_connection_t* c = x11::connection();
    if (!c) return;
    id_ = xcb_generate_id(c);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                           XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                           XCB_EVENT_MASK_LEAVE_WINDOW};
    xcb_create_window(c, 0, id_, x11::root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(c);
    Dispatch::shared().add(id_, *this);
}

InputWindow::~InputWindow() {
    if (!id_) return;
    Dispatch::shared().remove(id_);
    if (xcb_connection_t* c = x11::connection()) {
        xcb_destroy_window(c, id_);
        xcb_flush(c);
    }
}

void InputWindow::setGeometry(const QRect& pixels) {
    const QRect wanted(pixels.topLeft(), pixels.size().expandedTo(QSize(1, 1)));
    if (wanted == geometry_) return;
    geometry_ = wanted;
    xcb_connection_t* c = x11::connection();
    if (!c || !id_) return;
    const std::uint32_t values[] = {static_cast<std::uint32_t>(wanted.x()), static_cast<std::uint32_t>(wanted.y()),
                                    static_cast<std::uint32_t>(wanted.width()),
                                    static_cast<std::uint32_t>(wanted.height())};
    xcb_configure_window(c, id_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    x11::send();
}

void InputWindow::map() {
    if (mapped_) return;
    mapped_ = true;
    xcb_connection_t* c = x11::connection();
    if (!c || !id_) return;
    xcb_map_window(c, id_);
    x11::send();
}

void InputWindow::unmap() {
    if (!mapped_) return;
    mapped_ = false;
    xcb_connection_t* c = x11::connection();
    if (!c || !id_) return;
    xcb_unmap_window(c, id_);
    x11::send();
}

void InputWindow::raise() {
    sibling_ = 0;
    restack(XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE);
}

void InputWindow::lower() {
    sibling_ = 0;
    restack(XCB_WINDOW_NONE, XCB_STACK_MODE_BELOW);
}

void InputWindow::stackAbove(std::uint32_t window) {
    xcb_connection_t* c = x11::connection();
    if (!c || !id_ || !window) return;
    // Looking the frame up takes round trips: once per sibling, and again when it is mapped or
    // framed.
    if (window != sibling_ || !topLevel_) {
        sibling_ = window;
        topLevel_ = x11::topLevel(window);
        // A frame is the window manager's: its restacking is told to this program only when asked
        // for. The program's own windows already tell it.
        if (topLevel_ != window) {
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, topLevel_, XCB_CW_EVENT_MASK, &mask);
        }
    }
    restack(topLevel_, XCB_STACK_MODE_ABOVE);
}

void InputWindow::restack(std::uint32_t sibling, std::uint32_t mode) {
    xcb_connection_t* c = x11::connection();
    if (!c || !id_) return;
    if (sibling == XCB_WINDOW_NONE) {
        xcb_configure_window(c, id_, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    } else {
        const std::uint32_t values[] = {sibling, mode};
        xcb_configure_window(c, id_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    }
    x11::send();
}

void InputWindow::setInputRegion(const QRegion& pixels) {
    if (pixels == input_) return;
    input_ = pixels;
    xcb_connection_t* c = x11::connection();
    if (!c || !id_) return;
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : pixels)
        rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                         static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id_, 0, 0,
                         static_cast<std::uint32_t>(rects.size()), rects.data());
    x11::send();
}

}  // namespace desktop
