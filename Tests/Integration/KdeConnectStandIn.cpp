// KDE Connect's daemon for the tests: owns org.kde.kdeconnect on the session bus and answers for
// the phones named on the command line, as "id,name,paired,reachable,texts" (the last three 0 or
// 1): the daemon's device list, each device's name and whether it has the text-message plugin.
// A phone that takes texts has the conversations of the text-message plugin: one old text held
// in KDE Connect's cache, and one more the phone sends when asked for its threads. The test's
// own interface "org.kde.kdeconnect.standin" of each device makes a text arrive:
// arrive(from, body, date in ms, Android's type: 1 received, 2 sent), as the phone's plugin
// announces it. Prints "ready" once it owns the name, and "threads asked of <id>" when a
// phone's threads are asked for; ends on SIGTERM.
#include <gio/gio.h>
#include <glib-unix.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// GIO checks each call against this description before a handler runs, so the handlers can unpack
// their arguments with fixed formats.
constexpr const char* daemonXml =
    "<node><interface name='org.kde.kdeconnect.daemon'>"
    "<method name='devices'><arg type='b' direction='in'/><arg type='b' direction='in'/>"
    "<arg type='as' direction='out'/></method>"
    "</interface></node>";
// All three interfaces are put on every phone's path, even one without texts; `deviceCall` then
// answers for the conversations as if the interface were not there.
constexpr const char* deviceXml =
    "<node><interface name='org.kde.kdeconnect.device'>"
    "<method name='hasPlugin'><arg type='s' direction='in'/><arg type='b' direction='out'/></method>"
    "<property name='name' type='s' access='read'/>"
    "</interface>"
    "<interface name='org.kde.kdeconnect.device.conversations'>"
    "<method name='activeConversations'><arg type='av' direction='out'/></method>"
    "<method name='requestAllConversationThreads'/>"
    "<signal name='conversationCreated'><arg type='v'/></signal>"
    "<signal name='conversationUpdated'><arg type='v'/></signal>"
    "</interface>"
    "<interface name='org.kde.kdeconnect.standin'>"
    "<method name='arrive'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='x' direction='in'/><arg type='i' direction='in'/></method>"
    "</interface></node>";
constexpr const char* conversations = "org.kde.kdeconnect.device.conversations";

// One message as KDE Connect's plugin carries it: event, body, addresses, date (ms), type, read,
// thread, uid, SIM, attachments.
struct Message {
    std::string from, body;
    std::int64_t date = 0;
    std::int32_t type = 1;
    std::int64_t thread = 0;
    std::int32_t uid = 0;
};

// The values are passed as C varargs, so each must have exactly the width its format letter
// expects: that is why -1 is cast to 64 bits for the "x". The null at the end makes an empty
// attachment list. The result is a floating reference, which the builder or call it is handed to
// takes over.
GVariant* variant(const Message& m) {
    GVariantBuilder addresses;
    g_variant_builder_init(&addresses, G_VARIANT_TYPE("a(s)"));
    g_variant_builder_add(&addresses, "(s)", m.from.c_str());
    return g_variant_new_variant(g_variant_new("(isa(s)xiixixa(xsss))", 1, m.body.c_str(), &addresses, m.date, m.type, 1,
                                               m.thread, m.uid, std::int64_t(-1), nullptr));
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct Phone {
    std::string id, name;
    bool paired = false, reachable = false, texts = false;
    std::vector<Message> cached;  // what KDE Connect holds
    std::vector<Message> older;   // what the phone sends when asked for its threads
    // The id becomes part of a D-Bus object path, so it may hold only letters, digits and
    // underscores, as in "b_pixel".
    std::string path() const { return "/modules/kdeconnect/devices/" + id; }
};
// Filled completely before any object is registered: GIO keeps pointers to the elements, and a
// later push_back could move them.
std::vector<Phone> phones;
GDBusConnection* bus = nullptr;
// Starts above the uids 1 and 2 of the prepared texts, so the first text to arrive gets 101 and no
// uid is given twice.
std::int32_t lastUid = 100;

// Goes out with no destination, so every listener on the bus that subscribed gets it. "@v" takes
// the variant already built.
void announce(const Phone& phone, const char* signal, const Message& message) {
    g_dbus_connection_emit_signal(bus, nullptr, phone.path().c_str(), conversations, signal,
                                  g_variant_new("(@v)", variant(message)), nullptr);
}

void daemonCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* arguments,
                GDBusMethodInvocation* invocation, gpointer) {
    gboolean reachable = FALSE, paired = FALSE;
    g_variant_get(arguments, "(bb)", &reachable, &paired);
    GVariantBuilder ids;
    g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
    for (const Phone& phone : phones) {
        // Each flag is a filter that counts only when set. For "b_pixel,Pixel,1,0,1", asking for
        // reachable phones leaves it out, while asking for paired ones alone lists it.
        if ((!reachable || phone.reachable) && (!paired || phone.paired)) g_variant_builder_add(&ids, "s", phone.id.c_str());
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &ids));
}

// One handler serves the three interfaces of a phone: the interface name picks the branch, and
// what is left at the end is hasPlugin, the only other method described. `data` is the phone
// registered with the path. Each way through must answer the invocation exactly once, or the
// caller waits until its timeout.
void deviceCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* method,
                GVariant* arguments, GDBusMethodInvocation* invocation, gpointer data) {
    Phone& phone = *static_cast<Phone*>(data);
    if (std::string_view(interface) == conversations) {
        if (!phone.texts) {
            return g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownInterface",
                                                              "no text-message plugin");
        }
        // Lists only what is cached; the older texts can be had only by asking for the threads.
        if (std::string_view(method) == "activeConversations") {
            GVariantBuilder list;
            g_variant_builder_init(&list, G_VARIANT_TYPE("av"));
            for (const Message& message : phone.cached) g_variant_builder_add_value(&list, variant(message));
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(av)", &list));
        }
        // The reply goes out before the signals, so the caller has its answer before the texts
        // begin to come in.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        std::printf("threads asked of %s\n", phone.id.c_str());
        // Output to a pipe is held back in a buffer, so a reader would not see the line without
        // this.
        std::fflush(stdout);
        // Nothing is moved from `older` to `cached`, so asking again announces the same texts with
        // the same uids.
        for (const Message& message : phone.older) announce(phone, "conversationCreated", message);
        for (const Message& message : phone.cached) announce(phone, "conversationUpdated", message);
        return;
    }
    if (std::string_view(interface) == "org.kde.kdeconnect.standin") {
        const gchar* from = nullptr;
        const gchar* body = nullptr;
        gint64 date = 0;
        gint32 type = 0;
        // "&s" only borrows the strings from `arguments`; the Message below makes its own copies.
        g_variant_get(arguments, "(&s&sxi)", &from, &body, &date, &type);
        // A date of 0 becomes the present time. The thread is the low 16 bits of the sender's
        // hash, from 0 to 65535, so texts from one sender always share a thread.
        Message message{from, body, date ? date : nowMs(), type, static_cast<std::int64_t>(std::hash<std::string>()(from) & 0xffff),
                        ++lastUid};
        // Kept, so that a later request for the threads tells this text again under the same uid.
        phone.cached.push_back(message);
        // Announced before the reply: once the caller's `arrive` returns, the signal is already on
        // its way, and texts sent one after another keep their order.
        announce(phone, "conversationUpdated", message);
        return g_dbus_method_invocation_return_value(invocation, nullptr);
    }
    const gchar* plugin = nullptr;
    g_variant_get(arguments, "(&s)", &plugin);
    // Any other plugin name gets false, also on a phone that takes texts.
    const bool has = std::string_view(plugin) == "kdeconnect_sms" && phone.texts;
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", has));
}

// "name" is the only property described, so which one was asked for need not be checked.
GVariant* deviceProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                         gpointer phone) {
    return g_variant_new_string(static_cast<Phone*>(phone)->name.c_str());
}

// The slots are method call, property read and property write; this interface has no properties.
const GDBusInterfaceVTable daemonTable = {daemonCall, nullptr, nullptr, {nullptr}};
const GDBusInterfaceVTable deviceTable = {deviceCall, deviceProperty, nullptr, {nullptr}};

gboolean quit(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    // The test may stop reading once it saw "ready".
    std::signal(SIGPIPE, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
        // A field left out at the end reads as empty and so counts as 0. A name cannot contain a
        // comma.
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
        if (phone.texts) {
            const std::int64_t day = 24 * 3600 * 1000;
            // The two prepared texts differ in thread (7 and 8) and in uid (1 and 2), so a client
            // can tell them apart. Their dates lie one and seven days back, before any watch the
            // test starts.
            phone.cached.push_back({"010-9999-0000", "어제 문자", nowMs() - day, 1, 7, 1});
            phone.older.push_back({"010-8888-0000", "지난주 문자", nowMs() - 7 * day, 1, 8, 2});
        }
        phones.push_back(phone);
    }
    GError* error = nullptr;
    // Each step from here runs only if the one before it worked, so `error` holds the first
    // failure and is never set a second time, which GLib does not allow.
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusNodeInfo* daemon = bus ? g_dbus_node_info_new_for_xml(daemonXml, &error) : nullptr;
    GDBusNodeInfo* device = daemon ? g_dbus_node_info_new_for_xml(deviceXml, &error) : nullptr;
    bool registered = device && g_dbus_connection_register_object(bus, "/modules/kdeconnect", daemon->interfaces[0],
                                                                  &daemonTable, nullptr, nullptr, &error);
    // By reference, since the address of the element itself goes to GIO as the handler's data.
    for (Phone& phone : phones) {
        for (int i = 0; device && device->interfaces[i]; ++i) {
            registered = registered && g_dbus_connection_register_object(bus, phone.path().c_str(), device->interfaces[i],
                                                                         &deviceTable, &phone, nullptr, &error);
        }
    }
    if (!registered) {
        std::fprintf(stderr, "stand-in: %s\n", error ? error->message : "no bus");
        return 1;
    }
    // The name is asked for only after all objects are registered, so whoever sees the name on the
    // bus also finds every phone behind it.
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "RequestName", g_variant_new("(su)", "org.kde.kdeconnect", 4U),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    // Stays 0 when the call itself failed, so that case ends in the branch below as well.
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
    // GLib runs `quit` from the main loop and not inside a signal handler, where stopping the loop
    // would not be allowed. It is set up before "ready" is printed, so a parent that waited for
    // the line can end the process in an orderly way.
    g_unix_signal_add(SIGTERM, quit, loop);
    std::printf("ready\n");
    std::fflush(stdout);
    g_main_loop_run(loop);
    return 0;
}
