/*
 * Checks how the stored motion level and the desktop's own setting combine into one reduce-motion
 * answer, and when a change to either is announced. A stored change reaches listeners only when
 * the main queue runs, while the desktop's signal is passed on at once. The heard count therefore
 * depends on where the queue is drained.
 */
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"

#include <gtest/gtest.h>

#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

// A desktop that reports nothing counts as one that does not ask for less motion; calm and bouncy
// override whatever it reports.
TEST(DesktopKit, ReduceMotionFollowsTheDesktopOnlyWhenTheLevelIsAuto) {
    struct Case {
        MotionLevel level;
        std::optional<bool> desktop;
        bool reduce;
    };
    const Case cases[] = {
        {MotionLevel::auto_, true, true},   {MotionLevel::auto_, false, false},
        {MotionLevel::auto_, std::nullopt, false}, {MotionLevel::calm, false, true},
        {MotionLevel::calm, std::nullopt, true},   {MotionLevel::bouncy, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reduceMotion(c.level, c.desktop), c.reduce) << rawValue(c.level) << " " << c.desktop.value_or(-1);
}

TEST(DesktopKit, DisplayOptionsAnnounceLaterChangesOnly) {
    platform::MemorySettingsStore store;
    platform::ManualQueue queue;
    store.set("motionLevel", platform::SettingsValue(std::string("auto")));
    std::optional<bool> desktop = true;
    platform::Signal<> desktopChanged;
    // The callback reads desktop by reference each time it is asked, so the variable has to be
    // updated before the signal fires. The store, queue and signal are declared first and so
    // outlive the options.
    DisplayOptions options(store, queue, [&] { return desktop; }, &desktopChanged);

    int heard = 0;
    auto subscription = options.changed.connect([&] { ++heard; });
    // Drains anything queued by construction or subscription, so that the zero below is
    // meaningful.
    queue.runPending();
    EXPECT_EQ(heard, 0) << "nothing for the value found at subscription";
    EXPECT_TRUE(options.reduceMotion());

    store.set("motionLevel", platform::SettingsValue(std::string("bouncy")));
    EXPECT_EQ(heard, 0) << "delivered on the main queue";
    queue.runPending();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(options.reduceMotion());

    store.set("motionLevel", platform::SettingsValue(std::string("calm")));
    queue.runPending();
    desktop = false;
    desktopChanged.emit();
    // Calm brought the count to 2 and the desktop signal to 3, although the answer stayed true: an
    // announcement means an input changed, not the result.
    EXPECT_EQ(heard, 3);
    EXPECT_TRUE(options.reduceMotion()) << "calm whatever the desktop says";

    store.set("motionLevel", platform::SettingsValue(std::string("wobbly")));
    queue.runPending();
    EXPECT_FALSE(options.reduceMotion()) << "an unknown level reads as auto";
}

TEST(DesktopKit, MotionLevelsHaveTheirNames) {
    EXPECT_EQ(label(MotionLevel::auto_), "자동");
    EXPECT_EQ(label(MotionLevel::calm), "잔잔하게");
    EXPECT_EQ(label(MotionLevel::bouncy), "통통");
    EXPECT_EQ(tessel::fromRawValue<MotionLevel>(std::string("calm")), MotionLevel::calm);
    EXPECT_FALSE(tessel::fromRawValue<MotionLevel>(std::string("Calm")));
}
