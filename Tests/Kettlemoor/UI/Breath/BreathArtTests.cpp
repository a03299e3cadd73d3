#include "Kettlemoor/UI/Breath/BreathArt.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

constexpr int kW = 300, kH = 230;

QImage paint(BreathScene scene, double t) {
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    BreathArt::draw(painter, kW, kH, scene, t);
    return image;
}

TEST(BreathArt, TheSameTimeGivesTheSamePictureAndTimeMovesIt) {
    qtTestApp();
    for (const BreathScene scene : allBreathScenes) {
        const QImage at = paint(scene, 123.4);
        EXPECT_EQ(at, paint(scene, 123.4)) << rawValue(scene);
        EXPECT_NE(at, paint(scene, 124.1)) << rawValue(scene);
    }
}

TEST(BreathArt, FixedPartsStayPutWhileTheSceneMoves) {
    qtTestApp();
    struct Case {
        BreathScene scene;
        QRect still;  // only fixed shapes are drawn here
    };
    const Case cases[] = {
        {BreathScene::dusk, QRect(0, 90, kW, kH - 90)},         // skyline, lit windows, ground
        {BreathScene::lateOffice, QRect(50, 25, 45, 45)},       // the wall clock
        {BreathScene::lateOffice, QRect(0, 175, 140, kH - 175)},  // the floor under the desk
    };
    for (const auto& c : cases) {
        for (const double t : {0.0, 3.3, 61.7}) {
            EXPECT_EQ(paint(c.scene, 0).copy(c.still), paint(c.scene, t).copy(c.still))
                << rawValue(c.scene) << " at " << t;
        }
    }
}

TEST(BreathArt, TheOfficeWindowSitsWhereItsFrameSays) {
    qtTestApp();
    const QImage office = paint(BreathScene::lateOffice, 0);
    struct Case {
        int x, y;
        const char* colour;
    };
    const Case cases[] = {
        {144, 60, "#18203a"},   // wall, left of the frame
        {147, 60, "#2c3550"},   // frame, 4 points around the window at x 150
        {148, 20, "#2c3550"},   // frame above the window at y 23
        {278, 60, "#2c3550"},   // frame right of the window's edge at 276
        {282, 60, "#18203a"},   // wall again
        {213, 60, "#2c3550"},   // the window's middle bar
    };
    for (const auto& c : cases) {
        EXPECT_EQ(office.pixelColor(c.x, c.y).name().toStdString(), c.colour) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace kettlemoor
