/*
 * Compares a clone panel repainted in pieces with the same panel painted whole, after each kind of
 * change a clone can go through. Every case opens a fresh panel with one clone and an overlapping
 * neighbour, swaps in the changed pose, then takes the clone away, and compares the pixels after
 * both steps.
 */
#include "Kettlemoor/App/Clones/ClonePanel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/RepaintedScreen.hpp"

namespace kettlemoor {
namespace {

ClonePose at(const SpriteImagePtr& image, double x, double y) {
    ClonePose pose;
    pose.image = image;
    pose.feet = {x, y};
    pose.size = {40, 30};
    return pose;
}

// However a clone changes, the panel painted piece by piece shows exactly what it shows when it
// paints the same clones whole: no pixel is left from before, the neighbour it overlaps included.
TEST(ClonePanel, AfterEveryChangeThePanelShowsWhatAWholePaintingShows) {
    qtTestApp();
    const SpriteImagePtr wide = testsupport::inkedSprite(5, 5, 30, 20, 0x3366cc);
    const SpriteImagePtr narrow = testsupport::inkedSprite(18, 10, 4, 12, 0xcc6633);
    const ClonePose rest = at(wide, 200, 40);
    // Copies the resting pose and lets the caller alter the copy, so a case differs from the rest
    // just in the fields it sets.
    const auto changed = [&](auto&& set) {
        ClonePose pose = rest;
        set(pose);
        return pose;
    };
    struct Case {
        const char* what;
        ClonePose after;
    };
    const Case cases[] = {
        {"a step to the side", at(wide, 201.5, 40)},
        {"a hop", at(wide, 200, 57)},
        {"a frame with less ink", at(narrow, 200, 40)},
        {"turning round", changed([&](ClonePose& p) {
             p.image = narrow;
             p.mirrored = true;
         })},
        {"a smooth tilt and squash", changed([](ClonePose& p) {
             p.smooth = true;
             p.angle = 0.3;
             p.sx = 1.04;
             p.sy = 0.94;
             p.pivot = 15;
         })},
        {"a bob step", changed([](ClonePose& p) { p.bob = 1; })},
    };
    // Both boxes are 40 points wide around their feet, so they span 180 to 220 and 195 to 235.
    // Repainting the first clone therefore cuts into the second.
    const ClonePose neighbour = at(narrow, 215, 40);
    for (const Case& c : cases) {
        platform::ManualQueue queue;
        const std::unique_ptr<ClonePanel> panel = ClonePanel::onDesktop(queue, false);
        panel->setFrame({0, 0, 400, 200});
        panel->orderFront();
        panel->draw({rest, neighbour});
        QWidget* canvas = dynamic_cast<QWidget&>(*panel).findChild<QWidget*>();
        ASSERT_NE(canvas, nullptr);
        // Created after the first drawing, so the resting clone is already on the panel when the
        // change arrives.
        testsupport::RepaintedScreen screen(*canvas);
        panel->draw({c.after, neighbour});
        screen.settle();
        EXPECT_EQ(screen.pixels, screen.whole()) << c.what;
        // The neighbour moves up from second to first place in the list here, and its picture must
        // still come out complete.
        panel->draw({neighbour});
        screen.settle();
        EXPECT_EQ(screen.pixels, screen.whole()) << c.what << ", then gone";
    }
}

}  // namespace
}  // namespace kettlemoor
