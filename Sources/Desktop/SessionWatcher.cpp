#include "Desktop/SessionWatcher.hpp"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace desktop {
namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");

}  // namespace

SessionWatcher::SessionWatcher(QDBusConnection session, QDBusConnection system, QObject* parent)
    : QObject(parent), system_(std::move(system)) {
    if (session.isConnected()) {
        for (const auto& [service, path] : {std::pair{QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")},
                                             std::pair{QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver")}})
            session.connect(QString(), path, service, QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
    }
    if (!system_.isConnected()) return;
    system_.connect(kLogin, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    auto call = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                               QStringLiteral("org.freedesktop.login1.Manager"),
                                               QStringLiteral("GetSessionByPID"));
    call << quint32(::getpid());
    const QDBusReply<QDBusObjectPath> reply = system_.call(call, QDBus::Block, 2000);
    if (!reply.isValid()) return;  // not started inside a logind session
    system_.connect(kLogin, reply.value().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

void SessionWatcher::screenSaverChanged(bool active) {
    if (active) {
        screensDidSleep.emit();
    } else {
        screensDidWake.emit();
    }
}

void SessionWatcher::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != QLatin1String("org.freedesktop.login1.Session")) return;
    const auto active = changed.find(QStringLiteral("Active"));
    if (active == changed.end()) return;
    if (active->toBool()) {
        sessionDidBecomeActive.emit();
    } else {
        sessionDidResignActive.emit();
    }
}

void SessionWatcher::prepareForSleep(bool starting) {
    if (!starting) machineDidWake.emit();
}

}  // namespace desktop
