/*
 * Lays out one to four cells in a three-column grid and checks their widths and left edges, so a
 * row with too few cells must not stretch them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/UI/Components/FlexibleGrid.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

TEST(FlexibleGrid, EveryCellIsAColumnWideAlsoInAShortLastRow) {
    qtTestApp();
    for (const std::size_t count : {1u, 2u, 3u, 4u}) {
        std::vector<viewkit::View> cells;
        for (std::size_t i = 0; i < count; ++i) {
            // A cell as the pages make one: content of its own width in a frame that fills.
            cells.push_back(viewkit::Text("미리보기 예시")
                                .frame(viewkit::FrameLimits().maxWidth(viewkit::infinity))
                                .id("cell-" + std::to_string(i)));
        }
        // Two gaps of 8 leave 316 - 16 = 300 points, or 100 a column, and the columns start at 0,
        // 108 and 216.
        viewkit::ViewHost host([&] { return FlexibleGrid(GridColumns{3, 10, 8}, 8, cells); });
        host.setSize({316, 200});
        host.rebuild();
        for (std::size_t i = 0; i < count; ++i) {
            const auto* cell = host.find("cell-" + std::to_string(i));
            ASSERT_NE(cell, nullptr);
            EXPECT_DOUBLE_EQ(cell->frame.width(), 100) << count << " cells, cell " << i;
            // The column is i % 3, so the fourth cell (i = 3) wraps to a left edge of 0.
            EXPECT_DOUBLE_EQ(cell->frame.left(), 108.0 * double(i % 3)) << count << " cells, cell " << i;
        }
    }
}

}  // namespace
}  // namespace kettlemoor
