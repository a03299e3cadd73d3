#include "Kettlemoor/UI/Nearby/LocalDiscovery.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace kettlemoor::LocalDiscovery {

bool running() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Avahi"));
    return registered.isValid() && registered.value();
}

}  // namespace kettlemoor::LocalDiscovery
