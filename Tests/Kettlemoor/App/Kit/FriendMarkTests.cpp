/*
 * Checks the marks that pop up over a box, from their geometry to their painted pixels. layout()
 * turns a text, a box and the layer's bounds into a font size, a frame and a rise; pop() adds a
 * mark to a MarkLayer, whose opacity() and risen() then answer for a given moment. Time comes from
 * a ManualQueue, so a mark's age is exact and its removal happens while a test advances the queue.
 * FriendMark::qa is shared by all tests and must be put back after use.
 */
#include "Kettlemoor/App/Kit/FriendMark.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

TEST(FriendMark, SizesAndPlacesTheMarkOverTheBox) {
    struct Case {
        const char* text;
        desktop::Rect over;
        double fontSize;
        desktop::Rect frame;
    };
    // The expected sizes fit 0.35 of the box height, 40 giving 14, with 10 where 20 would give 7.
    // The frame is centred on the box and starts one font size below its top edge: in the first
    // case x = 115 - 7 = 108 and y = 140 - 14 = 126.
    const Case cases[] = {
        {"♥", {100, 100, 30, 40}, 14, {108, 126, 14, 16.8}},  // one character is a whole size wide
        {"!", {100, 100, 30, 20}, 10, {110, 110, 10, 12}},
        // Characters, not bytes: a Korean word of three syllables is three wide.
        {"에취!", {0, 0, 100, 40}, 14, {50 - 3 * 0.8 * 14 / 2, 26, 3 * 0.8 * 14, 16.8}},
    };
    for (const Case& c : cases) {
        const auto layout = FriendMark::layout(c.text, c.over, {0, 0, 1000, 1000}, false);
        EXPECT_DOUBLE_EQ(layout.fontSize, c.fontSize) << c.text;
        EXPECT_NEAR(layout.frame.x, c.frame.x, 1e-9) << c.text;
        EXPECT_NEAR(layout.frame.y, c.frame.y, 1e-9) << c.text;
        EXPECT_NEAR(layout.frame.width, c.frame.width, 1e-9) << c.text;
        EXPECT_NEAR(layout.frame.height, c.frame.height, 1e-9) << c.text;
    }
}

TEST(FriendMark, TheRiseNeverLeavesTheLayer) {
    // The box's top is 5 points below the layer's top: 4.5 points, not 32.
    EXPECT_DOUBLE_EQ(FriendMark::layout("♥", {0, 55, 30, 40}, {0, 0, 100, 100}, false).rise, 4.5);
    // The box top is at 40 and the layer's at 500, so the full rise has room; the last argument
    // set to true gives no rise at all.
    EXPECT_DOUBLE_EQ(FriendMark::layout("♥", {0, 0, 30, 40}, {0, 0, 100, 500}, false).rise, 32);
    EXPECT_DOUBLE_EQ(FriendMark::layout("♥", {0, 0, 30, 40}, {0, 0, 100, 500}, true).rise, 0);
}

TEST(FriendMark, AMarkFadesInAndOutAndIsGoneAfterASecond) {
    platform::ManualQueue queue;
    MarkLayer layer(queue, {0, 0, 200, 200});
    FriendMark::pop("♥", MarkColor::pink, {50, 50, 40, 40}, layer, false, 2);
    ASSERT_EQ(layer.marks().size(), 1u);
    // This refers to a mark held by the layer, so its checks come before the second pop changes
    // that collection.
    const auto& mark = layer.marks().front();
    const double born = mark.born;
    EXPECT_DOUBLE_EQ(MarkLayer::opacity(mark, born), 0);
    EXPECT_DOUBLE_EQ(MarkLayer::opacity(mark, born + 0.45), 1);
    EXPECT_NEAR(MarkLayer::opacity(mark, born + 0.75), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(MarkLayer::opacity(mark, born + 0.95), 0) << "invisible after the animation";
    EXPECT_NEAR(MarkLayer::risen(mark, born + 0.45), mark.layout.rise / 2, 1e-9);

    FriendMark::pop("!", MarkColor::orange, {50, 50, 40, 40}, layer, true, 2);
    // The clock has not moved between the two pops, so both marks reach one second on the same
    // step.
    queue.advance(0.99s);
    EXPECT_EQ(layer.marks().size(), 2u);
    queue.advance(0.01s);
    EXPECT_EQ(layer.marks().size(), 0u) << "each mark removes only itself, a second after its pop";
}

// A window that repaints only the marks' area must find every pixel they paint inside it, at
// every moment of their rise, and nothing of a layer without marks.
TEST(FriendMark, EveryPixelAMarkPaintsOverItsLifeLiesInItsLayersArea) {
    qtTestApp();
    platform::ManualQueue queue;
    MarkLayer layer(queue, {0, 0, 300, 300});
    EXPECT_TRUE(layer.area().isEmpty());
    FriendMark::pop("♥", MarkColor::pink, {40, 60, 40, 40}, layer, false, 1);
    FriendMark::pop("에취!", MarkColor::orange, {180, 20, 60, 50}, layer, false, 1);
    const QRegion area = layer.area();
    // One birth time serves both marks, because no time passes between their pops.
    const double born = layer.marks().front().born;
    // Without this flag the test would also pass if paint() drew nothing.
    bool painted = false;
    for (double t = 0; t < FriendMark::animationSeconds; t += 0.05) {
        QImage picture(300, 300, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        layer.paint(painter, born + t);
        painter.end();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) == 0) continue;
                painted = true;
                ASSERT_TRUE(area.contains(QPoint(x, y))) << x << "," << y << " at " << t << " s";
            }
    }
    EXPECT_TRUE(painted);
    // The area is small beside the layer: the marks alone, not the window.
    int covered = 0;
    // The rectangles of a QRegion do not overlap, so their sum is the true area; the limit is
    // 15000 of 90000 pixels.
    for (const QRect& r : area) covered += r.width() * r.height();
    EXPECT_LT(covered, 300 * 300 / 6);
}

TEST(FriendMark, InScreenshotModeAMarkStaysVisibleForever) {
    platform::ManualQueue queue;
    MarkLayer layer(queue, {0, 0, 200, 200});
    // The flag is on just during the pop, so the mark has to keep its permanence after the flag is
    // cleared.
    FriendMark::qa = true;
    FriendMark::pop("♪", MarkColor::purple, {50, 50, 40, 40}, layer, false, 1);
    FriendMark::qa = false;
    queue.advance(10s);
    ASSERT_EQ(layer.marks().size(), 1u);
    EXPECT_DOUBLE_EQ(MarkLayer::opacity(layer.marks().front(), queue.clock().uptime()), 1);
}
