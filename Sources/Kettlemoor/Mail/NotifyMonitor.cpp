#include "Kettlemoor/Mail/NotifyMonitor.hpp"

#include <gio/gio.h>

#include <string>

#include "Kettlemoor/Mail/SessionBus.hpp"

namespace kettlemoor {
namespace {

constexpr const char* notifications = "org.freedesktop.Notifications";
constexpr const char* bus = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";
constexpr int callTimeout = 5000;  // ms

using SessionBus::connect;
using SessionBus::disconnect;

// The reply of a call to the bus itself, or none.
GVariant* askBus(GDBusConnection* connection, const char* interface, const char* method, GVariant* arguments,
                 const char* replyType, GError** error) {
    return g_dbus_connection_call_sync(connection, bus, busPath, interface, method, arguments,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, callTimeout, nullptr, error);
}

// Runs on the bus library's thread for every message of the connection.
GDBusMessage* filter(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer heard) {
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
    if (g_strcmp0(g_dbus_message_get_interface(message), notifications) == 0 &&
        g_strcmp0(g_dbus_message_get_member(message), "Notify") == 0) {
        NotifyMonitor::read(g_dbus_message_get_body(message), *static_cast<const NotifyMonitor::Heard*>(heard));
    }
    // Every call a monitor sees was meant for someone else: none goes on to be answered here.
    g_object_unref(message);
    return nullptr;
}

}  // namespace

NotifyMonitor::NotifyMonitor(GDBusConnection* connection, Heard heard)
    : connection_(connection), heard_(std::move(heard)),
      filter_(g_dbus_connection_add_filter(connection_, filter, &heard_, nullptr)) {}

NotifyMonitor::~NotifyMonitor() {
    // Closing waits for the bus library's thread, which runs the filter, so once closed the filter
    // is not running and never runs again.
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_dbus_connection_remove_filter(connection_, filter_);
    g_object_unref(connection_);
}

NotifyMonitor::Started NotifyMonitor::start(Heard heard) {
    GDBusConnection* connection = connect();
    if (!connection) return {InboxAccess::missing, nullptr};
    std::unique_ptr<NotifyMonitor> monitor(new NotifyMonitor(connection, std::move(heard)));
    const gchar* rules[] = {"type='method_call',interface='org.freedesktop.Notifications',member='Notify'", nullptr};
    GError* error = nullptr;
    GVariant* reply = askBus(connection, "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
                             g_variant_new("(^asu)", rules, 0U), "()", &error);
    if (reply) {
        g_variant_unref(reply);
        return {InboxAccess::ok, std::move(monitor)};
    }
    const bool gone = g_dbus_connection_is_closed(connection) || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED);
    g_error_free(error);
    return {gone ? InboxAccess::missing : InboxAccess::denied, nullptr};
}

bool NotifyMonitor::watching() const { return !g_dbus_connection_is_closed(connection_); }

bool NotifyMonitor::serviceThere() {
    GDBusConnection* connection = connect();
    if (!connection) return false;
    bool there = false;
    if (GVariant* owned = askBus(connection, bus, "NameHasOwner", g_variant_new("(s)", notifications), "(b)", nullptr)) {
        gboolean has = FALSE;
        g_variant_get(owned, "(b)", &has);
        there = has;
        g_variant_unref(owned);
    }
    if (!there) {
        if (GVariant* names = askBus(connection, bus, "ListActivatableNames", nullptr, "(as)", nullptr)) {
            GVariant* list = g_variant_get_child_value(names, 0);
            GVariantIter iter;
            g_variant_iter_init(&iter, list);
            const gchar* name = nullptr;
            while (!there && g_variant_iter_next(&iter, "&s", &name)) there = g_strcmp0(name, notifications) == 0;
            g_variant_unref(list);
            g_variant_unref(names);
        }
    }
    disconnect(connection);
    return there;
}

void NotifyMonitor::read(GVariant* arguments, const Heard& heard) {
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout: only the
    // first and the "desktop-entry" member of the hints are looked at.
    const bool call = arguments && g_variant_is_of_type(arguments, G_VARIANT_TYPE_TUPLE);
    const gsize count = call ? g_variant_n_children(arguments) : 0;
    GVariant* app = count > 0 ? g_variant_get_child_value(arguments, 0) : nullptr;
    GVariant* hints = count > 6 ? g_variant_get_child_value(arguments, 6) : nullptr;
    GVariant* entry = hints && g_variant_is_of_type(hints, G_VARIANT_TYPE_VARDICT)
                          ? g_variant_lookup_value(hints, "desktop-entry", G_VARIANT_TYPE_STRING)
                          : nullptr;
    const auto text = [](GVariant* value) -> std::optional<std::string_view> {
        if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return std::nullopt;
        gsize length = 0;
        const gchar* chars = g_variant_get_string(value, &length);
        return std::string_view(chars, length);
    };
    heard(text(app).value_or(std::string_view()), text(entry));
    for (GVariant* value : {app, hints, entry}) {
        if (value) g_variant_unref(value);
    }
}

}  // namespace kettlemoor
