#include "Kettlemoor/main/DisplayLoss.hpp"

#include <glib.h>

#include <QGuiApplication>

#include "Desktop/X11.hpp"

// Xlib comes last: its macros (None, Bool, Status...) clash with Qt's names.
#include <X11/Xlib.h>

namespace kettlemoor {
namespace {

struct Watch {
    GSource source;
    xcb_connection_t* connection;
    std::function<void()>* lost;
};

bool broken(GSource* source) { return xcb_connection_has_error(reinterpret_cast<Watch*>(source)->connection) != 0; }

gboolean prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return broken(source);
}

gboolean check(GSource* source) { return broken(source); }

gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
    (*reinterpret_cast<Watch*>(source)->lost)();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs watchFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

// Xlib's own answer to a broken connection prints and exits; the call that met it fails instead,
// and the watch above ends the program.
int failTheCall(Display*) { return 0; }
void stayAlive(Display*, void*) {}

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> lost) {
    auto* connection = desktop::x11::connection();
    if (!connection) return;
    source_ = g_source_new(&watchFuncs, sizeof(Watch));
    auto* watch = reinterpret_cast<Watch*>(source_);
    watch->connection = connection;
    watch->lost = new std::function<void()>(std::move(lost));
    // GLib dispatches only the most urgent of the sources ready together, so the one of Qt's X11
    // events, at the default priority, waits while this one is ready.
    g_source_set_priority(source_, G_PRIORITY_HIGH);
    g_source_attach(source_, g_main_context_default());
    if (auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x && x->display()) {
        XSetIOErrorExitHandler(x->display(), stayAlive, nullptr);
        qtHandler_ = XSetIOErrorHandler(failTheCall);
    }
}

DisplayLoss::~DisplayLoss() {
    if (!source_) return;
    if (qtHandler_) XSetIOErrorHandler(qtHandler_);
    delete reinterpret_cast<Watch*>(source_)->lost;
    g_source_destroy(source_);
    g_source_unref(source_);
}

}  // namespace kettlemoor
