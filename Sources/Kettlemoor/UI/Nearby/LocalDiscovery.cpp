#include "Kettlemoor/UI/Nearby/LocalDiscovery.hpp"

#include <QDBusConnection>
#include <QDBusMessage>

namespace kettlemoor::LocalDiscovery {

namespace {

// The bus itself answers this, not the daemon; a bus that does not answer soon counts as none.
constexpr int askTimeout = 500;  // ms

}  // namespace

bool running() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QStringLiteral("org.freedesktop.Avahi");
    const QDBusMessage reply = bus.call(ask, QDBus::Block, askTimeout);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() && reply.arguments().constFirst().toBool();
}

}  // namespace kettlemoor::LocalDiscovery
