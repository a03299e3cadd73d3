#include "Desktop/Windows/Struts.hpp"

#include <gtest/gtest.h>

using desktop::Rect;
using desktop::Size;
using desktop::Strut;

// Two monitors side by side on a 3200 x 1440 root: a 1920 x 1080 one at the left, top aligned,
// and a 1280 x 1440 one at the right.
TEST(Struts, EachMonitorLosesOnlyTheStrutsThatReachIntoIt) {
    const Size root{3200, 1440};
    const Rect small{0, 0, 1920, 1080}, tall{1920, 0, 1280, 1440};
    // left, right, top, bottom, then the spans of the left, right, top and bottom edges
    const Strut bottomOfSmall{0, 0, 0, 408, 0, 0, 0, 0, 0, 0, 0, 1919};
    const Strut bottomOfTall{0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 1920, 3199};
    const Strut topBarOfBoth{0, 0, 32, 0, 0, 0, 0, 0, 0, 3199, 0, 0};
    const Strut dockAtTheLeft{64, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0};
    const Strut dockAtTheRight{0, 80, 0, 0, 0, 0, 0, 1439, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<Strut> struts;
        Rect monitor;
        Rect left;
    };
    const Case cases[] = {
        {"no panel", {}, small, small},
        {"a bottom panel on the shorter monitor", {bottomOfSmall}, small, {0, 0, 1920, 1032}},
        {"that panel is not on the other one", {bottomOfSmall}, tall, tall},
        {"a bottom panel on the taller monitor", {bottomOfTall}, tall, {1920, 0, 1280, 1392}},
        {"a top bar across both", {topBarOfBoth, bottomOfTall}, small, {0, 32, 1920, 1048}},
        {"a dock at the root's left edge", {dockAtTheLeft}, small, {64, 0, 1856, 1080}},
        {"a dock at the root's right edge", {dockAtTheRight, dockAtTheLeft}, tall, {1920, 0, 1200, 1440}},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::areaLeftBy(c.struts, c.monitor, root), c.left) << c.name;
}

TEST(Struts, ReadFromEitherPropertyAndNothingElse) {
    const Size root{1280, 800};
    const auto partial = Strut::from({0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 100, 600}, root);
    ASSERT_TRUE(partial);
    EXPECT_EQ(desktop::areaLeftBy({*partial}, {0, 0, 1280, 800}, root), (Rect{0, 0, 1280, 752}));
    // The older property covers its whole edge.
    const auto whole = Strut::from({0, 0, 0, 48}, root);
    ASSERT_TRUE(whole);
    EXPECT_EQ(desktop::areaLeftBy({*whole}, {0, 0, 1280, 800}, root), (Rect{0, 0, 1280, 752}));
    EXPECT_FALSE(Strut::from({0, 0, 48}, root));
    EXPECT_FALSE(Strut::from({}, root));
}
