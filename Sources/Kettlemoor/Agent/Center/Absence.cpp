// Agent/Center holds the agent centre: switches, stores, daily counts, plan, freeze, perform.
#include "Kettlemoor/Agent/Center/Absence.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "Desktop/IdleTime.hpp"

namespace kettlemoor::Absence {

bool screenLocked() {
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("LockedHint");
    // Blocks the calling thread until logind answers, for at most one second.
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 1000);
    // An error reply or an empty one reads as unlocked, leaving the idle time alone to decide.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // Get returns the property wrapped in a D-Bus variant, so it is unwrapped before the Boolean
    // is read.
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

// The limit is inclusive: 600 idle seconds count as away, 599 do not.
bool away(bool locked, std::optional<double> idleSeconds) { return locked || idleSeconds.value_or(0) >= awaySeconds; }

bool ownerAway() { return away(screenLocked(), desktop::idleSeconds()); }

}  // namespace kettlemoor::Absence
