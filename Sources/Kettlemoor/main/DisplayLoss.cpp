#include "Kettlemoor/main/DisplayLoss.hpp"

#include <dlfcn.h>
#include <glib.h>

#include <cstring>

#include <QGuiApplication>

#include "Desktop/X11.hpp"
#include "Platform/ProgramEnd.hpp"

// Xlib comes last: its macros (None, Bool, Status...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace kettlemoor {
namespace {

struct Watch {
    GSource source;
    xcb_connection_t* connection;
    std::function<void()>* lost;
};

// Once the end has begun the watch has done its part: a broken connection stays broken, and a
// source ready on every turn would keep GLib from the less urgent ones (the work posted to the main
// thread that the end's wait runs) and from ever sleeping.
bool broken(GSource* source) {
    return !platform::ProgramEnd::begun() && xcb_connection_has_error(reinterpret_cast<Watch*>(source)->connection) != 0;
}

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

// Qt's X11 platform reads its events from a source of its own at the default priority, and ends
// the process as soon as it finds the connection broken. The reader thread breaks it at any
// moment, also after GLib asked the watch above and before it runs Qt's source in the same turn.
// Qt's source therefore goes through this guard, which calls `lost` in Qt's stead: GLib takes a
// source's functions from the source each time, so the guard's copy stands in for Qt's table.
// There is one guard, as there is one connection.
struct PlatformGuard {
    GSource* source = nullptr;
    const GSourceFuncs* qtFuncs = nullptr;
    GSourceFuncs funcs{};
    xcb_connection_t* connection = nullptr;
    std::function<void()>* lost = nullptr;
};
PlatformGuard guard;

gboolean guardedDispatch(GSource* source, GSourceFunc callback, gpointer data) {
    if (xcb_connection_has_error(guard.connection)) {
        (*guard.lost)();
        return G_SOURCE_CONTINUE;
    }
    return guard.qtFuncs->dispatch(source, callback, data);
}

bool fromQtsX11Platform(const GSource* source) {
    Dl_info where{};
    return dladdr(reinterpret_cast<const void*>(source->source_funcs->dispatch), &where) != 0 &&
           where.dli_fname && std::strstr(where.dli_fname, "XcbQpa");
}

// GLib lists no context's sources, but it numbers them in turn: those attached so far have
// numbers below that of a source attached now.
GSource* qtsX11Source(GMainContext* context) {
    GSource* probe = g_idle_source_new();
    const guint next = g_source_attach(probe, context);
    g_source_destroy(probe);
    g_source_unref(probe);
    for (guint id = 1; id < next; ++id) {
        GSource* source = g_main_context_find_source_by_id(context, id);
        if (source && fromQtsX11Platform(source)) return source;
    }
    return nullptr;
}

// Xlib's own answer to a broken connection prints and exits; the call that met it fails instead,
// and the watch above ends the program.
//
// Between requests Xlib lends its output buffer's room to xcb by closing it (its end at its start)
// and opens it again when it takes the connection back, which it never does once the connection
// is broken: the next request (Qt titles every window it makes through Xlib) then finds no room and
// writes through a null pointer. The buffer opened again to the least size Xlib ever gives it,
// later requests fill it and are dropped, as everything Xlib sends after the break is.
int failTheCall(Display* display) {
    if (display->bufmax == display->buffer) display->bufmax = display->buffer + BUFSIZE;
    return 0;
}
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
    if (GSource* qt = qtsX11Source(g_main_context_default())) {
        guard.source = g_source_ref(qt);
        guard.qtFuncs = qt->source_funcs;
        guard.funcs = *qt->source_funcs;
        guard.funcs.dispatch = guardedDispatch;
        guard.connection = connection;
        guard.lost = watch->lost;
        qt->source_funcs = &guard.funcs;
    }
    if (auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x && x->display()) {
        XSetIOErrorExitHandler(x->display(), stayAlive, nullptr);
        qtHandler_ = XSetIOErrorHandler(failTheCall);
    }
}

DisplayLoss::~DisplayLoss() {
    if (!source_) return;
    if (qtHandler_) XSetIOErrorHandler(qtHandler_);
    if (guard.source) {
        guard.source->source_funcs = guard.qtFuncs;
        g_source_unref(guard.source);
        guard = {};
    }
    delete reinterpret_cast<Watch*>(source_)->lost;
    g_source_destroy(source_);
    g_source_unref(source_);
}

}  // namespace kettlemoor
