/*
 * Drives the Avahi poll interface through its C function table, as the Avahi library would, and
 * checks that the Qt event loop calls back for file descriptors and timeouts. Callbacks run while
 * the test spins the loop, and they get their state through the user-data pointer, so each log
 * must outlive its watch or timeout. A watch or timeout is freed through the same table, either by
 * the test or inside its own callback.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>

#include <sys/time.h>
#include <unistd.h>

#include <vector>

#include "Platform/qt/QtAvahiPoll.hpp"
#include "Support/QtCoreTestApp.hpp"

namespace {

// Gives an absolute wall-clock time, the form timeout_new and timeout_update take. Microseconds
// past a full second are carried: at .970000 s, 60 ms more makes 1,030,000, which becomes one more
// second and 30,000.
timeval fromNow(int ms) {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tv.tv_usec += ms * 1000;
    tv.tv_sec += tv.tv_usec / 1'000'000;
    tv.tv_usec %= 1'000'000;
    return tv;
}

// Declared after the poll object in the tests, so its ends are closed before the poll object goes.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (pipe(fds) == 0) read = fds[0], write = fds[1];
    }
    ~Pipe() {
        close(read);
        close(write);
    }
};

// What a watch callback saw; it can free the watch or change what it waits for.
struct WatchLog {
    explicit WatchLog(const AvahiPoll* a) : api(a) {}
    const AvahiPoll* api;
    std::vector<AvahiWatchEvent> events;
    std::vector<AvahiWatchEvent> reported;  // watch_get_events() inside the callback
    bool freeInside = false;
    bool stopInside = false;
    static void callback(AvahiWatch* w, int fd, AvahiWatchEvent event, void* self) {
        auto& log = *static_cast<WatchLog*>(self);
        log.events.push_back(event);
        // Must come before the watch can be freed below, after which `w` may not be used.
        log.reported.push_back(log.api->watch_get_events(w));
        // Takes one byte off the pipe, so a single written byte leads to a single event. Left
        // unread, it would keep the descriptor readable and the callback would come again.
        if (event & AVAHI_WATCH_IN) {
            char byte;
            (void)::read(fd, &byte, 1);
        }
        if (log.stopInside) log.api->watch_update(w, AvahiWatchEvent(0));
        // Stays the last step, since it ends the life of the watch.
        if (log.freeInside) log.api->watch_free(w);
    }
};

}  // namespace

TEST(QtAvahiPoll, AWatchReportsWhatItWaitsFor) {
    qtCoreTestApp();
    platform::QtAvahiPoll poll;
    const AvahiPoll* api = poll.api();
    Pipe p;

    WatchLog reader{api};
    AvahiWatch* readWatch = api->watch_new(api, p.read, AVAHI_WATCH_IN, WatchLog::callback, &reader);
    spinFor(50);
    EXPECT_TRUE(reader.events.empty()) << "nothing to read yet";
    ASSERT_EQ(::write(p.write, "x", 1), 1);
    spinUntil([&] { return !reader.events.empty(); }, 2000);
    EXPECT_EQ(reader.events, std::vector{AVAHI_WATCH_IN});
    EXPECT_EQ(reader.reported, std::vector{AVAHI_WATCH_IN});

    // Asked to wait for nothing, it stays quiet even with data waiting.
    api->watch_update(readWatch, AvahiWatchEvent(0));
    // Written while the watch is off. Turning it on again must report this waiting byte without a
    // further write.
    ASSERT_EQ(::write(p.write, "y", 1), 1);
    spinFor(50);
    EXPECT_EQ(reader.events.size(), 1u);
    api->watch_update(readWatch, AVAHI_WATCH_IN);
    spinUntil([&] { return reader.events.size() == 2; }, 2000);
    EXPECT_EQ(reader.events.size(), 2u);
    api->watch_free(readWatch);

    // A pipe's write end is writable at once; the callback turns the watch off.
    WatchLog writer{api};
    // The pipe stays writable, so without this the event would repeat for as long as the loop
    // turns.
    writer.stopInside = true;
    AvahiWatch* writeWatch = api->watch_new(api, p.write, AVAHI_WATCH_OUT, WatchLog::callback, &writer);
    spinFor(100);
    EXPECT_EQ(writer.events, std::vector{AVAHI_WATCH_OUT});
    api->watch_free(writeWatch);
}

TEST(QtAvahiPoll, AWatchFreedInsideItsCallbackIsNeverCalledAgain) {
    qtCoreTestApp();
    platform::QtAvahiPoll poll;
    const AvahiPoll* api = poll.api();
    Pipe p;
    WatchLog log{api};
    log.freeInside = true;
    // The handle is not kept because the callback frees it. Three bytes are written and the
    // callback reads one, so two stay readable and a watch that lived on would be called again.
    api->watch_new(api, p.read, AvahiWatchEvent(AVAHI_WATCH_IN | AVAHI_WATCH_OUT), WatchLog::callback, &log);
    ASSERT_EQ(::write(p.write, "xyz", 3), 3);
    spinFor(100);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST(QtAvahiPoll, ATimeoutFiresOnceAtItsTimeUnlessDisabledOrFreed) {
    qtCoreTestApp();
    platform::QtAvahiPoll poll;
    const AvahiPoll* api = poll.api();
    struct Log {
        const AvahiPoll* api;
        int calls = 0;
        bool freeInside = false;
    };
    // Captures nothing, so it converts to the plain function pointer the C interface wants.
    const auto callback = [](AvahiTimeout* t, void* self) {
        auto& log = *static_cast<Log*>(self);
        ++log.calls;
        if (log.freeInside) log.api->timeout_free(t);
    };

    Log timed{api};
    QElapsedTimer elapsed;
    elapsed.start();
    // Taken after the stopwatch starts, so a timeout that fires on time cannot show less than 60
    // ms.
    const timeval due = fromNow(60);
    AvahiTimeout* t = api->timeout_new(api, &due, callback, &timed);
    spinUntil([&] { return timed.calls > 0; }, 2000);
    EXPECT_GE(elapsed.elapsed(), 60) << "fired early";
    spinFor(100);
    EXPECT_EQ(timed.calls, 1) << "a timeout fires once";

    // Disabled, then re-armed with a time already past: fires at once.
    api->timeout_update(t, nullptr);
    spinFor(50);
    EXPECT_EQ(timed.calls, 1);
    const timeval past = fromNow(-1000);
    // The timeout has already fired and been disabled, yet the same handle can be armed again
    // until it is freed.
    api->timeout_update(t, &past);
    spinUntil([&] { return timed.calls == 2; }, 2000);
    EXPECT_EQ(timed.calls, 2);
    api->timeout_free(t);

    Log disabled{api};
    // A null time makes a timeout that is not armed; it still has to be freed.
    AvahiTimeout* never = api->timeout_new(api, nullptr, callback, &disabled);
    spinFor(50);
    EXPECT_EQ(disabled.calls, 0);
    api->timeout_free(never);

    Log selfFreeing{api};
    selfFreeing.freeInside = true;
    const timeval soon = fromNow(5);
    // Freed by its own callback, so the handle is dropped here and must not be freed again.
    api->timeout_new(api, &soon, callback, &selfFreeing);
    spinFor(100);
    EXPECT_EQ(selfFreeing.calls, 1);
}
