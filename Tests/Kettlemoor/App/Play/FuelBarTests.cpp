/*
 * Checks how many cells FuelBar lights for an amount of fuel and that the bar hides at full fuel,
 * including after it was shown.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Play/FuelBar.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

TEST(FuelBar, LightsACellForAnyFuelLeftAndShowsOnlyOnceSomeIsSpent) {
    struct Case {
        const char* name;
        double fuel;
        int lit;
        bool shown;
    };
    // Part of a cell counts as a whole one, so 0.001 of 1.5 still lights one cell and only exactly
    // 0 lights none.
    const Case cases[] = {
        {"full", 1.5, FuelBar::cells, false},
        {"a little spent", 1.45, FuelBar::cells, true},
        {"half", 0.75, FuelBar::cells / 2, true},
        {"a last drop", 0.001, 1, true},
        {"empty", 0, 0, true},
    };
    qtTestApp();
    platform::ManualQueue queue;
    for (const Case& c : cases) {
        FuelBar bar(queue);
        EXPECT_EQ(FuelBar::lit(c.fuel, 1.5), c.lit) << c.name;
        bar.show(c.fuel, 1.5, {100, 100});
        EXPECT_EQ(bar.visible(), c.shown) << c.name;
        bar.show(1.5, 1.5, {100, 100});  // stood again
        EXPECT_FALSE(bar.visible()) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
