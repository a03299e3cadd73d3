/*
 * Checks BuddyDrawing::painted(), the part of the window that a drawing really covers, for the
 * sprite alone, turned, with speed lines and with the desk. Small builders start from one sprite
 * box and add one feature each.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kettlemoor/App/BuddyFrames/BuddyDrawing.hpp"

using namespace kettlemoor;

namespace {

// The transform passed to after() applies first, so this reads from the bottom up: move p to the
// origin, turn, move back.
desktop::AffineTransform turnAbout(desktop::Point p, double angle) {
    using desktop::AffineTransform;
    return AffineTransform::translation(p.x, p.y)
        .after(AffineTransform::rotation(angle))
        .after(AffineTransform::translation(-p.x, -p.y));
}

struct PaintedCase {
    const char* name;
    BuddyDrawing drawing;
    desktop::Rect painted;
};

// The sprite's box is in window coordinates. The usual 68 x 40 box leaves a margin of 21 on each
// side of the 110 x 82 window.
BuddyDrawing withSprite(desktop::Rect sprite) {
    BuddyDrawing d;
    d.window = {100, 100, 110, 82};
    d.sprite = sprite;
    return d;
}

BuddyDrawing turned(double angle) {
    BuddyDrawing d = withSprite({21, 21, 68, 40});
    d.turn = turnAbout({55, 41}, angle);
    return d;
}

BuddyDrawing withLines(double opacity) {
    BuddyDrawing d = withSprite({21, 21, 68, 40});
    d.lines = {{{{23, 35}, {7, 35}}, {{23, 43}, {2, 43}}, {{23, 51}, {7, 51}}}};
    d.lineWidth = 2;
    d.linesOpacity = opacity;
    return d;
}

BuddyDrawing withDesk(bool shown) {
    BuddyDrawing d = withSprite({21, 21, 68, 40});
    d.desk = {10, 5, 90, 10};
    d.book = {40, 14, 23, 3};
    d.deskLineWidth = 2;
    d.deskShown = shown;
    return d;
}

}  // namespace

TEST(BuddyDrawingPainted, CoversWhatIsDrawnWithAnEdgePixelInWholePoints) {
    // Each side gains one point and rounds outward: 21.5 gives 20.5, so 20, and the right side
    // 89.5 gives 90.5, so 91, a width of 71. Strokes add half their width first: the line ending
    // at 2 reaches 2 - 1 - 1 = 0. The quarter turn must still give whole values although its
    // cosine is not exactly zero.
    const PaintedCase cases[] = {
        {"the sprite's box", withSprite({21, 21, 68, 40}), {20, 20, 70, 42}},
        {"a box between points rounds out", withSprite({21.5, 20.25, 68, 40}), {20, 19, 71, 43}},
        {"half a turn about the middle keeps the box", turned(M_PI), {20, 20, 70, 42}},
        {"a quarter turn stands the box up", turned(M_PI / 2), {34, 6, 42, 70}},
        {"speed lines reach past their far ends", withLines(0.5), {0, 20, 90, 42}},
        {"faded-out lines paint nothing", withLines(0), {20, 20, 70, 42}},
        {"the desk reaches below and beside the box", withDesk(true), {8, 3, 94, 59}},
        {"a hidden desk paints nothing", withDesk(false), {20, 20, 70, 42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const desktop::Rect p = c.drawing.painted();
        EXPECT_DOUBLE_EQ(p.x, c.painted.x);
        EXPECT_DOUBLE_EQ(p.y, c.painted.y);
        EXPECT_DOUBLE_EQ(p.width, c.painted.width);
        EXPECT_DOUBLE_EQ(p.height, c.painted.height);
    }
}
