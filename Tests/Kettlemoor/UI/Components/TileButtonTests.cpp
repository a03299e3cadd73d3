/*
 * Checks a tile button's click area, its title's two-line limit and its pressed shade. Clicks go
 * through the host's pointer calls, and the shade is read from a rendered picture.
 */
#include <gtest/gtest.h>

#include "ComponentHost.hpp"
#include "Kettlemoor/UI/Components/TileButton.hpp"

using namespace kettlemoor;

namespace {

constexpr QSizeF kCell{96, 70};

}  // namespace

TEST(TileButton, FillsItsCellAndRunsItsActionFromAnyPointOfIt) {
    int runs = 0;
    ComponentHost host(TileButton("gearshape", "설정", [&] { ++runs; }).frame(kCell.width(), kCell.height()).id("tile"),
                       kCell);
    const QRectF tile = host.frame("tile");
    EXPECT_EQ(tile.size(), kCell);
    const auto items = host.host.accessibleItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().info.label, "설정");
    EXPECT_TRUE(items.front().info.isButton);
    EXPECT_EQ(items.front().frame.size(), kCell) << "the whole cell takes clicks";

    // The point is 3 in from the corner, so the click counts only if the whole cell responds, not
    // just the icon and title.
    const QPointF corner = tile.topLeft() + QPointF(3, 3);
    host.host.pointerDown(corner);
    host.host.pointerUp(corner);
    EXPECT_EQ(runs, 1);
}

TEST(TileButton, CutsALongTitleAfterTwoLines) {
    // Finds the childless element whose label is the title and returns its height, or 0 if there
    // is none. The cell is 200 high instead of 70, to give the label room to grow.
    const auto labelHeight = [](const char* title) {
        ComponentHost host(TileButton("house", title, [] {}).frame(kCell.width(), 200), {kCell.width(), 200});
        double height = 0;
        host.host.root()->visit([&](viewkit::Element& e) {
            viewkit::AccessibilityInfo info;
            e.node().describe(e, info);
            if (e.children.empty() && info.label == title) height = e.frame.height();
        });
        return height;
    };
    const double one = labelHeight("집");
    // Without this check, a label that was never found would give 0 for both titles and the
    // comparison below would still pass.
    EXPECT_GT(one, 0);
    EXPECT_DOUBLE_EQ(labelHeight("아주 긴 이름의 타일 제목이 여기서 여러 줄에 걸쳐 계속 이어져요 정말로 길어요"), 2 * one);
}

TEST(TileButton, DarkensAtOnceWhilePressed) {
    ComponentHost host(TileButton("house", "집", [] {}), kCell);
    // Over white, black at opacity a leaves red at 1 - a, so this returns the opacity: about 0.06
    // at rest and 0.136 while pressed.
    const auto shade = [&] { return 1 - host.picture().pixelColor(10, 35).redF(); };
    const double resting = shade();
    host.host.pointerDown({10, 35});
    const double pressed = shade();
    host.host.pointerUp({10, 35});
    // Primary (black at 0.85) at 0.07 and at 0.16.
    EXPECT_NEAR(resting, 0.85 * 0.07, 0.01);
    EXPECT_NEAR(pressed, 0.85 * 0.16, 0.01);
}
