#include "Kettlemoor/Mail/Phone/ConversationWatch.hpp"

#include <gio/gio.h>

#include "Kettlemoor/Mail/SessionBus.hpp"

namespace kettlemoor::KdeConnect {

namespace {

constexpr const char* daemonName = "org.kde.kdeconnect";
constexpr const char* conversations = "org.kde.kdeconnect.device.conversations";
constexpr int askTimeout = 10'000;  // ms
// Android's message types and KDE Connect's event flags.
constexpr int received = 1;
constexpr int textEvent = 0x1;

GVariant* ask(GDBusConnection* bus, const char* name, const std::string& path, const char* interface,
               const char* method, GVariant* arguments, const char* replyType) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, name, path.c_str(), interface, method, arguments,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, askTimeout, nullptr, &error);
    if (error) g_error_free(error);
    return reply;
}

std::optional<std::string> owner(GDBusConnection* bus) {
    GVariant* reply = ask(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                           g_variant_new("(s)", daemonName), "(s)");
    if (!reply) return std::nullopt;
    const gchar* name = nullptr;
    g_variant_get(reply, "(&s)", &name);
    std::string owned = name;
    g_variant_unref(reply);
    return owned;
}

template <typename Number>
std::optional<Number> number(GVariant* value) {
    if (!value) return std::nullopt;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) return static_cast<Number>(g_variant_get_int32(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT64)) return static_cast<Number>(g_variant_get_int64(value));
    return std::nullopt;
}

// The first address of the message's list of (address) structures.
std::optional<std::string> firstAddress(GVariant* addresses) {
    if (!addresses || !g_variant_is_of_type(addresses, G_VARIANT_TYPE_ARRAY) || g_variant_n_children(addresses) == 0) {
        return std::nullopt;
    }
    GVariant* entry = g_variant_get_child_value(addresses, 0);
    std::optional<std::string> address;
    if (g_variant_is_of_type(entry, G_VARIANT_TYPE("(s)"))) {
        const gchar* chars = nullptr;
        g_variant_get(entry, "(&s)", &chars);
        address = chars;
    } else if (g_variant_is_of_type(entry, G_VARIANT_TYPE_STRING)) {
        address = g_variant_get_string(entry, nullptr);
    }
    g_variant_unref(entry);
    return address;
}

}  // namespace

std::optional<Text> text(GVariant* message) {
    if (!message) return std::nullopt;
    if (g_variant_is_of_type(message, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(message);
        auto read = text(inner);
        g_variant_unref(inner);
        return read;
    }
    if (!g_variant_is_of_type(message, G_VARIANT_TYPE_TUPLE) || g_variant_n_children(message) < 8) return std::nullopt;
    GVariant* fields[8];
    for (gsize i = 0; i < 8; ++i) fields[i] = g_variant_get_child_value(message, i);
    std::optional<Text> read;
    const auto event = number<int>(fields[0]);
    const auto date = number<long long>(fields[3]);
    const auto type = number<int>(fields[4]);
    const auto thread = number<long long>(fields[6]);
    const auto uid = number<int>(fields[7]);
    const auto from = firstAddress(fields[2]);
    if (event && (*event & textEvent) && g_variant_is_of_type(fields[1], G_VARIANT_TYPE_STRING) && date && type &&
        thread && uid && from) {
        read = Text{*thread, *uid, static_cast<double>(*date) / 1000, *from, g_variant_get_string(fields[1], nullptr),
                    *type == received};
    }
    for (GVariant* field : fields) g_variant_unref(field);
    return read;
}

ConversationWatch::ConversationWatch(GDBusConnection* connection, Phone phone, std::string owner, double since,
                                     Heard heard)
    : connection_(connection), phone_(std::move(phone)), path_("/modules/kdeconnect/devices/" + phone_.id),
      owner_(std::move(owner)), since_(since), heard_(std::move(heard)) {}

ConversationWatch::~ConversationWatch() {
    // Closing waits for the bus library's thread, which runs the filter, so once closed the filter
    // is not running and never runs again.
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    if (filter_) g_dbus_connection_remove_filter(connection_, filter_);
    g_object_unref(connection_);
}

GDBusMessage* ConversationWatch::filter(GDBusConnection*, GDBusMessage* message, int incoming, void* data) {
    auto& watch = *static_cast<ConversationWatch*>(data);
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL) return message;
    const char* member = g_dbus_message_get_member(message);
    // Anyone may send a signal to us: only KDE Connect's own, for the watched phone, are heard.
    if (g_strcmp0(g_dbus_message_get_sender(message), watch.owner_.c_str()) != 0 ||
        g_strcmp0(g_dbus_message_get_path(message), watch.path_.c_str()) != 0 ||
        g_strcmp0(g_dbus_message_get_interface(message), conversations) != 0 ||
        (g_strcmp0(member, "conversationCreated") != 0 && g_strcmp0(member, "conversationUpdated") != 0)) {
        return message;
    }
    GVariant* body = g_dbus_message_get_body(message);
    if (body && g_variant_is_of_type(body, G_VARIANT_TYPE("(v)"))) {
        GVariant* argument = g_variant_get_child_value(body, 0);
        const auto read = text(argument);
        g_variant_unref(argument);
        if (read && watch.fresh(*read)) watch.heard_(*read);
    }
    return message;
}

bool ConversationWatch::fresh(const Text& text) {
    std::lock_guard lock(mutex_);
    const bool known = !known_.insert({text.thread, text.uid}).second;
    return !known && text.incoming && text.date >= since_ - leeway;
}

std::unique_ptr<ConversationWatch> ConversationWatch::start(const Phone& phone, double now, Heard heard) {
    GDBusConnection* connection = SessionBus::connect();
    if (!connection) return nullptr;
    const auto named = owner(connection);
    if (!named) {
        SessionBus::disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<ConversationWatch> watch(new ConversationWatch(connection, phone, *named, now, std::move(heard)));
    watch->filter_ = g_dbus_connection_add_filter(connection, &ConversationWatch::filter, watch.get(), nullptr);
    const std::string rule = "type='signal',sender='" + std::string(daemonName) + "',interface='" + conversations +
                             "',path='" + watch->path_ + "'";
    GVariant* matched = ask(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "AddMatch", g_variant_new("(s)", rule.c_str()), "()");
    if (!matched) return nullptr;
    g_variant_unref(matched);
    // What KDE Connect already holds was there before the watch: noted, never heard.
    if (GVariant* active = ask(connection, daemonName, watch->path_, conversations, "activeConversations", nullptr, "(av)")) {
        GVariant* list = g_variant_get_child_value(active, 0);
        GVariantIter iter;
        g_variant_iter_init(&iter, list);
        while (GVariant* entry = g_variant_iter_next_value(&iter)) {
            if (const auto read = text(entry)) {
                std::lock_guard lock(watch->mutex_);
                watch->known_.insert({read->thread, read->uid});
            }
            g_variant_unref(entry);
        }
        g_variant_unref(list);
        g_variant_unref(active);
    }
    // The phone answers with the newest message of each thread, and sends each new one after.
    if (GVariant* asked = ask(connection, daemonName, watch->path_, conversations, "requestAllConversationThreads",
                               nullptr, nullptr)) {
        g_variant_unref(asked);
    }
    return watch;
}

bool ConversationWatch::watching() const {
    if (g_dbus_connection_is_closed(connection_)) return false;
    return owner(connection_) == owner_;
}

}  // namespace kettlemoor::KdeConnect
