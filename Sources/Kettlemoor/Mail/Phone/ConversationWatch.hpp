#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;
typedef struct _GDBusMessage GDBusMessage;

namespace kettlemoor::KdeConnect {

// One text message as KDE Connect's conversations interface carries it.
struct Text {
    long long thread = 0;
    int uid = 0;
    double date = 0;  // seconds since 1970
    std::string from;  // the other party's address, mostly a phone number
    std::string body;
    bool incoming = false;
    friend bool operator==(const Text&, const Text&) = default;
};

// The message in a conversation signal's argument or an entry of activeConversations: the
// structure itself or a variant holding it (event, body, addresses, date in ms, type, read,
// thread, uid, ...). None for another shape or a message without text.
std::optional<Text> text(GVariant* message);

// Follows the text messages of one phone on a connection of its own: asks KDE Connect for the
// phone's conversations and hears the signals it sends as texts come in. Only texts received
// from someone, and newer than the watch (a minute's leeway for the phone's clock), reach
// `heard`, each once; those KDE Connect already held when the watch started never do. `heard`
// runs on the bus library's thread.
class ConversationWatch {
public:
    using Heard = std::function<void(const Text& text)>;
    static constexpr double leeway = 60;  // seconds

    // Blocks while it asks the bus; none without a session bus or KDE Connect on it. `now` is
    // the time of the start, in seconds since 1970.
    static std::unique_ptr<ConversationWatch> start(const Phone& phone, double now, Heard heard);
    ~ConversationWatch();
    ConversationWatch(const ConversationWatch&) = delete;
    ConversationWatch& operator=(const ConversationWatch&) = delete;

    const Phone& phone() const { return phone_; }
    // False once the bus has gone away or KDE Connect was restarted. Blocks while it asks the bus.
    bool watching() const;

    // Whether the text counts as new, noting it as known. Any thread.
    bool fresh(const Text& text);

private:
    ConversationWatch(GDBusConnection* connection, Phone phone, std::string owner, double since, Heard heard);
    // Runs on the bus library's thread for every message of the connection.
    static GDBusMessage* filter(GDBusConnection* connection, GDBusMessage* message, int incoming, void* watch);

    GDBusConnection* connection_;
    Phone phone_;
    std::string path_;
    std::string owner_;  // KDE Connect's name on the bus: only its signals are heard
    double since_;
    Heard heard_;
    std::mutex mutex_;
    std::set<std::pair<long long, int>> known_;
    unsigned filter_ = 0;
};

}  // namespace kettlemoor::KdeConnect
