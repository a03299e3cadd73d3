#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/qt/AvahiZeroconf.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "Support/QtCoreTestApp.hpp"
#include "Support/ScopedVariable.hpp"

// A system bus that does not exist stands for a machine without the daemon; it also keeps this
// test away from a real daemon (and the real network) on a developer's machine.
TEST(AvahiZeroconf, WithoutADaemonHandlesStayInertAndOnlyABadAdvertIsRefused) {
    qtCoreTestApp();
    const testsupport::ScopedVariable bus{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bramblewick-test-bus"};
    platform::QtMainQueue queue;
    auto zeroconf = std::make_unique<platform::AvahiZeroconf>(queue);

    std::vector<platform::ZeroconfAdvertError> goodErrors, badErrors;
    int deliveries = 0;
    auto good = zeroconf->advertise("4F2A9C1B", "_bramblewick._tcp", 51234, {{"v", "2"}},
                                    [&](platform::ZeroconfAdvertError e) { goodErrors.push_back(e); });
    auto bad = zeroconf->advertise(std::string(64, 'n'), "_bramblewick._tcp", 51234, {},
                                   [&](platform::ZeroconfAdvertError e) { badErrors.push_back(e); });
    auto browse = zeroconf->browse("_bramblewick._tcp", [&](const auto&) { ++deliveries; });
    EXPECT_TRUE(badErrors.empty()) << "reported inside the call";
    spinFor(300);
    EXPECT_TRUE(goodErrors.empty());
    EXPECT_EQ(badErrors, std::vector{platform::ZeroconfAdvertError::failed});
    EXPECT_EQ(deliveries, 0);

    // The handles outlive the backend.
    zeroconf.reset();
    spinFor(20);
    good.reset();
    browse.reset();
}
