/*
 * Checks how ScreenSpace converts between Qt's desktop coordinates, with y pointing down from the
 * top left of the whole desktop, and global ones, with y pointing up from the bottom left of the
 * first screen. Points, rectangles and screen lists are run through the same two-screen layout,
 * and the point and rectangle tables in both directions. The last test adds the ratio between root
 * pixels and Qt's pixels.
 */
#include "Desktop/ScreenSpace.hpp"

#include <gtest/gtest.h>

using desktop::Point;
using desktop::Rect;
using desktop::ScreenSpace;

namespace {

// The first screen, 1920 x 1080, sits right of and below a taller 1280 x 1440 one: the X11 root
// origin is the top left of both together, not of the first screen.
ScreenSpace twoMonitors(double pixelRatio = 1) {
    // The global origin falls at desktop (1280, 1440), the first screen's bottom left, so x loses
    // 1280 and y becomes 1440 - y. The first visible frame leaves out 32 at the top, the second 40
    // at the bottom.
    return ScreenSpace({{{1280, 360, 1920, 1080}, {1280, 392, 1920, 1048}, 1},
                        {{0, 0, 1280, 1440}, {0, 0, 1280, 1400}, 2}},
                       pixelRatio);
}

}  // namespace

TEST(ScreenSpace, ConvertsPointsBetweenTheDesktopAndGlobalCoordinates) {
    const ScreenSpace space = twoMonitors();
    struct Case {
        const char* name;
        Point desktop;
        Point global;
    };
    // For the middle of the second screen, 640 - 1280 = -640 and 1440 - 720 = 720.
    const Case cases[] = {
        {"first screen, bottom left", {1280, 1440}, {0, 0}},
        {"first screen, top left", {1280, 360}, {0, 1080}},
        {"first screen, top right", {3200, 360}, {1920, 1080}},
        {"second screen, top left: above the first screen's top", {0, 0}, {-1280, 1440}},
        {"second screen, bottom right", {1280, 1440}, {0, 0}},
        {"second screen, middle", {640, 720}, {-640, 720}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(space.toGlobal(c.desktop), c.global) << c.name;
        EXPECT_EQ(space.toDesktop(c.global), c.desktop) << c.name;
    }
}

TEST(ScreenSpace, FlipsRectanglesSoTheirTopBecomesTheirBottom) {
    const ScreenSpace space = twoMonitors();
    struct Case {
        Rect desktop;
        Rect global;
    };
    // A rectangle's origin moves from its top to its bottom edge, so its height counts too: 1440 -
    // (400 + 100) = 940 in the second row.
    const Case cases[] = {
        {{1280, 360, 1920, 1080}, {0, 0, 1920, 1080}},
        {{1380, 400, 200, 100}, {100, 940, 200, 100}},
        {{0, 0, 1280, 1440}, {-1280, 0, 1280, 1440}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(space.toGlobal(c.desktop), c.global) << c.desktop.x << "," << c.desktop.y;
        EXPECT_EQ(space.toDesktop(c.global), c.desktop) << c.desktop.x << "," << c.desktop.y;
    }
}

TEST(ScreenSpace, ListsScreensInGlobalPointsFirstScreenFirst) {
    const ScreenSpace space = twoMonitors();
    ASSERT_EQ(space.screens().size(), 2u);
    EXPECT_EQ(space.screens()[0].frame, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(space.screens()[0].visibleFrame, (Rect{0, 0, 1920, 1048})) << "a panel along the top";
    EXPECT_EQ(space.screens()[1].frame, (Rect{-1280, 0, 1280, 1440}));
    // The visible part ends at desktop y 1400, which leaves 1440 - 1400 = 40 below it.
    EXPECT_EQ(space.screens()[1].visibleFrame, (Rect{-1280, 40, 1280, 1400}));
    // The screen's scale is passed on but does not enter the conversion: its frame above is still
    // 1280 by 1440.
    EXPECT_EQ(space.screens()[1].scale, 2);

    EXPECT_EQ(space.screenContaining({10, 10})->frame, space.screens()[0].frame);
    EXPECT_EQ(space.screenContaining({-10, 1300})->frame, space.screens()[1].frame);
    EXPECT_FALSE(space.screenContaining({10, 1200})) << "above the first screen, beside the second";
    // A default ScreenSpace has no screens, so no point is on one.
    EXPECT_FALSE(ScreenSpace().screenContaining({0, 0}));
}

TEST(ScreenSpace, RootPixelsAreQtPixelsTimesTheRatio) {
    const ScreenSpace space = twoMonitors(2);
    // Root pixels are divided by the ratio first: (2560, 2880) becomes (1280, 1440), which is the
    // global origin.
    EXPECT_EQ(space.globalFromRootPixels(Point{2560, 2880}), (Point{0, 0}));
    EXPECT_EQ(space.globalFromRootPixels(Rect{2760, 800, 400, 200}), (Rect{100, 940, 200, 100}));
    // The way back multiplies last: x is (100 + 1280) * 2 = 2760 and y is (1440 - 940 - 100) * 2 =
    // 800.
    EXPECT_EQ(space.rootPixelsFromGlobal(Rect{100, 940, 200, 100}), (Rect{2760, 800, 400, 200}));
}
