/*
 * Turns D-Bus messages from the screen saver and logind into plain signals. The constructor
 * subscribes to the screen savers and to the sleep notice at once, but can follow the user's
 * session only after logind has answered with its object path. From then on each slot filters one
 * kind of message and emits at most one signal. No last state is kept, so a repeated message is
 * announced again.
 */
#include "Desktop/SessionWatcher.hpp"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace desktop {
namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");

}  // namespace

SessionWatcher::SessionWatcher(QDBusConnection session, QDBusConnection system, QObject* parent)
    : QObject(parent), system_(std::move(system)) {
    if (session.isConnected()) {
        // The empty service name accepts the signal from whichever program sends it, so path and
        // interface alone select it.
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
    // logind declares this argument as an unsigned 32-bit integer; a signed one would give the
    // call a different D-Bus signature.
    call << quint32(::getpid());
    // Asked without waiting: a login manager that is slow to answer must not hold the start, and
    // the session's changes are followed from when it does.
    auto* pending = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        finished->deleteLater();
        if (reply.isError()) return;  // not started inside a logind session
        // Only changes are reported from here on: the present value of Active is not asked for.
        system_.connect(kLogin, reply.value().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    });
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
    // The map carries just the properties that changed. A message with only IdleHint, say, ends
    // here instead of being taken for a change of Active.
    if (active == changed.end()) return;
    if (active->toBool()) {
        sessionDidBecomeActive.emit();
    } else {
        sessionDidResignActive.emit();
    }
}

void SessionWatcher::prepareForSleep(bool starting) {
    // logind sends true before the sleep and false after it.
    if (!starting) machineDidWake.emit();
}

}  // namespace desktop
