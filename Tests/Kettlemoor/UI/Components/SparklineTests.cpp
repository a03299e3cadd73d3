/*
 * Checks the chart's scale and its line as plain calculations, then the rendered pixels and the
 * accessible label. The value at the top edge comes from top(), and path() takes such a value to
 * place the readings in a given size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ComponentHost.hpp"
#include "Kettlemoor/UI/Components/Sparkline.hpp"

using namespace kettlemoor;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<QPointF> points(const QPainterPath& path) {
    std::vector<QPointF> out;
    // Move and line elements come out alike as points, so the path test checks their kinds
    // separately.
    for (int i = 0; i < path.elementCount(); ++i) out.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    return out;
}

}  // namespace

TEST(Sparkline, TopIsTheMaximumOrTheLargestReadingButNeverZero) {
    struct Case {
        std::vector<double> values;
        std::optional<double> maxValue;
        double top;
    };
    // A given maximum replaces the largest reading, so 100 wins over 7. The floor of 0.000001
    // applies to both and keeps the scale above zero for empty, all-zero or negative readings and
    // for a maximum of 0.
    const Case cases[] = {
        {{1, 7, 3}, std::nullopt, 7}, {{1, 7, 3}, 100, 100}, {{}, std::nullopt, 0.000001},
        {{0, 0, 0}, std::nullopt, 0.000001}, {{-5, -2}, std::nullopt, 0.000001}, {{4}, 0, 0.000001},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Sparkline::top(c.values, c.maxValue), c.top)
            << c.values.size() << " values, max " << c.maxValue.value_or(-1);
    }
}

TEST(Sparkline, PathPlacesEachReadingAcrossTheWidthAndDownFromTheTop) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double top;
        std::vector<QPointF> points;
    };
    // Readings are spread evenly, so three across 120 lie 60 apart. Height runs down from the top:
    // 25 of 100 in a height of 40 gives 40 * (1 - 0.25) = 30. Values above the top stop at 0,
    // negative ones and NaN lie on the baseline at 40, and fewer than two readings make no path.
    const Case cases[] = {
        {"none", {}, 100, {}},
        {"one", {50}, 100, {}},
        {"rising", {0, 50, 100}, 100, {{0, 40}, {60, 20}, {120, 0}}},
        {"above the top", {0, 200}, 100, {{0, 40}, {120, 0}}},
        {"all zero", {0, 0, 0}, 0.000001, {{0, 40}, {60, 40}, {120, 40}}},
        {"negative and NaN", {-3, kNaN, 25}, 100, {{0, 40}, {60, 40}, {120, 30}}},
    };
    for (const Case& c : cases) {
        const QPainterPath path = Sparkline::path(c.values, c.top, {120, 40});
        EXPECT_EQ(points(path), c.points) << c.name;
        if (!c.points.empty()) {
            EXPECT_TRUE(path.elementAt(0).isMoveTo()) << c.name;
            for (int i = 1; i < path.elementCount(); ++i) EXPECT_TRUE(path.elementAt(i).isLineTo()) << c.name;
        }
    }
}

TEST(Sparkline, FillsUnderTheLineAndShowsOnlyTheBaselineWithoutALine) {
    const viewkit::Color green = viewkit::Color::rgb(0, 1, 0);
    ComponentHost full(Sparkline({100, 100}, 100, green), {120, 40});
    ComponentHost single(Sparkline({100}, 100, green), {120, 40});
    const QImage filled = full.picture(), bare = single.picture();
    // White has full red and the chart's green has none, so a low red channel shows that something
    // was drawn there.
    EXPECT_LT(filled.pixelColor(60, 20).redF(), 0.2) << "the area under a full line is filled";
    EXPECT_GT(bare.pixelColor(60, 20).redF(), 0.99) << "one reading draws no area";
    // Row 39 is the last of the 40 rows, where the baseline lies.
    EXPECT_LT(bare.pixelColor(60, 39).redF(), 0.9) << "the baseline stays";
}

TEST(Sparkline, IsOneAccessibilityElementWithItsOwnLabel) {
    ComponentHost host(Sparkline({1, 2, 3}, std::nullopt, viewkit::Color::blue), {120, 40});
    const auto items = host.host.accessibleItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().info.label, "최근 1분 기록");
}
