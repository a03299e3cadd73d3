/*
 * Checks how NotificationCounter names a sender and how it gathers notifications before they reach
 * the database. note() only collects and asks the given executor for one drain; the names are
 * written when that job runs or when flush() is called. The tests keep the jobs in a list, so they
 * decide when and on which thread a drain runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Kettlemoor/Mail/NotificationCounter.hpp"
#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Support/TempFolder.hpp"

using kettlemoor::NotificationCounter;
using kettlemoor::NotificationsDB;
using Apps = std::vector<std::string>;

TEST(NotificationCounter, NamesTheSenderByItsDesktopEntryElseItsAppName) {
    struct Case {
        const char* name;
        std::string appName;
        std::optional<std::string> desktopEntry;
        std::string sender;
    };
    // Each of these characters takes three bytes in UTF-8. The limit counts characters, so the
    // expected name is 3 * maxSender bytes long and is not cut inside a character.
    std::string hangul;
    for (int i = 0; i < 5000; ++i) hangul += "알";
    // A blank desktop entry counts as missing and the app name is used. A malformed one does not:
    // the sender becomes unknown, the empty name, even next to a good app name.
    const Case cases[] = {
        {"app name", "Slack", std::nullopt, "Slack"},
        {"desktop entry first", "Telegram", "org.telegram.desktop", "org.telegram.desktop"},
        {"blank entry", "Firefox", "  ", "Firefox"},
        {"trimmed", "  Slack \t", std::nullopt, "Slack"},
        {"nothing", "", std::nullopt, ""},
        {"only spaces", " \u3000 ", std::nullopt, ""},
        {"huge", std::string(10'000'000, 'x'), std::nullopt, std::string(NotificationCounter::maxSender, 'x')},
        {"huge in Korean", hangul, std::nullopt, hangul.substr(0, 3 * NotificationCounter::maxSender)},
        {"line break inside", "Sla\nck", std::nullopt, ""},
        {"right-to-left override", "Slack\u202Egpj.exe", std::nullopt, ""},
        {"not UTF-8", "Sl\xff\xfe" "ack", std::nullopt, ""},
        {"malformed entry, good name", "Slack", "bad\x01" "entry", ""},
    };
    for (const auto& c : cases) {
        const auto entry = c.desktopEntry ? std::optional<std::string_view>(*c.desktopEntry) : std::nullopt;
        EXPECT_EQ(NotificationCounter::sender(c.appName, entry), c.sender) << c.name;
    }
}

TEST(NotificationCounter, StoresABurstInOneGoOffTheCallersThread) {
    testsupport::TempFolder folder;
    NotificationsDB db(folder.path() / "notifications.db");
    platform::ManualClock clock(1'800'000'000);
    std::vector<std::function<void()>> work;
    NotificationCounter counter(db, clock, [&](std::function<void()> job) { work.push_back(std::move(job)); });

    counter.note("Slack", std::nullopt);
    counter.note("Telegram", "org.telegram.desktop");
    counter.note("Slack", std::nullopt);
    // The first note asks for the drain and the next two join it.
    ASSERT_EQ(work.size(), 1U) << "one drain for the whole burst";
    EXPECT_EQ(db.topApps(12, clock.now()), Apps{}) << "nothing is written on the caller's thread";
    work.front()();
    // Slack was noted twice and Telegram once, which settles the order.
    EXPECT_EQ(db.topApps(12, clock.now()), (Apps{"Slack", "org.telegram.desktop"}));

    counter.note("Slack", std::nullopt);
    ASSERT_EQ(work.size(), 2U) << "a later notification starts a new drain";
    // Runs alongside flush(), and either of them may find the waiting note. The thread is joined
    // before the test ends, because its job uses the counter and the database.
    std::thread drain(work.back());
    counter.flush();
    EXPECT_EQ(db.topApps(1, clock.now()), Apps{"Slack"});
    drain.join();
}
