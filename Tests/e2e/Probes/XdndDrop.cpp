// Drops a file link or a text on the window under a point of the screen, the way a file manager
// does (the XDND protocol, version 5), since xdotool cannot drag between programs.
//   XdndDrop <x> <y> uri <file URL>   drops a text/uri-list
//   XdndDrop <x> <y> text <text>      drops plain text
// Exits 0 when the target took the drop, 1 when it refused it, 2 when no drop could be made.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Display* display = nullptr;

Atom atom(const char* name) { return XInternAtom(display, name, False); }

// The innermost window under the point that takes drops.
Window awareWindowAt(int x, int y, long& version) {
    const Window root = DefaultRootWindow(display);
    Window at = root;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (at != root &&
            XGetWindowProperty(display, at, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                               &data) == Success && data) {
            version = *reinterpret_cast<long*>(data);
            XFree(data);
            return at;
        }
        int childX = 0, childY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, at, x, y, &childX, &childY, &child) || child == None) return None;
        at = child;
    }
}

void send(Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    const long values[] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = values[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// The next event, or false after five seconds without one.
bool nextEvent(XEvent& event) {
    while (!XPending(display)) {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (poll(&fd, 1, 5000) <= 0) return false;
    }
    XNextEvent(display, &event);
    return true;
}

// A server time stamp, from a property change of our own window.
Time serverTime(Window window) {
    XSelectInput(display, window, PropertyChangeMask);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    while (nextEvent(event)) {
        if (event.type == PropertyNotify) return event.xproperty.time;
    }
    return CurrentTime;
}

void answer(const XSelectionRequestEvent& request, Atom type, const std::string& payload) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == type) {
        XChangeProperty(display, request.requestor, request.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
        reply.xselection.property = request.property;
    } else if (request.target == atom("TARGETS")) {
        const Atom targets[] = {type};
        XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 1);
        reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: XdndDrop <x> <y> uri|text <payload>\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) return 2;
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const bool uri = std::strcmp(argv[3], "uri") == 0;
    const Atom type = atom(uri ? "text/uri-list" : "text/plain;charset=utf-8");
    const std::string payload = uri ? std::string(argv[4]) + "\r\n" : std::string(argv[4]);

    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    const Time time = serverTime(source);
    XSetSelectionOwner(display, atom("XdndSelection"), source, time);
    long version = 0;
    const Window target = awareWindowAt(x, y, version);
    if (target == None) {
        std::fprintf(stderr, "no window under (%d, %d) takes drops\n", x, y);
        return 2;
    }
    const long used = version < 5 ? version : 5;
    send(target, atom("XdndEnter"), static_cast<long>(source), used << 24, static_cast<long>(type), 0, 0);
    send(target, atom("XdndPosition"), static_cast<long>(source), 0, static_cast<long>(x) << 16 | y,
         static_cast<long>(time), static_cast<long>(atom("XdndActionCopy")));

    bool dropped = false;
    XEvent event;
    while (nextEvent(event)) {
        if (event.type == SelectionRequest) {
            answer(event.xselectionrequest, type, payload);
        } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus") && !dropped) {
            if (!(event.xclient.data.l[1] & 1)) {
                send(target, atom("XdndLeave"), static_cast<long>(source), 0, 0, 0, 0);
                std::printf("refused on hover\n");
                return 1;
            }
            send(target, atom("XdndDrop"), static_cast<long>(source), 0, static_cast<long>(time), 0, 0);
            dropped = true;
        } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) {
            const bool taken = event.xclient.data.l[1] & 1;
            std::printf("%s\n", taken ? "taken" : "refused");
            return taken ? 0 : 1;
        }
    }
    std::fprintf(stderr, "the target did not answer\n");
    return 2;
}
