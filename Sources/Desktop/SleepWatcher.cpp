/*
 * Holds a logind delay lock while the machine is awake, so that the callback can finish before a
 * sleep. The lock is requested at construction and again after each wake, and is given up once the
 * callback returns.
 */
#include "Desktop/SleepWatcher.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace desktop {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SleepWatcher::SleepWatcher(std::function<void()> beforeSleep, QDBusConnection bus, QObject* parent)
    : QObject(parent), beforeSleep_(std::move(beforeSleep)), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    // On a bus only logind may announce the sleep; a direct connection has no one but its peer.
    const QString sender = bus_.interface() ? kService : QString();
    bus_.connect(sender, kPath, kManager, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    takeLock();
}

void SleepWatcher::takeLock() {
    auto call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
    // Inhibit takes what, who, why and mode, in this order. A "delay" lock postpones the sleep
    // only up to logind's own time limit.
    call << QStringLiteral("sleep") << QStringLiteral("Kettlemoor") << QStringLiteral("Saving before sleep")
         << QStringLiteral("delay");
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        finished->deleteLater();
        if (reply.isError()) return;
        // The open descriptor is the lock, so this member keeps it held after the reply is gone.
        lock_ = reply.value();
        Q_EMIT lockTaken();
    });
}

void SleepWatcher::prepareForSleep(bool starting) {
    if (!starting) {
        takeLock();
        return;
    }
    // Called directly, so the lock outlasts everything done before it returns; work it merely
    // queues for later is not covered.
    beforeSleep_();
    // Letting go of the descriptor lets the sleep go ahead.
    lock_ = QDBusUnixFileDescriptor();
}

}  // namespace desktop
