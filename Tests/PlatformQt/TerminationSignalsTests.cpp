#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <vector>

#include "Platform/qt/TerminationSignals.hpp"

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "PlatformQtTests";
    static char* argv[] = {name, nullptr};
    static auto* instance = QCoreApplication::instance() ? QCoreApplication::instance()
                                                         : new QCoreApplication(argc, argv);
    return *instance;
}

}  // namespace

TEST(TerminationSignals, EachSignalReachesTheEventLoopInsteadOfKillingTheProcess) {
    app();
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
    app();
    { platform::TerminationSignals first([](int) {}); }
    EXPECT_NO_THROW(platform::TerminationSignals second([](int) {}));
}
