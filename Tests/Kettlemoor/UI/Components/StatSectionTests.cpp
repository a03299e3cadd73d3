/*
 * Checks that a stat section reads as a single accessible element, with title and details joined
 * by commas, and that its details keep to one line within the row's padding.
 */
#include <gtest/gtest.h>

#include <string>

#include "ComponentHost.hpp"
#include "Kettlemoor/UI/Components/StatSection.hpp"
#include "ViewKit/Text.hpp"

using namespace kettlemoor;
using viewkit::Text;

namespace {

// Forty wide letters overflow the 400-point row. The long detail joins two such words with a
// space, so there is a place where it could wrap if it were not held to one line.
const std::string kLong(40, 'W');

viewkit::View row() {
    return StatSection("cpu", "CPU 42%", {Text("사용자 30%").id("first"), Text(kLong + " " + kLong).id("long")});
}

}  // namespace

TEST(StatSection, ReadsAsOneElementOfTitleAndDetailsWithoutTheIcon) {
    ComponentHost host(row(), {400, 200});
    const auto items = host.host.accessibleItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().info.label, "CPU 42%, 사용자 30%, " + kLong + " " + kLong);
}

TEST(StatSection, CutsEachDetailToOneLineInsideThePaddedRow) {
    ComponentHost host(row(), {400, 200});
    const QRectF first = host.frame("first"), longLine = host.frame("long");
    EXPECT_DOUBLE_EQ(longLine.height(), first.height()) << "a long detail stays on one line";
    // The right padding of 12 leaves 388 as the last allowed edge.
    EXPECT_LE(longLine.right(), 400 - 12);
    // 12 of row padding, the 40-point icon column, 12 apart, and 10 more for the details.
    EXPECT_DOUBLE_EQ(first.left(), 12 + 40 + 12 + 10);
}
