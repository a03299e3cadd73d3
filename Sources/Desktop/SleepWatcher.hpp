#pragma once

#include <functional>

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace desktop {

// Runs a callback before the machine sleeps. systemd-logind announces the sleep with
// PrepareForSleep(true) on the system bus; a "delay" inhibitor lock taken beforehand holds the
// sleep back until the callback has run and the lock is let go, and a new lock is taken after the
// wake. Without logind (some containers and minimal systems) it does nothing.
class SleepWatcher : public QObject {
    Q_OBJECT

public:
    explicit SleepWatcher(std::function<void()> beforeSleep, QDBusConnection bus = QDBusConnection::systemBus(),
                          QObject* parent = nullptr);

    // True while it holds a delay lock.
    bool holdsLock() const { return lock_.isValid(); }

Q_SIGNALS:
    // The lock was granted (the sleep will wait for the callback).
    void lockTaken();

private Q_SLOTS:
    void prepareForSleep(bool starting);

private:
    void takeLock();

    std::function<void()> beforeSleep_;
    QDBusConnection bus_;
    QDBusUnixFileDescriptor lock_;
};

}  // namespace desktop
