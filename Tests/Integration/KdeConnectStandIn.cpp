// KDE Connect's daemon for the tests: owns org.kde.kdeconnect on the session bus and answers for
// the phones named on the command line, as "id,name,paired,reachable,texts" (the last three 0 or
// 1): the daemon's device list, each device's name and whether it has the text-message plugin.
// Prints "ready" once it owns the name; ends on SIGTERM.
#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* daemonXml =
    "<node><interface name='org.kde.kdeconnect.daemon'>"
    "<method name='devices'><arg type='b' direction='in'/><arg type='b' direction='in'/>"
    "<arg type='as' direction='out'/></method>"
    "</interface></node>";
constexpr const char* deviceXml =
    "<node><interface name='org.kde.kdeconnect.device'>"
    "<method name='hasPlugin'><arg type='s' direction='in'/><arg type='b' direction='out'/></method>"
    "<property name='name' type='s' access='read'/>"
    "</interface></node>";

struct Phone {
    std::string id, name;
    bool paired = false, reachable = false, texts = false;
};
std::vector<Phone> phones;

void daemonCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* arguments,
                GDBusMethodInvocation* invocation, gpointer) {
    gboolean reachable = FALSE, paired = FALSE;
    g_variant_get(arguments, "(bb)", &reachable, &paired);
    GVariantBuilder ids;
    g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
    for (const Phone& phone : phones) {
        if ((!reachable || phone.reachable) && (!paired || phone.paired)) g_variant_builder_add(&ids, "s", phone.id.c_str());
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &ids));
}

void deviceCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* arguments,
                GDBusMethodInvocation* invocation, gpointer phone) {
    const gchar* plugin = nullptr;
    g_variant_get(arguments, "(&s)", &plugin);
    const bool has = std::string_view(plugin) == "kdeconnect_sms" && static_cast<Phone*>(phone)->texts;
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", has));
}

GVariant* deviceProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                         gpointer phone) {
    return g_variant_new_string(static_cast<Phone*>(phone)->name.c_str());
}

const GDBusInterfaceVTable daemonTable = {daemonCall, nullptr, nullptr, {nullptr}};
const GDBusInterfaceVTable deviceTable = {deviceCall, deviceProperty, nullptr, {nullptr}};

gboolean quit(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::istringstream fields(argv[i]);
        Phone phone;
        std::string paired, reachable, texts;
        std::getline(fields, phone.id, ',');
        std::getline(fields, phone.name, ',');
        std::getline(fields, paired, ',');
        std::getline(fields, reachable, ',');
        std::getline(fields, texts, ',');
        phone.paired = paired == "1";
        phone.reachable = reachable == "1";
        phone.texts = texts == "1";
        phones.push_back(phone);
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusNodeInfo* daemon = bus ? g_dbus_node_info_new_for_xml(daemonXml, &error) : nullptr;
    GDBusNodeInfo* device = daemon ? g_dbus_node_info_new_for_xml(deviceXml, &error) : nullptr;
    bool registered = device && g_dbus_connection_register_object(bus, "/modules/kdeconnect", daemon->interfaces[0],
                                                                  &daemonTable, nullptr, nullptr, &error);
    for (Phone& phone : phones) {
        const std::string path = "/modules/kdeconnect/devices/" + phone.id;
        registered = registered && g_dbus_connection_register_object(bus, path.c_str(), device->interfaces[0],
                                                                     &deviceTable, &phone, nullptr, &error);
    }
    if (!registered) {
        std::fprintf(stderr, "stand-in: %s\n", error ? error->message : "no bus");
        return 1;
    }
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "RequestName", g_variant_new("(su)", "org.kde.kdeconnect", 4U),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    guint32 reply = 0;
    if (owned) {
        g_variant_get(owned, "(u)", &reply);
        g_variant_unref(owned);
    }
    if (reply != 1) {
        std::fprintf(stderr, "stand-in: the name is taken\n");
        return 1;
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, quit, loop);
    std::printf("ready\n");
    std::fflush(stdout);
    g_main_loop_run(loop);
    return 0;
}
