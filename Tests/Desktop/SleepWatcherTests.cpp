#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>


#include <QCoreApplication>
#include <QDBusServer>
#include <QElapsedTimer>

#include "Desktop/SleepWatcher.hpp"
#include "Support/QtTestApp.hpp"

namespace {

// Stands in for logind's manager: grants delay locks as pipes, so a test sees when the watcher
// lets go of one (the read end then reports a hang-up).
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogind() override {
        for (int fd : readEnds) ::close(fd);
    }
    std::vector<int> readEnds;
    QStringList requests;

    bool released(std::size_t lock) const {
        // No events are asked for because poll reports POLLHUP regardless, and the zero timeout
        // makes this a check that does not wait. An index that was not granted throws from at().
        pollfd poller{readEnds.at(lock), 0, 0};
        return ::poll(&poller, 1, 0) == 1 && (poller.revents & POLLHUP);
    }

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
        requests << QStringList{what, who, why, mode}.join('|');
        int fds[2];
        if (::pipe(fds) != 0) return {};
        readEnds.push_back(fds[0]);
        // The hang-up comes only when the last copy of the write end is closed. The fake and the
        // watcher share a process, so a copy left open here would make a released lock look held.
        QDBusUnixFileDescriptor lock(fds[1]);  // keeps its own copy
        ::close(fds[1]);
        return lock;
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);
};

template <class Condition>
bool waitFor(Condition condition, int milliseconds = 60'000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met in the last turn before the time ran out still counts.
    return condition();
}

struct PeerBus {
    FakeLogind logind;
    QDBusServer server{QStringLiteral("unix:tmpdir=/tmp")};
    std::optional<QDBusConnection> serverSide;
    QDBusConnection client{QStringLiteral("none")};

    explicit PeerBus(bool withLogind) {
        // Runs from the event loop. The object is exported in the same call that sets serverSide,
        // so whoever sees serverSide filled can already reach the fake.
        QObject::connect(&server, &QDBusServer::newConnection, [this, withLogind](const QDBusConnection& connection) {
            serverSide = connection;
            if (withLogind) {
                serverSide->registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
            }
        });
        client = QDBusConnection::connectToPeer(server.address(), QStringLiteral("sleep-watcher-test"));
        waitFor([this] { return serverSide.has_value(); });
    }
    // Qt keeps a named connection until it is disconnected, and the next PeerBus uses the same
    // name.
    ~PeerBus() { QDBusConnection::disconnectFromPeer(QStringLiteral("sleep-watcher-test")); }
};

}  // namespace

TEST(SleepWatcher, SavesBeforeSleepWhileHoldingADelayLock) {
    qtTestApp();
    PeerBus bus(true);
    ASSERT_TRUE(bus.client.isConnected());
    int saves = 0;
    desktop::SleepWatcher watcher([&] { ++saves; }, bus.client);
    ASSERT_TRUE(waitFor([&] { return watcher.holdsLock(); }));
    EXPECT_EQ(bus.logind.requests, QStringList{"sleep|Kettlemoor|Saving before sleep|delay"});
    EXPECT_FALSE(bus.logind.released(0));

    Q_EMIT bus.logind.PrepareForSleep(true);
    ASSERT_TRUE(waitFor([&] { return saves == 1; }));
    // Checked without another wait, so the lock must be gone by the end of the loop turn that ran
    // the save.
    EXPECT_TRUE(bus.logind.released(0)) << "the sleep may go ahead once the state is saved";
    EXPECT_FALSE(watcher.holdsLock());

    Q_EMIT bus.logind.PrepareForSleep(false);
    ASSERT_TRUE(waitFor([&] { return watcher.holdsLock(); })) << "a new lock after the wake";
    EXPECT_EQ(saves, 1);
}

TEST(SleepWatcher, DoesNothingWithoutLogind) {
    qtTestApp();
    PeerBus bus(false);
    bool lockTaken = false;
    desktop::SleepWatcher watcher([] {}, bus.client);
    QObject::connect(&watcher, &desktop::SleepWatcher::lockTaken, [&] { lockTaken = true; });
    waitFor([] { return false; }, 300);  // short wait: time for the refusal to arrive; a lock is never asked for
    EXPECT_FALSE(lockTaken);
    EXPECT_FALSE(watcher.holdsLock());

    desktop::SleepWatcher unconnected([] {}, QDBusConnection(QStringLiteral("no such bus")));
    EXPECT_FALSE(unconnected.holdsLock());
}

#include "SleepWatcherTests.moc"
