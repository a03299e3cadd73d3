#include <gtest/gtest.h>

#include <QTimer>

#include <csignal>
#include <vector>

#include "Platform/qt/TerminationSignals.hpp"
#include "Support/QtCoreTestApp.hpp"

TEST(TerminationSignals, EachSignalReachesTheEventLoopInsteadOfKillingTheProcess) {
    qtCoreTestApp();
    std::vector<int> received;
    {
        platform::TerminationSignals signals([&](int signal) {
            received.push_back(signal);
            if (received.size() == 3) QCoreApplication::quit();
        });
        QTimer::singleShot(0, [] {
            std::raise(SIGTERM);
            std::raise(SIGINT);
            std::raise(SIGHUP);
        });
        QTimer::singleShot(5000, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST(TerminationSignals, CanBeInstalledAgainAfterItIsGone) {
    qtCoreTestApp();
    { platform::TerminationSignals first([](int) {}); }
    EXPECT_NO_THROW(platform::TerminationSignals second([](int) {}));
}
