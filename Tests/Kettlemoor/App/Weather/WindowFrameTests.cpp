/*
 * Checks the fixed geometry of WeatherFrame with plain numbers: how a size step becomes a scale, a
 * label and a box, and which points of that box belong to the orb and its stand. The last test
 * ties the input rectangles to the hit test, so the two have to change together.
 */
#include "Kettlemoor/App/Weather/WeatherFrame.hpp"

#include <gtest/gtest.h>

using namespace kettlemoor;

TEST(WindowFrame, LabelsAndScalesClampTheStep) {
    struct Case {
        int step;
        double scale;
        const char* label;
    };
    // Inside the range the scale is 0.5 + 0.25 * step, so step 3 gives 1.25; anything below 0 or
    // above 6 takes the nearest end.
    const Case cases[] = {
        {-1, 0.5, "50% 꼬마"}, {0, 0.5, "50% 꼬마"}, {1, 0.75, "75%"},  {2, 1.0, "100% 보통"}, {3, 1.25, "125%"},
        {4, 1.5, "150%"},      {5, 1.75, "175%"},    {6, 2.0, "200% 크게"}, {7, 2.0, "200% 크게"}, {9, 2.0, "200% 크게"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherFrame::scale(c.step), c.scale) << "step " << c.step;
        EXPECT_EQ(WeatherFrame::label(c.step), c.label) << "step " << c.step;
    }
}

TEST(WindowFrame, SceneSizeIsTheBoxOfTheStep) {
    // Sizes are whole numbers: three quarters of 186 would be 139.5, and the box is 139 high.
    const std::pair<int, desktop::Size> cases[] = {
        {0, {80, 93}},   {1, {120, 139}}, {2, {160, 186}}, {3, {200, 232}},
        {4, {240, 278}}, {5, {280, 325}}, {6, {320, 371}}, {12, {320, 371}},
    };
    for (const auto& [step, size] : cases) EXPECT_EQ(WeatherFrame::sceneSize(step), size) << "step " << step;
}

TEST(WindowFrame, HitsTheOrbAndItsStandOnly) {
    // The box of size step 2; y counts up from the bottom edge.
    const desktop::Size box{160, 186};
    struct Case {
        desktop::Point p;
        bool hit;
        const char* what;
    };
    // Heights are measured down from the top and turned over by 186 - d. The centre lies 76.8
    // down, and with a radius of 70.4 the orb's top is 6.4 down, so 6.6 is just inside.
    const Case cases[] = {
        {{80, 109.2}, true, "the orb's centre"},
        {{80, 183}, false, "above the orb, under the top edge"},
        {{80, 186 - 6.6}, true, "just inside the top of the orb"},
        {{5, 5}, false, "beside the stand"},
        {{80, 186 - (76.8 + 1.05 * 70.4)}, true, "the stand under the ball"},
        {{80, 186 - (76.8 + 1.2 * 70.4)}, true, "the front of the foot"},
        {{80 + 0.8 * 70.4, 186 - (76.8 + 1.15 * 70.4)}, true, "the right end of the foot"},
        {{155, 186 - 150}, false, "right of the foot"},
        {{80, 1}, false, "under the foot"},
    };
    for (const Case& c : cases) EXPECT_EQ(WeatherFrame::hits(c.p, box), c.hit) << c.what;
}

TEST(WindowFrame, InputShapeCoversExactlyThePointsThatHit) {
    const desktop::Size box = WeatherFrame::sceneSize(0);
    const auto rects = WeatherFrame::inputRects(box);
    ASSERT_FALSE(rects.empty());
    auto inShape = [&](desktop::Point p) {
        for (const desktop::Rect& r : rects)
            if (r.contains(p)) return true;
        return false;
    };
    for (int y = 0; y < int(box.height); ++y)
        for (int x = 0; x < int(box.width); ++x) {
            const desktop::Point centre{x + 0.5, y + 0.5};
            // Stops at the first mismatch, since one wrong edge could otherwise report a failure
            // for many of the 80 * 93 points.
            ASSERT_EQ(inShape(centre), WeatherFrame::hits(centre, box)) << "point " << x << ", " << y;
        }
}
