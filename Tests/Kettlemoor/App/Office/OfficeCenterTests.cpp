/*
 * Checks how the office picks a status from what happens at the desk, and when its board runs,
 * celebrates and offers menu items. Each test that needs a live office builds its own, with
 * settings in memory and a queue whose time moves only when the test advances it. Writing a
 * setting or the list of people online reaches the center through the shared store and bus, and
 * the tests then read the result from the center or the bus. The capacity and automatic status
 * tables call static functions directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include <QAction>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/InstalledQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// An office over a hub of its own and a desk whose answers the test sets.
struct Office {
    // The order of these members matters: lunch, bus and center are built from the ones above
    // them, and destruction runs the other way, so the center goes before the bus, queue and store
    // it was given.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    bool meeting = false, focus = false;
    std::optional<double> idle = 0;
    // The three hooks read the fields through this at each call, so a test can change the desk
    // after the center is built. For the same reason an Office must stay where it was made.
    OfficeCenter center{store, bus, queue,
                        {.meetingInFront = [this] { return meeting; },
                         .focusRunning = [this] { return focus; },
                         .idleSeconds = [this] { return idle; }}};
};

TEST(OfficeCenter, CapacityIsTwoFourOrEightElseFour) {
    struct Case {
        std::optional<std::int64_t> stored;
        int capacity;
    };
    const Case cases[] = {{std::nullopt, 4}, {2, 2}, {4, 4}, {8, 8}, {3, 4}, {0, 4}, {-8, 4}, {16, 4}};
    // The -99 only labels the case without a stored value in a failure message.
    for (const auto& c : cases) EXPECT_EQ(OfficeCenter::capacity(c.stored), c.capacity) << c.stored.value_or(-99);
    Office o;
    // The setting is read by type: the text "8" is not converted to the number 8 and gives the
    // default 4.
    o.store->set(OfficeCenter::capacityKey, std::string("8"));
    EXPECT_EQ(o.center.capacity(), 4) << "a text is no capacity";
}

TEST(OfficeCenter, TheAutomaticStatusFollowsTheDesk) {
    struct Case {
        bool meeting, focus;
        std::optional<double> idle;
        OfficeStatus status;
    };
    // A meeting beats focus, and focus beats idle time, so 900 idle seconds still show focus or
    // meeting. Away begins at exactly 300 seconds. An unknown idle time counts as working, not as
    // away.
    const Case cases[] = {
        {false, false, 0, OfficeStatus::working},       {false, false, 299.9, OfficeStatus::working},
        {false, false, 300, OfficeStatus::away},        {false, false, std::nullopt, OfficeStatus::working},
        {false, true, 900, OfficeStatus::focus},        {true, true, 900, OfficeStatus::meeting},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OfficeCenter::automatic(c.meeting, c.focus, c.idle), c.status) << c.idle.value_or(-1);
    }
}

// The rule may write when the present status was set automatically or is working. Any other status
// chosen by hand stays, and so does its autoSet flag.
TEST(OfficeCenter, TheRuleLeavesAStatusChosenByHandAlone) {
    struct Case {
        const char* name;
        bool on;
        bool autoSet;
        OfficeStatus before;
        OfficeStatus after;
        bool autoAfter;
    };
    const Case cases[] = {
        {"off: nothing happens", false, true, OfficeStatus::working, OfficeStatus::working, true},
        {"automatic", true, true, OfficeStatus::working, OfficeStatus::meeting, true},
        {"automatic replaces its own away", true, true, OfficeStatus::away, OfficeStatus::meeting, true},
        {"pretending to be off stays", true, false, OfficeStatus::pretendOff, OfficeStatus::pretendOff, false},
        {"a meal chosen by hand stays", true, false, OfficeStatus::meal, OfficeStatus::meal, false},
        {"working by hand hands back to the rule", true, false, OfficeStatus::working, OfficeStatus::meeting, true},
    };
    for (const auto& c : cases) {
        Office o;
        o.store->set(OfficeCenter::onKey, c.on);
        o.center.autoSet = c.autoSet;
        o.bus.myStatus.set(c.before);
        // With a meeting in front the rule would pick meeting in each case, so any other result
        // means that it held back.
        o.meeting = true;
        o.center.check();
        EXPECT_EQ(o.bus.myStatus.get(), c.after) << c.name;
        EXPECT_EQ(o.center.autoSet, c.autoAfter) << c.name;
    }
}

TEST(OfficeCenter, RunsTheRuleEveryHalfMinuteWhileOn) {
    Office o;
    // 400 seconds is past the away limit, so a status still at working shows that the rule has not
    // run.
    o.idle = 400;
    o.queue.advance(60s);
    EXPECT_EQ(o.bus.myStatus.get(), OfficeStatus::working) << "off";
    o.store->set(OfficeCenter::onKey, true);
    EXPECT_TRUE(o.center.on.get());
    // One second more than the half minute, enough for one run of the rule.
    o.queue.advance(31s);
    EXPECT_EQ(o.bus.myStatus.get(), OfficeStatus::away);
    o.store->set(OfficeCenter::onKey, false);
    // At idle 0 a running rule would turn away back into working, so a status that stays away
    // proves the timer has stopped.
    o.idle = 0;
    o.queue.advance(60s);
    EXPECT_EQ(o.bus.myStatus.get(), OfficeStatus::away) << "the rule stopped with the board";
}

TEST(OfficeCenter, CelebratesWhileEverySeatIsTaken) {
    Office o;
    o.store->set(OfficeCenter::onKey, true);
    // The user takes a seat too: one person online makes two present, against the default four
    // seats.
    o.bus.online.set({"a"});
    EXPECT_FALSE(o.center.celebrating.get()) << "two of four";
    // Lowering the capacity to 2 fills the office with nobody arriving, and celebrating follows
    // without a call to check.
    o.store->set(OfficeCenter::capacityKey, std::int64_t{2});
    EXPECT_TRUE(o.center.celebrating.get());
    EXPECT_EQ(o.center.present(), 2);
    o.bus.online.set({});
    EXPECT_FALSE(o.center.celebrating.get());
    // Three present for two seats, so only switching the board off can account for the missing
    // party.
    o.bus.online.set({"a", "b"});
    o.store->set(OfficeCenter::onKey, false);
    EXPECT_FALSE(o.center.celebrating.get()) << "a board that is off has no party";
}

TEST(OfficeCenter, TheMenuOffersTheStatusAndTheBoardOnlyWhileOn) {
    qtTestApp();
    // The menu's actions run on the program's main queue: one of the case's own, so that only they
    // run when it is turned, not what other cases left on the lasting one.
    static platform::ManualQueue main;
    const testsupport::InstalledQueue installed(main);
    Office o;
    EXPECT_TRUE(o.center.menuItems().empty());
    o.store->set(OfficeCenter::onKey, true);
    int opened = 0;
    o.center.openBoard = [&] { ++opened; };
    const auto items = o.center.menuItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text().toStdString(), "내 상태");
    EXPECT_EQ(items[1]->text().toStdString(), "가상 오피스 열기");
    items[1]->trigger();
    // Triggering the item only queues its work; openBoard is called when the queue is turned here.
    main.runPending();
    EXPECT_EQ(opened, 1);
    // The items come as plain pointers that the caller has to delete, after their last use.
    for (QAction* item : items) delete item;
}

}  // namespace
}  // namespace kettlemoor
