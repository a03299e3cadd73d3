/*
 * Opens a second X connection, selects raw button presses on the root window and passes buttons 1
 * to 3 to the callback. A socket notifier wakes drain, which empties the event queue. When opening
 * fails the connection is dropped, and that null pointer is what watching reports.
 */
#include "Desktop/DesktopPresses.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <QSocketNotifier>

namespace desktop {

struct DesktopPresses::Connection {
    Display* display = nullptr;
    int opcode = 0;
    std::unique_ptr<QSocketNotifier> readable;
    std::function<void(int)> pressed;
    bool lost = false;

    ~Connection() {
        // The notifier watches the display's descriptor, so it must go before the display is
        // closed.
        readable.reset();
        if (display) XCloseDisplay(display);
    }

    bool open() {
        display = XOpenDisplay(nullptr);
        if (!display) return false;
        // When the server goes, the presses stop and the program goes on to its own end, which
        // its main connection sets off.
        XSetIOErrorExitHandler(display, [](Display*, void* self) { static_cast<Connection*>(self)->lost = true; }, this);
        int event = 0, error = 0;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
        int major = 2, minor = 1;  // raw events reach every client from 2.1 on, grabs or not
        if (XIQueryVersion(display, &major, &minor) != Success) return false;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawButtonPress);
        XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
        XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
        // Without this the selection could sit in Xlib's buffer: drain would flush it, but runs
        // only once the server has written.
        XFlush(display);
        return true;
    }

    void drain() {
        // XPending may move several events from the socket into Xlib's queue; one left there would
        // not wake the notifier again.
        while (!lost && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            // XGetEventData is tested last, so an event skipped here has no data to free.
            if (cookie.type != GenericEvent || cookie.extension != opcode || !XGetEventData(display, &cookie)) continue;
            const int button = cookie.evtype == XI_RawButtonPress ? static_cast<XIRawEvent*>(cookie.data)->detail : 0;
            XFreeEventData(display, &cookie);
            // Buttons 4 to 7 are the wheel's steps, not presses.
            if (button >= 1 && button <= 3) pressed(button);
        }
        // A dead connection's socket can stay readable, which would wake the notifier over and
        // over.
        if (lost) readable->setEnabled(false);
    }
};

DesktopPresses::DesktopPresses(std::function<void(int button)> pressed) : connection_(std::make_unique<Connection>()) {
    connection_->pressed = std::move(pressed);
    if (!connection_->open()) {
        connection_.reset();
        return;
    }
    Connection* c = connection_.get();
    c->readable = std::make_unique<QSocketNotifier>(ConnectionNumber(c->display), QSocketNotifier::Read);
    QObject::connect(c->readable.get(), &QSocketNotifier::activated, [c] { c->drain(); });
}

DesktopPresses::~DesktopPresses() = default;

bool DesktopPresses::watching() const { return connection_ != nullptr; }

}  // namespace desktop
