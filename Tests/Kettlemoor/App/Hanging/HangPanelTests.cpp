#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "Kettlemoor/App/Hanging/HangPanel.hpp"
#include "Kettlemoor/App/Hanging/HangSparks.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

// A thread from the top edge down to a red body hanging 60 points below, in a 100 x 100 panel.
TEST(HangPanel, DrawsTheRopeFromTheTopAndTheBodyBelowItsEnd) {
    qtTestApp();
    platform::ManualQueue queue;
    auto panel = HangPanel::onDesktop(queue, true);
    panel->setFrame({0, 0, 100, 100});
    tessel::RGBAImage red = *tessel::RGBAImage::blank(20, 20);
    for (std::size_t i = 0; i < red.bytes.size(); i += 4) {
        red.bytes[i] = 255;
        red.bytes[i + 3] = 255;
    }
    HangDrawing drawing;
    for (auto& strand : drawing.strands) {
        strand.start = {50, 100};
        strand.control = {50, 70};
        strand.end = {50, 40};
    }
    drawing.rope = ropeStyle(Rope::ribbon);
    drawing.top = {50, 40};
    drawing.frame = SpriteImage::bitmaps(20, 20, {red});
    drawing.size = {20, 20};
    panel->draw({drawing});

    // At two pixels per point, so every point below is doubled.
    const QImage picture = panel->render(2);
    ASSERT_EQ(picture.size(), QSize(200, 200));
    EXPECT_GT(qAlpha(picture.pixel(100, 60)), 0) << "the rope, 30 points from the top";
    EXPECT_EQ(qAlpha(picture.pixel(40, 60)), 0) << "clear beside it";
    const QRgb body = picture.pixel(100, 140);  // 10 points below the rope's end
    EXPECT_EQ(qRed(body), 255);
    EXPECT_EQ(qAlpha(body), 255);
    EXPECT_EQ(qAlpha(picture.pixel(100, 180)), 0) << "nothing under the body";
}

TEST(HangPanel, ASparkBurstEmitsForAMomentAndEachSparkFadesOutWithinItsLife) {
    HangSparks sparks;
    double rolls = 0;
    sparks.add({10, 10}, 100, [&rolls] { return rolls += 0.1, std::fmod(rolls, 1.0); });
    EXPECT_EQ(sparks.sparks.size(), 8u) << "60 a second for 0.12 s";
    EXPECT_EQ(sparks.at(100).size(), 1u) << "the rest are still to come";
    const auto half = sparks.at(100.35);
    ASSERT_EQ(half.size(), 8u);
    EXPECT_NEAR(half[0].scale, 1 - 1.2 * 0.35, 1e-9);
    EXPECT_NEAR(half[0].alpha, 1 - 1.3 * 0.35, 1e-9);
    const double flown = desktop::distance(half[0].at, {10, 10});
    EXPECT_GE(flown, 40 * 0.35 - 1e-9);
    EXPECT_LE(flown, 100 * 0.35 + 1e-9);
    EXPECT_EQ(sparks.at(100.8).size(), 1u) << "the last one is still out";
    EXPECT_TRUE(sparks.at(100.83).empty()) << "each is gone at the end of its life";
    EXPECT_TRUE(sparks.prune(100.9));
    EXPECT_FALSE(sparks.prune(101));
    EXPECT_TRUE(sparks.sparks.empty());
}
