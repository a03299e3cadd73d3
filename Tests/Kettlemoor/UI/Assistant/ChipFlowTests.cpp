/*
 * Checks how ChipFlow breaks chips into lines, measures the block and places each chip, using
 * plain sizes and no views. The expected numbers follow from chip sizes, the gap given to ChipFlow
 * and the width offered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kettlemoor/UI/Assistant/ChipFlow.hpp"

namespace kettlemoor {
namespace {

std::vector<QSizeF> chips(const std::vector<double>& widths, double height = 20) {
    std::vector<QSizeF> sizes;
    for (const double w : widths) sizes.emplace_back(w, height);
    return sizes;
}

// Reduces each line to its widths, so that expected lines can be written as plain numbers.
std::vector<std::vector<double>> widthsOf(const std::vector<ChipFlow::Line>& lines) {
    std::vector<std::vector<double>> widths;
    for (const auto& line : lines) {
        widths.emplace_back();
        for (const QSizeF& size : line) widths.back().push_back(size.width());
    }
    return widths;
}

TEST(ChipFlow, BreaksLinesWhereTheNextChipWouldPassTheWidth) {
    const ChipFlow flow{6};
    const auto sizes = chips({40, 50, 30, 120, 10});
    // 40 + 6 + 50 = 96 fits into 100, but another 6 + 30 does not. Four lines of 20 with three
    // gaps of 6 make the height of 98.
    EXPECT_EQ(widthsOf(flow.rows(sizes, 100)), (std::vector<std::vector<double>>{{40, 50}, {30}, {120}, {10}}));
    EXPECT_EQ(flow.measure(sizes, 100), QSizeF(100, 98));
    EXPECT_EQ(flow.place(sizes, QRectF(0, 0, 100, 98)),
              (std::vector<QPointF>{{0, 0}, {46, 0}, {0, 26}, {0, 52}, {0, 78}}));
    // Without a width nothing breaks: 250 of chips and four gaps of 6 give 274.
    EXPECT_EQ(flow.measure(sizes, std::nullopt), QSizeF(274, 20));
}

TEST(ChipFlow, EdgeCasesOfTheWidth) {
    const ChipFlow flow{4};
    struct Case {
        std::vector<double> widths;
        double width;
        std::vector<std::vector<double>> lines;
    };
    const std::vector<Case> cases = {
        {{}, 100, {}},
        {{46, 50}, 100, {{46, 50}}},          // ends exactly on the edge: stays
        {{46, 50.5}, 100, {{46}, {50.5}}},    // half a point more: next line
        {{150, 10}, 100, {{150}, {10}}},      // too wide: alone, and the next one starts anew
        {{10, 20, 30}, 0, {{10}, {20}, {30}}},
    };
    for (const auto& c : cases) EXPECT_EQ(widthsOf(flow.rows(chips(c.widths), c.width)), c.lines) << c.width;
    EXPECT_EQ(flow.measure({}, 80), QSizeF(80, 0));
    EXPECT_EQ(flow.measure({}, std::nullopt), QSizeF(0, 0));
}

TEST(ChipFlow, LinesAreAsTallAsTheirTallestChipAndPlacedFromTheBoundsCorner) {
    const ChipFlow flow{5};
    const std::vector<QSizeF> sizes = {{30, 10}, {30, 24}, {80, 12}};
    // The first line is 24 tall, so the second starts at 20 + 24 + 5 = 49.
    EXPECT_EQ(flow.measure(sizes, 70), QSizeF(70, 24 + 5 + 12));
    EXPECT_EQ(flow.place(sizes, QRectF(10, 20, 70, 41)), (std::vector<QPointF>{{10, 20}, {45, 20}, {10, 49}}));
}

}  // namespace
}  // namespace kettlemoor
