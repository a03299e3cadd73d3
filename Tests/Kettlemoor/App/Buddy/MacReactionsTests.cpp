/*
 * Checks the starting values of the one shared MacReactions record, and where MacPush::spot places
 * a box beside a window.
 */
#include "Kettlemoor/App/Buddy/MacReactions.hpp"

#include <cmath>

#include <gtest/gtest.h>

using namespace kettlemoor;

// Reads the process-wide record, so it holds only while no earlier test in the same process has
// changed it.
TEST(MacReactions, SharedRecordKeepsItsInitialValues) {
    const MacReactions& record = MacReactions::shared();
    EXPECT_EQ(&record, &MacReactions::shared());
    EXPECT_FALSE(record.busy);
    EXPECT_TRUE(record.monitor.expired());
    EXPECT_EQ(record.spell, MacReactions::BusySpell{});
    EXPECT_FALSE(record.spell.since);
    EXPECT_EQ(record.beat, 0);
    // Minus infinity makes the time since the last remark larger than any finite wait.
    EXPECT_TRUE(std::isinf(record.busySaid) && record.busySaid < 0);
    EXPECT_TRUE(record.settle.known.empty() && record.settle.pending.empty());
    EXPECT_FALSE(record.opening || record.looking || record.lookAgain || record.denied);
    EXPECT_FALSE(record.trash);
}

TEST(MacPush, SpotStandsBesideTheWindowBottomInsideTheBounds) {
    const desktop::Rect bounds{0, 0, 1440, 875};
    const desktop::Size box{68, 40};
    struct Case {
        const char* name;
        desktop::Rect window;
        std::optional<MacPushSpot> spot;
    };
    // The box overlaps the window by 2 points: on the left x is 300 - 68 + 2 = 234, on the right
    // 30 + 870 - 2 = 898. The height is clamped between 0 and 875 - 40 = 835. With room on neither
    // side there is no spot.
    const Case cases[] = {
        {"room on the left", {300, 200, 500, 400}, MacPushSpot{{234, 200}, 1}},
        {"no room on the left", {30, 200, 870, 400}, MacPushSpot{{898, 200}, -1}},
        {"exactly room on the left", {68, 200, 500, 400}, MacPushSpot{{2, 200}, 1}},
        {"as wide as the bounds", {0, 200, 1440, 400}, std::nullopt},
        {"bottom below the bounds", {300, -50, 500, 400}, MacPushSpot{{234, 0}, 1}},
        {"bottom above the room for the head", {300, 860, 500, 400}, MacPushSpot{{234, 835}, 1}},
        {"off the right of the bounds", {1500, 200, 100, 400}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MacPush::spot(c.window, box, bounds), c.spot) << c.name;
}
