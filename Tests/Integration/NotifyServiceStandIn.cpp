// A notification service for the tests: owns org.freedesktop.Notifications on the session bus,
// answers every call as a real service would and shows nothing. Prints "ready" once it owns the
// name; ends on SIGTERM.
#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <string_view>

namespace {

// GDBus checks each call against this description before answer() runs: undeclared methods and
// arguments of other types are refused there. The replies built in answer() must match the out
// arguments given here.
constexpr const char* introspection =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "</interface></node>";

// Raised before it is used, so the first notification gets id 1 and 0 is not handed out at the
// start.
guint32 shown = 0;

void answer(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
            GDBusMethodInvocation* invocation, gpointer) {
    const std::string_view name(method);
    if (name == "Notify") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++shown));
    } else if (name == "GetCapabilities") {
        // The "^as" format reads the array up to its null entry.
        const gchar* capabilities[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "bramblewick", "1", "1.2"));
    } else {
        // CloseNotification ends up here and gets an empty reply. Every branch has to reply, or
        // the caller would wait until its call times out.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// The interface declares no properties, so the getter and setter stay null.
const GDBusInterfaceVTable vtable = {answer, nullptr, nullptr, {nullptr}};

gboolean quit(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusNodeInfo* node = bus ? g_dbus_node_info_new_for_xml(introspection, &error) : nullptr;
    // The object is registered before the name is requested, so whoever sees the name owned can
    // already call it.
    if (!node || !g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                                    nullptr, nullptr, &error)) {
        std::fprintf(stderr, "stand-in: %s\n", error ? error->message : "no bus");
        return 1;
    }
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4U),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    guint32 reply = 0;
    if (owned) g_variant_get(owned, "(u)", &reply);
    // A failed call leaves reply at 0 and ends here too. Since "ready" is not printed, a test
    // waiting for that line reads the end of the pipe instead.
    if (reply != 1) {
        std::fprintf(stderr, "stand-in: the name is taken\n");
        return 1;
    }
    g_variant_unref(owned);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // Installed before "ready" goes out, so a SIGTERM sent right after that line still ends the
    // loop in order.
    g_unix_signal_add(SIGTERM, quit, loop);
    std::printf("ready\n");
    // Output to a pipe is buffered in full, so without the flush the line would stay in this
    // process and its reader would keep waiting.
    std::fflush(stdout);
    g_main_loop_run(loop);
    return 0;
}
