/*
 * Sends real termination signals to the test process and checks that the handler object turns them
 * into calls made while the Qt event loop runs. hold() blocks the signals until a handler is made
 * or release() is called, and a signal that arrives in between stays pending. Dispositions and
 * masks belong to the process and its threads, not to a test, so each test must leave them fit for
 * the next.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include <pthread.h>

#include <csignal>
#include <thread>
#include <vector>

#include "Platform/qt/TerminationSignals.hpp"
#include "Support/QtCoreTestApp.hpp"

// The expected order is that of raising, not of signal numbers: SIGHUP has the lowest number here
// and comes last.
TEST(TerminationSignals, EachSignalReachesTheEventLoopInsteadOfKillingTheProcess) {
    qtCoreTestApp();
    std::vector<int> received;
    {
        platform::TerminationSignals signals([&](int signal) {
            received.push_back(signal);
            if (received.size() == 3) QCoreApplication::quit();
        });
        // Raised from a timer so that the loop is already running when the signals come.
        QTimer::singleShot(0, [] {
            std::raise(SIGTERM);
            std::raise(SIGINT);
            std::raise(SIGHUP);
        });
        // Ends the loop if a signal is lost, so the test fails on the comparison below rather than
        // hanging.
        QTimer::singleShot(60'000, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST(TerminationSignals, CanBeInstalledAgainAfterItIsGone) {
    qtCoreTestApp();
    { platform::TerminationSignals first([](int) {}); }
    // The first handler was destroyed at the end of its block; a second one must then be
    // constructed without an exception.
    EXPECT_NO_THROW(platform::TerminationSignals second([](int) {}));
}

namespace {

// With a null new set, pthread_sigmask changes nothing and just reads the calling thread's mask.
bool blocked(int signal) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

}  // namespace

// The entry holds the signals from its first line; the handler is made later in the start.
TEST(TerminationSignals, ASignalThatCameDuringTheStartIsHandledOnceTheHandlerIsMade) {
    qtCoreTestApp();
    // Must come before the thread below is made, because a new thread takes over the mask of the
    // one that creates it.
    platform::TerminationSignals::hold();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(blocked(signal)) << signal;
    bool startedHolding = false;
    std::thread([&] { startedHolding = blocked(SIGTERM) && blocked(SIGINT) && blocked(SIGHUP); }).join();
    EXPECT_TRUE(startedHolding) << "a thread the start makes holds them too";
    std::raise(SIGTERM);  // waits: the process lives on

    std::vector<int> received;
    {
        platform::TerminationSignals signals([&](int signal) {
            received.push_back(signal);
            QCoreApplication::quit();
        });
        // Making the handler has lifted the block on this thread, which lets the pending SIGTERM
        // through.
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) EXPECT_FALSE(blocked(signal)) << signal;
        QTimer::singleShot(60'000, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }
    // Exactly one entry: the signal raised before the handler existed is neither lost nor
    // delivered twice.
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
}

TEST(TerminationSignals, ARunWithoutTheHandlerTakesTheSignalsAgainOnceReleased) {
    platform::TerminationSignals::hold();
    platform::TerminationSignals::release();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) EXPECT_FALSE(blocked(signal)) << signal;
    struct sigaction action = {};
    // A null new action reads the current one without changing it. The default must be back, so
    // that a later SIGTERM ends the process as usual.
    sigaction(SIGTERM, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

// Under nohup the hang-up is ignored from the start: the handler leaves it so, and gives it back
// ignored when it goes.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    qtCoreTestApp();
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    struct sigaction before = {};
    // Keeps the earlier disposition in `before`, so the test can put it back at the end.
    sigaction(SIGHUP, &ignored, &before);
    std::vector<int> received;
    {
        platform::TerminationSignals signals([&](int signal) {
            received.push_back(signal);
            QCoreApplication::quit();
        });
        QTimer::singleShot(0, [] {
            // Were this signal reported, it would stand before SIGTERM in the record and fail the
            // comparison.
            std::raise(SIGHUP);  // an ignored signal is dropped at once, before the next one
            std::raise(SIGTERM);
        });
        QTimer::singleShot(60'000, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
    struct sigaction after = {};
    // Restores the disposition from before the test and reads the current one in the same call. It
    // stands after the block so that `after` shows what the handler left behind when it was
    // destroyed.
    sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}
