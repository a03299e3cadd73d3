/*
 * Asks the screen-saver extension for the idle time over Qt's own X connection, and returns
 * nothing as soon as a step towards it fails.
 */
#include "Desktop/IdleTime.hpp"

#include <QGuiApplication>

// Xlib comes last: its macros (None, Bool, Status...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace desktop {

std::optional<double> idleSeconds() {
    if (!qGuiApp) return std::nullopt;
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x ? x->display() : nullptr;
    if (!display) return std::nullopt;
    int events = 0, errors = 0;
    if (!XScreenSaverQueryExtension(display, &events, &errors)) return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    std::optional<double> seconds;
    // The server counts milliseconds: 2500 becomes 2.5. A failed query leaves the result empty but
    // still reaches XFree.
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) seconds = info->idle / 1000.0;
    XFree(info);
    return seconds;
}

}  // namespace desktop
