/*
 * Draws the cat with its paw in different poses and coats, then checks single pixels of the
 * rendered picture. Positions are given in art pixels relative to the frame's right edge and the
 * picture's bottom, and pixel() turns them into places in the byte buffer. The checks thus depend
 * on the shape of the drawn paw: if the art moves, the sample points have to move with it.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "Kettlemoor/Drift/PawCat/PawCatArt.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

// A cat two points per art pixel: the frame is 68 x 40 points, the picture 80 x 52.
constexpr double kU = 2;

// Built on the first call and shared by the tests after that. The tests call qtTestApp() first, so
// the Qt application exists before any sprite is made.
const DogSpriteCache& cache() {
    static const DogSpriteCache made(*CatCatalog::character("cat-korean-shorthair"), kU, RenderStyle::pixel);
    return made;
}

tessel::RGBAImage picture(std::optional<tessel::CatProfile> coat, PawPose paw, bool facingLeft = false) {
    const auto image = DriftCatArt::image(cache(), tessel::DogPose::walk, coat, paw, facingLeft);
    // One pixel per point and no interpolation, so a sampled pixel holds a drawn colour and not a
    // blend made by scaling.
    return image->render(int(image->width()), int(image->height()), Appearance::light, Interpolation::none);
}

// The pixel at art coordinates: x in art pixels from the frame's right edge, up in art pixels
// from the picture's bottom.
QColor pixel(const tessel::RGBAImage& image, double xFromRight, double up) {
    // With a frame 68 wide and a picture 52 high, the point (-0.5, 11.5) becomes x = 68 - 1 = 67
    // and y = 52 - 23 = 29. Rows are stored from the top, hence the subtraction, and a pixel takes
    // four bytes: red, green, blue, alpha.
    const int x = int(cache().imageSize().width + xFromRight * kU);
    const int y = int(image.height - up * kU);
    const auto* p = image.bytes.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return QColor(p[0], p[1], p[2], p[3]);
}

QColor rgb(const tessel::RGBColor& c) { return QColor(c.r, c.g, c.b); }

// Two steps of slack per channel allow for rounding. Alpha has none, so a half-covered edge pixel
// fails even if its colour is right.
void expectNear(const QColor& got, const QColor& want, const std::string& what) {
    EXPECT_NEAR(got.red(), want.red(), 2) << what;
    EXPECT_NEAR(got.green(), want.green(), 2) << what;
    EXPECT_NEAR(got.blue(), want.blue(), 2) << what;
    EXPECT_EQ(got.alpha(), 255) << what;
}

TEST(DriftCatArt, PictureHasRoomForThePaw) {
    qtTestApp();
    const auto image = DriftCatArt::image(cache(), tessel::DogPose::walk, std::nullopt, PawPose::none(), false);
    // The paw needs six art pixels beyond the frame in both directions, 12 points at this scale.
    EXPECT_DOUBLE_EQ(image->width(), 68 + 6 * kU);
    EXPECT_DOUBLE_EQ(image->height(), 40 + 6 * kU);
}

TEST(DriftCatArt, RaisedPawTakesTheCoatsFurAndADarkerLine) {
    qtTestApp();
    for (const auto& preset : tessel::CatProfile::presets()) {
        const auto image = picture(preset.profile, PawPose::up(0));
        // Inside the paw, left of the pads (the tip is at 1, 12).
        const std::string what = preset.id;
        expectNear(pixel(image, -0.5, 11.5), rgb(preset.profile.baseColor), what + " fur");
        const QColor fur = rgb(preset.profile.baseColor);
        // The arm's outer stroke, beside the fur stroke half way along the arm.
        const QColor line = pixel(image, -1.5, 8);
        // The line is the fur colour at 35 per cent: a red of 200 would give 70. Three steps of
        // slack cover the rounding.
        EXPECT_NEAR(line.red(), fur.red() * 0.35, 3) << what << " line";
        EXPECT_NEAR(line.blue(), fur.blue() * 0.35, 3) << what << " line";
    }
}

TEST(DriftCatArt, WithoutACoatThePawIsGreyWithBlackLines) {
    qtTestApp();
    const auto image = picture(std::nullopt, PawPose::up(0));
    expectNear(pixel(image, -0.5, 11.5), QColor::fromRgbF(0.6f, 0.6f, 0.6f), "fur");
    expectNear(pixel(image, -1.5, 8), Qt::black, "line");
}

TEST(DriftCatArt, EachPawStateIsDrawnWhereItBelongs) {
    qtTestApp();
    const QColor pad = QColor::fromRgbF(0.95f, 0.55f, 0.62f), mark = QColor::fromRgbF(0.86f, 0.22f, 0.25f);
    // Any coat would do here; the expected fur colours below are taken from the same one.
    const auto& coat = tessel::CatProfile::presets().front().profile;
    struct Case {
        const char* name;
        PawPose paw;
        double xFromRight, up;
        std::optional<QColor> colour;  // none: nothing drawn there
    };
    // The point (0.5, 15) is used twice: empty when the paw has just been raised, fur at 0.9. The
    // pair proves that the paw climbs with its progress. The pad is sampled at 11.4 and then at
    // 14.1 for the same reason.
    const Case cases[] = {
        {"pad of a paw just raised", PawPose::up(0), 1, 11.4, pad},
        {"a paw just raised is not yet high", PawPose::up(0), 0.5, 15, std::nullopt},
        {"a paw nearly down is high", PawPose::up(0.9), 0.5, 15, rgb(coat.baseColor)},
        {"pad of a paw nearly down", PawPose::up(0.9), -0.5, 14.1, pad},
        {"nothing beside a cat without a paw", PawPose::none(), 1, 11.4, std::nullopt},
        {"slammed paw low beside the cat", PawPose::down(), 1.5, 2.0, rgb(coat.baseColor)},
        {"middle impact stroke", PawPose::down(), 0.5, 7.5, rgb(coat.baseColor).darker()},
        {"stroke of the caught mark", PawPose::caught(), -3, 3 + 19.5, mark},
        {"dot of the caught mark", PawPose::caught(), -3, 18, mark},
    };
    for (const auto& c : cases) {
        const auto image = picture(coat, c.paw);
        const QColor got = pixel(image, c.xFromRight, c.up);
        if (!c.colour) {
            // Fully transparent, so not even the soft edge of a stroke may reach this point.
            EXPECT_EQ(got.alpha(), 0) << c.name;
        } else if (c.paw == PawPose::down() && c.up > 5) {
            // The impact strokes are thin: only check that something dark is there.
            EXPECT_GT(got.alpha(), 100) << c.name;
            // On a thin stroke the exact shade depends on how much of the pixel is covered, so
            // being darker than the fur is enough.
            EXPECT_LT(got.red(), rgb(coat.baseColor).red()) << c.name;
        } else {
            expectNear(got, *c.colour, c.name);
        }
    }
}

TEST(DriftCatArt, FacingLeftMirrorsThePawIntoTheSameRectangle) {
    qtTestApp();
    const auto& coat = tessel::CatProfile::presets().front().profile;
    const auto right = picture(coat, PawPose::up(0), false);
    const auto left = picture(coat, PawPose::up(0), true);
    ASSERT_EQ(left.width, right.width);
    // The same point inside the paw as above, but counted from the frame's edge: y = 52 - 23 = 29
    // and x = 68 + 5 = 73.
    const int y = int(right.height - 11.5 * kU);
    const int x = int(68 + 2.5 * kU);
    auto at = [](const tessel::RGBAImage& image, int px, int py) {
        // Offset 3 is the alpha byte; coverage is enough to compare the two shapes.
        return image.bytes[(std::size_t(py) * std::size_t(image.width) + std::size_t(px)) * 4 + 3];
    };
    // Columns run from 0 to 79, so the mirror of 73 is 79 - 73 = 6.
    const int mirrored = left.width - 1 - x;
    EXPECT_EQ(at(right, x, y), 255);
    EXPECT_EQ(at(left, mirrored, y), 255);
    // Checks the opposite side too: drawing the paw on both sides would pass the two lines above
    // but not this one.
    EXPECT_EQ(at(left, x, y), at(right, mirrored, y));
}

}  // namespace
}  // namespace kettlemoor
