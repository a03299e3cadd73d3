#include "Desktop/Windows/WindowWatch.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include "Desktop/X11.hpp"

namespace desktop {

// Reads the events Qt hands every native filter and gathers those about the watched windows and
// the window manager's list; the burst is told once Qt has read it, as a queued call.
class WindowWatch::Events final : public QAbstractNativeEventFilter {
public:
    explicit Events(WindowWatch& watch) : watch_(watch) {
        for (std::size_t i = 0; i < rootNames.size(); ++i) rootAtoms_[i] = x11::atom(rootNames[i]);
        for (std::size_t i = 0; i < windowNames.size(); ++i) windowAtoms_[i] = x11::atom(windowNames[i]);
        root_ = x11::root();
        x11::addEvents(root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
        x11::send();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
            case XCB_CONFIGURE_NOTIFY:
                moved(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
                break;
            case XCB_MAP_NOTIFY: moved(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window); break;
            case XCB_UNMAP_NOTIFY: moved(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window); break;
            case XCB_DESTROY_NOTIFY: gone(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window); break;
            // Framed anew: the next watch looks the frame up again.
            case XCB_REPARENT_NOTIFY: gone(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window); break;
            case XCB_PROPERTY_NOTIFY: {
                const auto& property = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (property.window == root_) {
                    if (std::ranges::find(rootAtoms_, property.atom) == rootAtoms_.end()) break;
                    pending_.list = true;
                    post();
                } else if (std::ranges::find(windowAtoms_, property.atom) != windowAtoms_.end()) {
                    moved(property.window);
                }
                break;
            }
            default: break;
        }
        return false;  // the events are the window's own, and Qt's
    }

private:
    static constexpr std::array rootNames{"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_CURRENT_DESKTOP"};
    static constexpr std::array windowNames{"_NET_WM_STATE", "_NET_WM_DESKTOP", "_NET_FRAME_EXTENTS",
                                            "_GTK_FRAME_EXTENTS"};

    void moved(xcb_window_t window) {
        const auto found = watch_.watched_.find(window);
        if (found == watch_.watched_.end()) return;
        if (std::ranges::find(pending_.windows, found->second) == pending_.windows.end())
            pending_.windows.push_back(found->second);
        post();
    }

    void gone(xcb_window_t window) {
        const auto found = watch_.watched_.find(window);
        if (found == watch_.watched_.end()) return;
        moved(window);
        std::erase_if(watch_.watched_, [client = found->second](const auto& entry) { return entry.second == client; });
    }

    void post() {
        if (posted_) return;
        posted_ = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                posted_ = false;
                watch_.heard(std::exchange(pending_, {}));
            },
            Qt::QueuedConnection);
    }

    WindowWatch& watch_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, rootNames.size()> rootAtoms_{};
    std::array<xcb_atom_t, windowNames.size()> windowAtoms_{};
    WindowChanges pending_;
    bool posted_ = false;
};

WindowWatch::WindowWatch() {
    if (!x11::connection() || !QCoreApplication::instance()) return;
    // Lives as long as the program, after Qt too; held here, where the leak checker still sees it
    // once the application that listed it has gone.
    static Events* const filter = new Events(*this);
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

WindowWatch& WindowWatch::shared() {
    static auto* watch = new WindowWatch;
    return *watch;
}

void WindowWatch::watch(std::uint32_t window) {
    if (!x11::connection() || !window || watched_.contains(window)) return;
    watched_.emplace(window, window);
    x11::addEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    // The window manager moves its frame, not the window inside it.
    const xcb_window_t frame = x11::topLevel(window);
    if (frame != window) {
        watched_.emplace(frame, window);
        x11::addEvents(frame, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }
    x11::send();
}

void WindowWatch::heard(const WindowChanges& changes) { changed.emit(changes); }

}  // namespace desktop
