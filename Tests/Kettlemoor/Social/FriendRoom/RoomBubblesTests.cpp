/*
 * Checks where speech bubbles are placed over seats and how they are drawn. The placement tests
 * compare plain rectangles, with y growing upwards. The drawing tests render a view at two pixels
 * per point and probe single pixels, passing a fixed animation time where dots are measured so
 * that the picture does not depend on the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QImage>

#include "Kettlemoor/Social/FriendRoom/RoomBubbles.hpp"
#include "Kettlemoor/UI/FriendRoom/SeatBubbleView.hpp"
#include "Kettlemoor/UI/FriendRoom/TypingBubble.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

using namespace kettlemoor;
using desktop::Rect;

namespace {
const Rect kScreen{0, 0, 1000, 800};
}  // namespace

TEST(RoomBubbles, StackingMovesOnlyBubblesThatOverlapByMoreThanTheSlack) {
    struct Case {
        const char* name;
        std::vector<Rect> in;
        bool down;
        std::vector<double> ys;
    };
    // A moved bubble keeps an overlap of 13 points: 100 + 40 - 13 = 127 going up, 100 - 40 + 13 =
    // 73 going down. In the rescan case the third bubble first clears the second by rising to 127.
    // Its top is then at 167 and reaches into the first bubble, which starts at 150, so it rises
    // again to 150 + 27 = 177. A single pass would leave it at 127.
    const Case cases[] = {
        {"overlap of 16 points does not count", {{0, 100, 100, 40}, {84, 100, 100, 40}}, false, {100, 100}},
        {"bottom strip: raised to 13 below the other's top", {{0, 100, 100, 40}, {60, 100, 100, 40}}, false, {100, 127}},
        {"top strip: lowered to 13 above the other's bottom", {{0, 100, 100, 40}, {60, 100, 100, 40}}, true, {100, 73}},
        {"a third climbs past both", {{0, 100, 100, 40}, {30, 100, 100, 40}, {60, 100, 100, 40}}, false, {100, 127, 154}},
        {"rescans from the first after a move",
         {{0, 150, 100, 40}, {40, 100, 100, 40}, {20, 100, 100, 40}},
         false,
         {150, 100, 177}},
        {"apart sideways: left alone", {{0, 100, 100, 40}, {200, 100, 100, 40}}, false, {100, 100}},
        {"too small to collide once shrunk", {{0, 100, 16, 40}, {0, 100, 16, 40}}, false, {100, 100}},
    };
    for (const Case& c : cases) {
        const auto out = RoomBubbles::stacked(c.in, c.down);
        ASSERT_EQ(out.size(), c.in.size()) << c.name;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_DOUBLE_EQ(out[i].y, c.ys[i]) << c.name << ", bubble " << i;
            // Stacking may change only y, and the results keep the order of the input.
            EXPECT_EQ(out[i].x, c.in[i].x) << c.name;
            EXPECT_EQ(out[i].size(), c.in[i].size()) << c.name;
        }
    }
}

TEST(RoomBubbles, TheWantedBubbleSitsOnItsCharacterAndStaysOnTheScreen) {
    struct Case {
        const char* name;
        Rect seat;
        desktop::Size bubble;
        bool below;
        Rect want;
    };
    const desktop::Size sprite{60, 50};
    // The bubble is centred on the sprite at the seat's left end, not on the seat: 100 + 30 - 40 =
    // 90. It overlaps by 4 points, giving 50 - 4 = 46 above and 706 + 4 - 40 = 670 below. The
    // right edge of the screen wins over the left one, so a bubble 1200 wide starts at 1000 - 1200
    // = -200.
    const Case cases[] = {
        {"stands on the character", {100, 0, 90, 94}, {80, 40}, false, {90, 46, 80, 40}},
        {"hangs under it on a top strip", {100, 706, 90, 94}, {80, 40}, true, {90, 670, 80, 40}},
        {"pushed left at the right edge", {950, 0, 90, 94}, {80, 40}, false, {920, 46, 80, 40}},
        {"raised at the left edge", {-40, 0, 90, 94}, {80, 40}, false, {0, 46, 80, 40}},
        {"wider than the screen: ends left of it", {0, 0, 90, 94}, {1200, 40}, false, {-200, 46, 1200, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoomBubbles::wanted(c.seat, sprite, c.bubble, kScreen, c.below), c.want) << c.name;
    }
}

TEST(TypingBubble, DotsRiseOneAfterAnother) {
    EXPECT_EQ(TypingBubble::lift(0, 0), 0);
    EXPECT_EQ(TypingBubble::lift(0, 1), 0) << "later dots' waves start negative";
    EXPECT_EQ(TypingBubble::lift(0, 2), 0);
    // A wave lasts 1/1.1 seconds, so its peak comes after a quarter of that, 1/4.4. Each later dot
    // runs 0.9 radians behind: the second is at sin(1.571 - 0.9), about 0.62.
    const double quarter = 1 / 4.4;
    EXPECT_NEAR(TypingBubble::lift(quarter, 0), 1, 1e-12);
    EXPECT_NEAR(TypingBubble::lift(quarter, 1), std::sin(std::numbers::pi / 2 - 0.9), 1e-12);
    EXPECT_NEAR(TypingBubble::lift(quarter, 1), 0.62, 0.005);
}

namespace {

// Takes points and doubles them, because the images are rendered at scale 2. The alpha bound
// leaves out faint pixels.
bool ink(const QImage& image, double x, double y) { return qAlpha(image.pixel(int(2 * x), int(2 * y))) > 200; }

// The topmost row from y0 down with a dark, opaque pixel in a column band of the image.
int topInk(const QImage& image, int x0, int x1, int y0) {
    for (int y = y0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (qAlpha(image.pixel(x, y)) > 200 && qGray(image.pixel(x, y)) < 200) return y;
        }
    }
    // No row matched. No expected row is negative, so the caller's comparison fails.
    return -1;
}

}  // namespace

TEST(TypingBubble, TheRaisedDotIsDrawnHigherAndTheTailFollowsTailUp) {
    qtTestApp();
    // At this time the third dot is 1.8 radians behind, its sine is negative, and it rests at 0.
    const double quarter = 1 / 4.4;
    for (const bool tailUp : {false, true}) {
        const SeatBubbleView view{SeatTalk::Typing{}, tailUp, quarter};
        const QSizeF size = view.fittingSize();
        // Three 6-point dots 4 apart, padded 11 and 8, one 6-point tail, 8 all round for the shadow.
        ASSERT_EQ(size, QSizeF(64, 47)) << tailUp;
        const QImage image = viewkit::renderToImage(view.body(), size, 2, viewkit::Appearance::light)
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        // Inside the pill (its top 8 points down, 6 more under a tail) the dots start 19 points in
        // and are 10 apart; the first is fully raised at a quarter wave.
        const int inside = 2 * (tailUp ? 15 : 9);
        const int first = topInk(image, 2 * 19, 2 * 25, inside), third = topInk(image, 2 * 39, 2 * 45, inside);
        // The first dot starts 16 points down, 8 of margin and 8 of padding, or 22 under a tail.
        // The height of 47 includes 3 points of headroom for the lift: 16 + 16 + 3 + 6 for the dot
        // + 6 for the tail.
        EXPECT_EQ(first, 2 * (tailUp ? 22 : 16)) << tailUp;
        EXPECT_EQ(third - first, 6) << "the first dot is lifted by 3 points, the third rests";
        // A tail is narrow: ink in the middle column, none 10 points beside it.
        const bool tailAbove = ink(image, 32, 12) && !ink(image, 42, 12);
        // With the tail up, row 35 lies inside the pill and has ink at both columns. The second
        // probe is what tells a tail from the pill.
        const bool tailBelow = ink(image, 32, 35) && !ink(image, 42, 35);
        EXPECT_EQ(tailAbove, tailUp);
        EXPECT_EQ(tailBelow, !tailUp);
    }
}
TEST(SeatBubbleView, ALineTakesTheSeasonTintAndTypingNever) {
    qtTestApp();
    const viewkit::Color tint = viewkit::Color::rgb(1, 0, 0);
    struct Case {
        SeatTalk::Show show;
        std::optional<viewkit::Color> tint;
        bool red;
    };
    const Case cases[] = {
        {std::string("안녕"), tint, true},
        {std::string("안녕"), std::nullopt, false},
        {SeatTalk::Typing{}, tint, false},
    };
    for (const Case& c : cases) {
        const SeatBubbleView view{c.show, false, 0, c.tint};
        const QSizeF size = view.fittingSize();
        const QImage image = viewkit::renderToImage(view.body(), size, 2, viewkit::Appearance::light)
                                 .convertToFormat(QImage::Format_ARGB32);
        // In the padding left of the words, 6 points into the box and 10 down.
        const QRgb paper = image.pixel(2 * 14, 2 * 18);
        // White paper has full red too, so green and blue must also be low.
        EXPECT_EQ(qRed(paper) > 240 && qGreen(paper) < 20 && qBlue(paper) < 20, c.red)
            << std::holds_alternative<std::string>(c.show) << c.tint.has_value();
    }
}

TEST(SeatBubbleView, OnlyTypingWithoutATimeOrStillnessMoves) {
    // The members after the show are tail direction, time, tint and stillness. A fixed time gives
    // a still picture even at 1.0, and a line of text has nothing to animate.
    EXPECT_TRUE((SeatBubbleView{SeatTalk::Typing{}, false}.moving()));
    EXPECT_FALSE((SeatBubbleView{SeatTalk::Typing{}, false, 1.0}.moving()));
    EXPECT_FALSE((SeatBubbleView{SeatTalk::Typing{}, false, std::nullopt, std::nullopt, true}.moving()));
    EXPECT_FALSE((SeatBubbleView{std::string("hi"), false}.moving()));
}
