#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include "Platform/Signal.hpp"

namespace desktop {

// The desktop's screen sleep and wake (the screen saver turning on and off), the user's session
// going to the background and back (switching users), and the machine's wake after a sleep.
// The sleep itself, with its delay for saving, is SleepWatcher's. Signals arrive on the main
// thread; without the services on the bus nothing is announced.
class SessionWatcher : public QObject {
    Q_OBJECT

public:
    explicit SessionWatcher(QDBusConnection session = QDBusConnection::sessionBus(),
                            QDBusConnection system = QDBusConnection::systemBus(), QObject* parent = nullptr);

    platform::Signal<> screensDidSleep;
    platform::Signal<> screensDidWake;
    platform::Signal<> sessionDidResignActive;
    platform::Signal<> sessionDidBecomeActive;
    platform::Signal<> machineDidWake;

private Q_SLOTS:
    void screenSaverChanged(bool active);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void prepareForSleep(bool starting);

private:
    QDBusConnection system_;
};

}  // namespace desktop
