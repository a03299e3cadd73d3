#pragma once

#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

// Text messages through a phone paired with KDE Connect: whether a phone can take them now, and
// sending one. Both block (calls on the session bus, a child program): call them off the main
// thread.
namespace kettlemoor::KdeConnect {

enum class Reach {
    missing,   // KDE Connect does not answer on the session bus
    unpaired,  // no phone is paired with it
    away,      // the paired phones are not reachable now
    noTexts,   // the reachable paired phones do not offer text messages
    ready,
};

struct Phone {
    std::string id;
    std::string name;
    friend bool operator==(const Phone&, const Phone&) = default;
};

struct Found {
    Reach reach = Reach::missing;
    std::optional<Phone> phone;  // ready: the first reachable paired phone that takes texts
    friend bool operator==(const Found&, const Found&) = default;
};

// Asks KDE Connect on the given bus connection, or on the session bus.
Found find(GDBusConnection* bus);
Found find();

// One of KDE Connect's programs ("kdeconnect-cli") in the absolute folders of PATH; none when
// it is not installed.
std::optional<std::string> programPath(const std::string& program);

// Why texts cannot go through a phone now, in the words the settings and the agent show; none
// when one is ready.
std::optional<std::string> why(Reach reach);
// How to pair a phone for texts, under the message switch.
std::string pairingTip();

// Sends one text to one phone number through kdeconnect-cli: `cli` when given, else the one on
// PATH. None when it went out, else why not.
std::optional<std::string> send(const Phone& phone, const std::string& number, const std::string& text,
                                const std::optional<std::string>& cli = std::nullopt);

}  // namespace kettlemoor::KdeConnect
