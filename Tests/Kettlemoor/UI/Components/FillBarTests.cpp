/*
 * Renders the bar 200 points wide at several fractions, checks the accessible percentage and
 * samples pixels on either side of the expected end of the fill. A second test offers more height
 * than the bar wants and checks that only the width stretches.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ComponentHost.hpp"
#include "Kettlemoor/UI/Components/FillBar.hpp"

using namespace kettlemoor;

TEST(FillBar, FillsTheClampedShareFromTheLeadingEdgeAndReadsItInPercent) {
    struct Case {
        double fraction;
        double filledWidth;  // of 200
        const char* value;
    };
    // 0.4567 of 200 is 91.34 wide and reads 45.7%. 1.3 clamps to the full width, while -0.2 and
    // NaN both give an empty bar.
    const Case cases[] = {
        {0.5, 100, "50.0%"}, {0.4567, 91.34, "45.7%"}, {1.3, 200, "100.0%"}, {1, 200, "100.0%"},
        {0, 0, "0.0%"},      {-0.2, 0, "0.0%"},        {std::numeric_limits<double>::quiet_NaN(), 0, "0.0%"},
    };
    for (const Case& c : cases) {
        ComponentHost host(FillBar(c.fraction, viewkit::Color::rgb(1, 0, 0), 6), {200, 6});
        const auto items = host.host.accessibleItems();
        ASSERT_EQ(items.size(), 1u) << c.fraction;
        EXPECT_EQ(items.front().info.label, "사용량") << c.fraction;
        EXPECT_EQ(items.front().info.value, c.value) << c.fraction;

        const QImage picture = host.picture();
        // Red keeps its red channel; the pale track does not.
        auto filledAt = [&](double x) { return picture.pixelColor(int(x), 3).greenF() < 0.5; };
        // Samples stay a point away from the end of the fill, where antialiasing blends the
        // colours: for 91.34 they fall in columns 90 and 92. An empty bar has no filled side to
        // sample and a full one no track.
        if (c.filledWidth > 1) {
            EXPECT_TRUE(filledAt(c.filledWidth - 1)) << c.fraction;
        }
        if (c.filledWidth < 199) {
            EXPECT_FALSE(filledAt(c.filledWidth + 1)) << c.fraction;
        }
    }
}

TEST(FillBar, KeepsItsHeightWhateverItIsOffered) {
    ComponentHost host(FillBar(0.5, viewkit::Color::blue, 4).id("bar"), {200, 50});
    EXPECT_DOUBLE_EQ(host.frame("bar").height(), 4);
    EXPECT_DOUBLE_EQ(host.frame("bar").width(), 200);
}
