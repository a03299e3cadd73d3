/*
 * Checks what the panel paints and, as much, what it paints again after a change. Drawings are
 * built by hand from strands, a body and perhaps a charm, given to a panel, and read back as
 * pixels or as the areas to repaint. Positions are snapped to whole pixels first, so a tiny sway
 * costs nothing, and the areas of a friend have to contain every pixel it paints or old pixels
 * would stay on the screen. Drawings use points with y up, while a rendered picture counts its
 * rows from the top.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kettlemoor/App/Hanging/HangPanel.hpp"
#include "Kettlemoor/App/Hanging/HangSparks.hpp"
#include "Kettlemoor/App/Hanging/HangingLooks.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/RepaintedScreen.hpp"

using namespace kettlemoor;

namespace {

SpriteImagePtr redSquare(int side) {
    tessel::RGBAImage red = *tessel::RGBAImage::blank(side, side);
    // Four bytes a pixel: the first is red and the fourth alpha, so setting these two makes the
    // square solid.
    for (std::size_t i = 0; i < red.bytes.size(); i += 4) {
        red.bytes[i] = 255;
        red.bytes[i + 3] = 255;
    }
    return SpriteImage::bitmaps(side, side, {red});
}

// The largest difference of any channel of any pixel of two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // With premultiplied colours a nearly clear pixel has small channel values too, so rounding at
    // faint edges does not show up as a large difference in colour.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Pictures of different sizes count as wholly different; this also keeps the loops below from
    // reading outside the second one.
    if (x.size() != y.size()) return 255;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            for (int channel = 0; channel < 32; channel += 8) {
                largest = std::max(largest, std::abs(int((p >> channel) & 0xff) - int((q >> channel) & 0xff)));
            }
        }
    }
    return largest;
}

}  // namespace

// A thread from the top edge down to a red body hanging 60 points below, in a 100 x 100 panel.
TEST(HangPanel, DrawsTheRopeFromTheTopAndTheBodyBelowItsEnd) {
    qtTestApp();
    platform::ManualQueue queue;
    auto panel = HangPanel::onDesktop(queue, true);
    panel->setFrame({0, 0, 100, 100});
    HangDrawing drawing;
    // Both strands take the same path, so the rope is one straight line down the middle at x 50.
    for (auto& strand : drawing.strands) {
        strand.start = {50, 100};
        strand.control = {50, 70};
        strand.end = {50, 40};
    }
    drawing.rope = ropeStyle(Rope::ribbon);
    drawing.top = {50, 40};
    drawing.frame = redSquare(20);
    drawing.size = {20, 20};
    panel->draw({drawing});

    // At two pixels per point, so every point below is doubled.
    const QImage picture = panel->render(2);
    ASSERT_EQ(picture.size(), QSize(200, 200));
    // Row 60 is 30 points from the top, which is y 70 in the panel, between the rope's start at
    // 100 and its end at 40.
    EXPECT_GT(qAlpha(picture.pixel(100, 60)), 0) << "the rope, 30 points from the top";
    EXPECT_EQ(qAlpha(picture.pixel(40, 60)), 0) << "clear beside it";
    const QRgb body = picture.pixel(100, 140);  // 10 points below the rope's end
    EXPECT_EQ(qRed(body), 255);
    EXPECT_EQ(qAlpha(body), 255);
    // The body covers 60 to 80 points from the top, rows 120 to 160, so row 180 has to be clear.
    EXPECT_EQ(qAlpha(picture.pixel(100, 180)), 0) << "nothing under the body";
}

// Only the touched area is painted again, so anything drawn outside it would be left behind as
// a trail on the screen.
TEST(HangPanel, EveryPixelAFriendPaintsLiesInItsTouchedArea) {
    qtTestApp();
    platform::ManualQueue queue;
    struct Case {
        const char* name;
        double angle;
        Rope rope;
        bool charm;
        bool ripple;
    };
    const Case cases[] = {
        {"hanging straight on a thread", 0, Rope::thread, false, false},
        {"swung left on a scarf", 0.9, Rope::scarf, false, false},
        {"swung right with a charm", -1.3, Rope::beads, true, false},
        {"upside down on a vine", 3.1, Rope::vine, true, false},
        {"a rippling ribbon", 0.4, Rope::ribbon, false, true},
    };
    for (const Case& c : cases) {
        auto panel = HangPanel::onDesktop(queue, true);
        panel->setFrame({0, 0, 160, 160});
        HangDrawing drawing;
        for (auto& strand : drawing.strands) {
            strand.start = {70, 160};
            strand.control = {40, 120};
            strand.end = {80, 90};
            // The ripple swings to both sides of the smooth curve, so an area reckoned from start,
            // control and end alone would miss some of its pixels.
            if (c.ripple) strand.ripple = {{70, 160}, {58, 140}, {92, 120}, {80, 90}};
        }
        drawing.rope = ropeStyle(c.rope);
        drawing.edge = drawing.rope;
        // The edge is wider than the rope it lies behind, so it is the edge that decides how far a
        // strand's paint reaches.
        drawing.edge.width += 2;
        drawing.top = {80, 90};
        drawing.angle = c.angle;
        drawing.frame = redSquare(24);
        drawing.size = {30, 30};
        if (c.charm) {
            drawing.charm = std::make_shared<const tessel::RGBAImage>(*charmImage(Charm::star, 2));
            drawing.charmSize = {16, 16};
        }
        // The two partial drawings show one part each: this one has no body and no charm, the next
        // has ropes of width 0.
        HangDrawing strands = drawing;
        strands.frame = nullptr;
        strands.charm = nullptr;
        HangDrawing body = drawing;
        body.rope.width = body.edge.width = 0;
        // Each part is painted only where it can touch, and the whole friend where all can.
        const std::pair<const char*, const HangDrawing*> parts[] = {{"strands", &strands}, {"body", &body}, {"all", &drawing}};
        for (const auto& [part, shown] : parts) {
            // The areas are taken from the whole drawing even when only a part is shown, because
            // each has to fit its part within a complete friend.
            const desktop::Rect area = shown == &strands ? strandsArea(drawing)
                                       : shown == &body  ? bodyArea(drawing)
                                                         : touchedArea(drawing);
            panel->draw({*shown});
            const QImage picture = panel->render(2);
            int painted = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    if (qAlpha(picture.pixel(x, y)) == 0) continue;
                    ++painted;
                    // The pixel's own square, in the panel's y-up points.
                    const desktop::Rect pixel{x / 2.0, 160 - (y + 1) / 2.0, 0.5, 0.5};
                    ASSERT_TRUE(pixel.minX() >= area.minX() && pixel.maxX() <= area.maxX() &&
                                pixel.minY() >= area.minY() && pixel.maxY() <= area.maxY())
                        << c.name << ", " << part << ": pixel " << x << "," << y << " outside its area";
                }
            }
            // Without this a part that painted nothing at all would pass the check above.
            EXPECT_GT(painted, 100) << c.name << ", " << part;
        }
    }
}

TEST(HangPanel, ASparkBurstEmitsForAMomentAndEachSparkFadesOutWithinItsLife) {
    HangSparks sparks;
    double rolls = 0;
    // The rolls step through 0.1, 0.2 and so on and wrap at 1, so the sparks differ from one
    // another but are the same on every run.
    sparks.add({10, 10}, 100, [&rolls] { return rolls += 0.1, std::fmod(rolls, 1.0); });
    // 60 x 0.12 is 7.2, and with one spark at the very start that makes eight, born at 0, 1/60 and
    // so on up to 7/60 s.
    EXPECT_EQ(sparks.sparks.size(), 8u) << "60 a second for 0.12 s";
    EXPECT_EQ(sparks.at(100).size(), 1u) << "the rest are still to come";
    const auto half = sparks.at(100.35);
    ASSERT_EQ(half.size(), 8u);
    // The first spark is 0.35 s old here: its scale has fallen to 0.58 and its alpha to 0.545.
    EXPECT_NEAR(half[0].scale, 1 - 1.2 * 0.35, 1e-9);
    EXPECT_NEAR(half[0].alpha, 1 - 1.3 * 0.35, 1e-9);
    const double flown = desktop::distance(half[0].at, {10, 10});
    // The speed lies between 40 and 100 points a second, so after 0.35 s the spark is 14 to 35
    // points away.
    EXPECT_GE(flown, 40 * 0.35 - 1e-9);
    EXPECT_LE(flown, 100 * 0.35 + 1e-9);
    // At 100.8 the last spark, born 7/60 s after the start, is about 0.68 s old and still shown,
    // while the one before it has reached 0.7 s and is gone. At 100.83 the last one is about 0.71
    // s old.
    EXPECT_EQ(sparks.at(100.8).size(), 1u) << "the last one is still out";
    EXPECT_TRUE(sparks.at(100.83).empty()) << "each is gone at the end of its life";
    // Nothing is drawn any more by 100.83, yet prune still answers true at 100.9. Only its false
    // at 101 goes with an empty list.
    EXPECT_TRUE(sparks.prune(100.9));
    EXPECT_FALSE(sparks.prune(101));
    EXPECT_TRUE(sparks.sparks.empty());
}

// A friend swaying by less than a pixel shows the same pixels, so nothing is painted again; a
// sway past a pixel is drawn where a friend hanging there from the start would be.
TEST(HangPanel, ASwaySmallerThanAPixelKeepsThePixelsAndALargerOneMovesThem) {
    qtTestApp();
    platform::ManualQueue queue;
    const auto hanging = [](double dx, double angle) {
        HangDrawing drawing;
        for (auto& strand : drawing.strands) {
            strand.start = {50, 100};
            // The control point moves half as far as the end, so a swaying strand stays a straight
            // line.
            strand.control = {50 + dx / 2, 70};
            strand.end = {50 + dx, 40};
        }
        drawing.rope = ropeStyle(Rope::thread);
        drawing.top = {50 + dx, 40};
        drawing.angle = angle;
        drawing.frame = redSquare(20);
        drawing.size = {20, 20};
        return drawing;
    };
    // Draws the sways one after another on a single new panel and returns what it shows at the
    // end, so a list of two tests the change and a list of one tests a fresh start.
    const auto shown = [&](std::vector<std::pair<double, double>> sways) {
        auto panel = HangPanel::onDesktop(queue, true);
        panel->setFrame({0, 0, 100, 100});
        for (auto [dx, angle] : sways) panel->draw({hanging(dx, angle)});
        return panel->render(1);
    };
    const QImage still = shown({{0, 0}});
    // 0.3 rounds back to the old pixel, and a turn of 0.004 moves the foot of the 20 point body by
    // only 0.08 of a pixel.
    EXPECT_EQ(shown({{0, 0}, {0.3, 0.004}}), still) << "a third of a pixel and a small turn";
    // A friend that begins at 0.2 shows the same picture, so positions are rounded on their own
    // and not by how far they moved since the last drawing.
    EXPECT_EQ(shown({{0.2, 0}}), still);
    const QImage moved = shown({{0, 0}, {2.2, 0}});
    EXPECT_NE(moved, still);
    // 2.2 rounds to 2, and nothing from the drawing at 0 may be left in the picture.
    EXPECT_EQ(moved, shown({{2, 0}}));
    // 0.05 x 20 is one whole pixel at the foot, just enough to show.
    EXPECT_NE(shown({{0, 0.05}}), still) << "a turn that moves the body's foot by a pixel";
}

// Three friends on a panel, the middle one swaying: only where it was and where it is now are
// painted again, its resting neighbours are left alone, and a sway that lands on the same pixels
// paints nothing.
TEST(HangPanel, OnlyAFriendWhosePixelsChangeIsPaintedAgain) {
    // All drawings share one image, so two scenes differ in the middle friend's sway and in
    // nothing else.
    const SpriteImagePtr square = redSquare(20);
    const auto hanging = [&](double x, double sway) {
        HangDrawing drawing;
        for (auto& strand : drawing.strands) {
            strand.start = {x, 300};
            strand.control = {x + sway / 2, 250};
            strand.end = {x + sway, 200};
        }
        drawing.rope = ropeStyle(Rope::thread);
        drawing.top = {x + sway, 200};
        // The rope is 100 points long, so for a small sway the angle is close to sway / 100: a
        // sway of 3 turns the body by -0.03.
        drawing.angle = -sway / 100;
        drawing.frame = square;
        drawing.size = {20, 20};
        return onPixels(drawing, 1);
    };
    const auto scene = [&](double sway) { return std::vector{hanging(100, 0), hanging(200, sway), hanging(300, 0)}; };
    // True when a single area contains the friend's whole touched area; several areas that cover
    // it only together do not count.
    const auto covers = [](const std::vector<desktop::Rect>& areas, const HangDrawing& f) {
        const desktop::Rect body = touchedArea(f);
        return std::any_of(areas.begin(), areas.end(), [&](const desktop::Rect& a) {
            return a.minX() <= body.minX() && a.maxX() >= body.maxX() && a.minY() <= body.minY() && a.maxY() >= body.maxY();
        });
    };
    // True when an area overlaps the friend's touched area at all. The comparisons are strict, so
    // areas that only share an edge do not overlap.
    const auto reaches = [](const std::vector<desktop::Rect>& areas, const HangDrawing& f) {
        const desktop::Rect body = touchedArea(f);
        return std::any_of(areas.begin(), areas.end(), [&](const desktop::Rect& a) {
            return a.minX() < body.maxX() && a.maxX() > body.minX() && a.minY() < body.maxY() && a.maxY() > body.minY();
        });
    };

    EXPECT_TRUE(repaintAreas(scene(0), scene(0)).empty());
    EXPECT_TRUE(repaintAreas(scene(0), scene(0.3)).empty()) << "a third of a pixel lands on the same pixels";

    const auto before = scene(0), after = scene(3);
    const auto areas = repaintAreas(before, after);
    // The old place has to be cleared and the new one painted, so both must be covered, whether by
    // one area or by two.
    EXPECT_TRUE(covers(areas, before[1])) << "where it was";
    EXPECT_TRUE(covers(areas, after[1])) << "where it is now";
    EXPECT_FALSE(reaches(areas, before[0]) || reaches(areas, before[2])) << "its resting neighbours";

    const auto fewer = std::vector{hanging(100, 0)};
    // The list shrinks from three friends to one. The two that have no partner in the new list
    // must still have their old places painted over.
    const auto all = repaintAreas(before, fewer);
    EXPECT_TRUE(covers(all, before[1]) && covers(all, before[2])) << "a friend taken away is cleared";
}

// However the friends change, the panel painted piece by piece, band by band, shows exactly what
// it shows painted whole: no pixel is left from before, no part of a friend is left out of a
// band it reaches, and a rope under a neighbour's body stays under it.
TEST(HangPanel, AfterEveryChangeThePanelShowsWhatAWholePaintingShows) {
    qtTestApp();
    platform::ManualQueue queue;
    const SpriteImagePtr red = redSquare(20);
    tessel::RGBAImage blueBits = *tessel::RGBAImage::blank(20, 20);
    // Sets blue and alpha to 200. As the square is not fully opaque, red left over from the
    // earlier frame would shine through and be noticed.
    for (std::size_t i = 0; i < blueBits.bytes.size(); i += 4) blueBits.bytes[i + 2] = blueBits.bytes[i + 3] = 200;
    const SpriteImagePtr blue = SpriteImage::bitmaps(20, 20, {blueBits});
    const auto star = std::make_shared<const tessel::RGBAImage>(*charmImage(Charm::star, 2));
    struct Friend {
        double x, sway, angle;
        SpriteImagePtr frame;
        bool ripple = false;
    };
    const auto drawings = [&](const std::vector<Friend>& friends) {
        std::vector<HangDrawing> made;
        for (const Friend& f : friends) {
            HangDrawing d;
            for (auto& strand : d.strands) {
                strand.start = {f.x, 200};
                strand.control = {f.x + f.sway / 2, 150};
                strand.end = {f.x + f.sway, 100};
                if (f.ripple) strand.ripple = {{f.x + 4, 170}, {f.x - 3 + f.sway / 2, 140}, {f.x + f.sway, 100}};
            }
            d.rope = ropeStyle(f.ripple ? Rope::vine : Rope::ribbon);
            d.edge = ropeEdge(f.ripple ? Rope::vine : Rope::ribbon);
            d.top = {f.x + f.sway, 100};
            d.angle = f.angle;
            d.frame = f.frame;
            d.size = {20, 20};
            d.charm = star;
            d.charmSize = {16, 16};
            made.push_back(d);
        }
        return made;
    };
    struct Case {
        const char* name;
        std::vector<Friend> before, after;
    };
    // In the last case the first body swings by 58 to x 158, right over the rope and body of the
    // neighbour at 160, so the order in which the two are painted matters there.
    const Case cases[] = {
        {"a sway to the side", {{100, 0, 0, red}, {200, 0, 0, red}}, {{100, 3, 0, red}, {200, 0, 0, red}}},
        {"both swaying at once", {{100, 0, 0, red}, {200, 0, 0, red}}, {{100, 3, 0, red}, {200, -4, 0.2, red}}},
        {"a turn", {{100, 0, 0, red}, {200, 0, 0, red}}, {{100, 0, 0.3, red}, {200, 0, 0, red}}},
        {"another frame", {{100, 0, 0, red}, {200, 0, 0, red}}, {{100, 0, 0, blue}, {200, 0, 0, red}}},
        {"a friend taken away", {{100, 0, 0, red}, {200, 0, 0, red}}, {{100, 0, 0, red}}},
        {"a rippling vine", {{100, 0, 0, red, true}, {200, 0, 0, red}}, {{100, 2, 0.05, red, true}, {200, 0, 0, red}}},
        {"a body swung over its neighbour's rope", {{100, 0, 0, red}, {160, 0, 0, red}},
         {{100, 58, -0.4, red}, {160, 0, 0, red}}},
    };
    for (const Case& c : cases) {
        auto panel = HangPanel::onDesktop(queue, false);
        panel->setFrame({0, 0, 300, 200});
        panel->orderFront();
        panel->draw(drawings(c.before));
        // Taken only after the first drawing, so that what it sees painted belongs to the change
        // that follows. The cast throws if the panel is not a widget, and the painting is watched
        // on the panel's child widget.
        testsupport::RepaintedScreen screen(*dynamic_cast<QWidget&>(*panel).findChild<QWidget*>());
        panel->draw(drawings(c.after));
        screen.settle();
        // Something has to be painted, but not the whole 300 x 200. Otherwise the comparison below
        // would also pass for a panel that simply paints itself anew each time.
        EXPECT_FALSE(screen.painted.isEmpty()) << c.name;
        EXPECT_FALSE((QRegion(0, 0, 300, 200) - screen.painted).isEmpty()) << c.name << ": painted in part";
        // Piecewise and whole painting on the same widget must agree exactly; only the separate
        // rendering below is allowed a small difference.
        EXPECT_TRUE(screen.pixels == screen.whole()) << c.name;
        // Clipped to bands, an edge may blend a few steps otherwise than in one go.
        EXPECT_LE(largestDifference(screen.pixels, panel->render(1)), 8) << c.name << ": as one painting at once shows it";
    }
}
