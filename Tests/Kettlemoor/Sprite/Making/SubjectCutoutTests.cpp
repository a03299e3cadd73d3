#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/SubjectCutout.hpp"
#include "PixelArtFixtures.hpp"

using namespace kettlemoor;
using namespace kettlemoor::test;
using CustomSprite::Mask;

namespace {

constexpr Colour green{40, 120, 60, 255};

std::optional<CustomSprite::Cutout> cutout(const Bitmap& picture, bool aiArt, bool useVision = true) {
    return CustomSprite::checkedCutout(picture.image(), useVision, aiArt);
}

desktop::Rect rect(int x, int y, int w, int h) {
    return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h)};
}

// A light, slightly shaded backdrop as a plain photo background.
Bitmap backdrop(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            paint(picture, x, y, {static_cast<std::uint8_t>(200 + x / 8), 205, static_cast<std::uint8_t>(210 - y / 8), 255});
    return picture;
}

// An 80 x 60 photo of a green figure: a 30 x 25 body at (20, 15) and a 10 x 5 head on top.
Bitmap figurePhoto() {
    Bitmap picture = backdrop(80, 60);
    paintRect(picture, 20, 15, 30, 25, green);
    paintRect(picture, 30, 10, 10, 5, green);
    return picture;
}

Mask maskOf(const Bitmap& bitmap, Colour subject) {
    Mask mask(static_cast<std::size_t>(bitmap.width * bitmap.height));
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            mask[static_cast<std::size_t>(y * bitmap.width + x)] = colourAt(bitmap, x, y) == subject;
    return mask;
}

// A segmentation that always answers with the same values and faces.
CustomSprite::ForegroundMask segmentation(std::vector<float> values, std::vector<CustomSprite::PortraitFace> faces = {}) {
    return [values, faces](const tessel::RGBAImage&) -> std::optional<CustomSprite::Foreground> {
        return CustomSprite::Foreground{values, faces};
    };
}

}  // namespace

TEST(SubjectCutout, CutsASubjectOnAPlainBackgroundByFloodFill) {
    Bitmap expected(30, 30);
    paintRect(expected, 0, 5, 30, 25, green);
    paintRect(expected, 10, 0, 10, 5, green);
    for (const bool useVision : {true, false}) {
        const auto cut = cutout(figurePhoto(), false, useVision);
        ASSERT_TRUE(cut) << "useVision " << useVision;
        EXPECT_EQ(cut->box, rect(20, 10, 30, 30));
        EXPECT_FALSE(cut->unclear);
        EXPECT_EQ(Bitmap(cut->image), expected) << "useVision " << useVision;
    }
}

// A photo and the subject drawn in it: every pixel `subject` holds belongs to it.
struct Scene {
    Bitmap picture;
    Mask subject;
    double turn = 0;  // radians the subject is drawn turned by, about the picture's centre

    explicit Scene(Bitmap backdrop, double degrees = 0)
        : picture(std::move(backdrop)), subject(picture.px.size() / 4, false), turn(degrees * std::acos(-1.0) / 180) {}

    // Draws a part of the subject: an ellipse of one colour, shaded by `shade` along x + y.
    void ellipse(double cx, double cy, double rx, double ry, Colour colour, int shade = 0) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const auto [u, v] = upright(x, y);
                const double dx = (u - cx) / rx, dy = (v - cy) / ry;
                if (dx * dx + dy * dy > 1) continue;
                draw(x, y, colour, shade * (x + y) / (picture.width + picture.height));
            }
        }
    }
    void box(int x0, int y0, int w, int h, Colour colour) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const auto [u, v] = upright(x, y);
                if (u >= x0 && u < x0 + w && v >= y0 && v < y0 + h) draw(x, y, colour, 0);
            }
        }
    }
    // Speckled grass from row `top` down, part of the background.
    void grass(int top) {
        for (int y = top; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const unsigned hash = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
                const int v = static_cast<int>(hash % 40);
                paint(picture, x, y, {static_cast<std::uint8_t>(50 + v), static_cast<std::uint8_t>(130 + v),
                                      static_cast<std::uint8_t>(45 + v / 2), 255});
            }
        }
    }
    // A camera's grain over the whole picture: each channel of each pixel moved by up to
    // `amount`, in a pattern of its own for each seed.
    void grain(unsigned seed, int amount) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                Colour p = colourAt(picture, x, y);
                for (unsigned c = 0; c < 3; ++c) {
                    const int moved = p[c] + static_cast<int>(mixed(x, y, 3 * seed + c) % (2 * amount + 1)) - amount;
                    p[c] = static_cast<std::uint8_t>(std::clamp(moved, 0, 255));
                }
                paint(picture, x, y, p);
            }
        }
    }

private:
    static unsigned mixed(int x, int y, unsigned seed) {
        unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^ seed * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        return h ^ h >> 15;
    }
    // The centre of pixel (x, y) turned back upright.
    std::pair<double, double> upright(int x, int y) const {
        const double cx = picture.width / 2.0, cy = picture.height / 2.0;
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return {cx + dx * std::cos(turn) + dy * std::sin(turn), cy - dx * std::sin(turn) + dy * std::cos(turn)};
    }
    void draw(int x, int y, Colour colour, int lift) {
        for (std::size_t c = 0; c < 3; ++c) colour[c] = static_cast<std::uint8_t>(std::min(255, colour[c] + lift));
        paint(picture, x, y, colour);
        subject[static_cast<std::size_t>(y * picture.width + x)] = true;
    }
};

// A 200 x 200 portrait: a head with hair over a neck and shoulders the frame cuts at the bottom
// and both sides, before a light wall.
Scene headAndShoulders() {
    Scene scene(backdrop(200, 200));
    scene.ellipse(100, 235, 120, 95, {52, 78, 140, 255}, 24);  // the shirt
    scene.box(85, 100, 30, 45, {214, 170, 140, 255});          // the neck
    scene.ellipse(100, 75, 39, 49, {70, 48, 34, 255});         // the hair
    scene.ellipse(100, 84, 33, 42, {224, 182, 150, 255});      // the face
    scene.ellipse(88, 80, 5, 3, {40, 30, 30, 255});
    scene.ellipse(112, 80, 5, 3, {40, 30, 30, 255});
    scene.ellipse(100, 102, 10, 4, {170, 80, 80, 255});
    return scene;
}

// A light warm wall, a little darker towards its lower right.
Bitmap warmWall(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int shade = (x + y) * 10 / (width + height);
            paint(picture, x, y, {static_cast<std::uint8_t>(232 - shade), static_cast<std::uint8_t>(192 - shade),
                                  static_cast<std::uint8_t>(160 - shade), 255});
        }
    }
    return picture;
}

// How a close portrait was taken: before the shaded backdrop or a light warm wall, turned by
// `degrees`, with the camera's grain in pattern `grain` (0: none).
struct Shot {
    bool warmWall = false;
    double degrees = 0;
    unsigned grain = 0;
};

// A 200 x 200 close portrait: a head on a neck over a shirt whose shoulders leave the frame at
// both sides `fall` of the picture's height below the shoulder line, before a light wall. The
// shirt fills the picture's lower part from edge to edge, as grass under a figure does.
Scene closePortrait(double fall, Shot shot = {}) {
    Scene scene(shot.warmWall ? warmWall(200, 200) : backdrop(200, 200), shot.degrees);
    constexpr double shoulderLine = 120, depth = 200;
    const double side = 1 - fall * 200 / depth;  // the ellipse's height at the frame's sides, of its depth
    scene.ellipse(100, shoulderLine + depth, 100 / std::sqrt(1 - side * side), depth, {52, 78, 140, 255}, 24);
    scene.box(85, 90, 30, 34, {214, 170, 140, 255});    // the neck
    scene.ellipse(100, 57, 31, 41, {70, 48, 34, 255});  // the hair
    scene.ellipse(100, 63, 26, 33, {224, 182, 150, 255});
    scene.ellipse(90, 60, 4, 3, {40, 30, 30, 255});
    scene.ellipse(110, 60, 4, 3, {40, 30, 30, 255});
    scene.ellipse(100, 80, 8, 3, {170, 80, 80, 255});
    if (shot.grain) scene.grain(shot.grain, 4);
    return scene;
}

// A 240 x 180 photo of a brown figure standing on speckled grass that fills the picture's lowest
// quarter under a light sky: the grass, far in colour from the sky the border mostly shows, is no
// background to the border fill.
Scene figureOnGrass() {
    Scene scene(backdrop(240, 180));
    scene.grass(135);
    scene.ellipse(120, 112, 26, 31, {120, 80, 40, 255});  // standing a few rows into the grass
    scene.ellipse(120, 68, 17, 15, {130, 90, 50, 255});
    return scene;
}

// A 240 x 200 photo of a person in a blue shirt the frame cuts at the bottom, before stripes of
// four colours, one of them a blue near the shirt's; the border fill cannot cross the stripes.
Scene personOnStripes() {
    constexpr Colour stripes[] = {{200, 60, 60, 255}, {230, 200, 80, 255}, {60, 60, 200, 255}, {220, 220, 220, 255}};
    Bitmap picture(240, 200);
    for (int x = 0; x < picture.width; ++x) paintRect(picture, x, 0, 1, picture.height, stripes[x / 6 % 4]);
    Scene scene(std::move(picture));
    scene.ellipse(120, 160, 42, 54, {45, 60, 175, 255});
    scene.ellipse(120, 60, 20, 25, {60, 60, 60, 255});
    scene.ellipse(120, 64, 17, 21, {190, 190, 190, 255});
    return scene;
}

// The cut-out's subject as a mask of the whole picture.
Mask keptMask(const CustomSprite::Cutout& cut, int width, int height) {
    const Bitmap kept(cut.image);
    Mask mask(static_cast<std::size_t>(width * height), false);
    const int x0 = static_cast<int>(cut.box.x), y0 = static_cast<int>(cut.box.y);
    for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x)
            mask[static_cast<std::size_t>((y0 + y) * width + x0 + x)] = colourAt(kept, x, y)[3] >= 128;
    return mask;
}

// The share of the drawn subject kept, and of the kept area outside it.
std::pair<double, double> keptAndStray(const Mask& kept, const Mask& subject) {
    std::int64_t both = 0, inSubject = 0, inKept = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        both += kept[i] && subject[i];
        inSubject += subject[i];
        inKept += kept[i];
    }
    return {static_cast<double>(both) / inSubject, inKept ? 1 - static_cast<double>(both) / inKept : 0.0};
}

TEST(SubjectCutout, KeepsTheSubjectAndLeavesTheGroundUnderItOut) {
    struct Case {
        const char* name;
        Scene scene;
        std::vector<bool> useVision;  // the border fill alone cannot see past clutter
    };
    const Case cases[] = {
        {"head and shoulders cut by the frame", headAndShoulders(), {true, false}},
        {"a close portrait, shoulders out of the frame 3 % lower", closePortrait(0.03), {true, false}},
        {"a close portrait, shoulders out of the frame 5 % lower", closePortrait(0.05), {true, false}},
        {"a close portrait, shoulders out of the frame 8 % lower", closePortrait(0.08), {true, false}},
        {"a figure on grass across the picture", figureOnGrass(), {true, false}},
        {"a shirt like a stripe behind the person", personOnStripes(), {true}},
    };
    for (const Case& c : cases) {
        for (const bool useVision : c.useVision) {
            const Bitmap& picture = c.scene.picture;
            const auto cut = cutout(picture, false, useVision);
            ASSERT_TRUE(cut) << c.name << ", useVision " << useVision;
            const auto [kept, stray] = keptAndStray(keptMask(*cut, picture.width, picture.height), c.scene.subject);
            EXPECT_GE(kept, 0.97) << c.name << ", useVision " << useVision;
            EXPECT_LE(stray, 0.02) << c.name << ", useVision " << useVision;
        }
    }
}

TEST(SubjectCutout, KeepsTheHeadsOfCloseSelfiesWhateverTheirGrainAndTurn) {
    // Before a light warm wall, with the camera's grain in eight patterns, upright and turned 5°
    // and 10° either way: head, neck and shirt are kept, and none is flagged.
    for (const double degrees : {0.0, 5.0, -5.0, 10.0, -10.0}) {
        for (unsigned grain = 1; grain <= 8; ++grain) {
            const Scene scene = closePortrait(0.05, {true, degrees, grain});
            const auto cut = cutout(scene.picture, false);
            const std::string name = "turned " + std::to_string(degrees) + "°, grain " + std::to_string(grain);
            ASSERT_TRUE(cut) << name;
            const auto [kept, stray] = keptAndStray(keptMask(*cut, 200, 200), scene.subject);
            EXPECT_GE(kept, 0.97) << name;
            EXPECT_LE(stray, 0.02) << name;
            EXPECT_FALSE(cut->unclear) << name;
        }
    }
}

TEST(SubjectCutout, TakesWhatTheFillFoundWhereTheSegmentationLosesTheCentre) {
    // A segmentation that keeps the close portrait's shirt only has lost the middle of the
    // picture, where the fill found the face and the neck.
    const Scene scene = closePortrait(0.05);
    std::vector<float> shirt(scene.subject.size(), 0.0f);
    for (std::size_t i = 0; i < scene.subject.size(); ++i) shirt[i] = i / 200 >= 124 && scene.subject[i];
    const auto cut = CustomSprite::checkedCutout(scene.picture.image(), true, false, segmentation(shirt));
    ASSERT_TRUE(cut);
    const auto [kept, stray] = keptAndStray(keptMask(*cut, 200, 200), scene.subject);
    EXPECT_GE(kept, 0.97);
    EXPECT_LE(stray, 0.02);
}

TEST(SubjectCutout, LeavesTheGrassUnderTheSamplePhotosDogOut) {
    const auto photo = CustomSprite::load(std::filesystem::path(BW_SOURCE_DIR "/Resources/marlo.jpg"), 2048);
    ASSERT_TRUE(photo);
    // The dog stands at x 60 to 579, from y 215 to its feet's outline at y 511; it has no green.
    for (const bool useVision : {true, false}) {
        const auto cut = cutout(Bitmap(*photo), false, useVision);
        ASSERT_TRUE(cut) << "useVision " << useVision;
        EXPECT_NEAR(cut->box.minX(), 60, 3) << "useVision " << useVision;
        EXPECT_NEAR(cut->box.maxX(), 580, 3) << "useVision " << useVision;
        EXPECT_NEAR(cut->box.minY(), 215, 3) << "useVision " << useVision;
        EXPECT_NEAR(cut->box.maxY(), 512, 3) << "useVision " << useVision;
        const Bitmap kept(cut->image);
        int green = 0, opaque = 0;
        for (int y = 0; y < kept.height; ++y) {
            for (int x = 0; x < kept.width; ++x) {
                const Colour p = colourAt(kept, x, y);
                if (p[3] < 128) continue;
                ++opaque;
                green += p[1] > p[0] + 20 && p[1] > p[2] + 20;
            }
        }
        EXPECT_LT(green * 200, opaque) << "useVision " << useVision;  // under half a percent
    }
}

TEST(SubjectCutout, KeepsWhatOnlyLooksLikeGround) {
    // A subject whose lowest part has the rest's colour, or is all of it, has no ground.
    struct Case {
        const char* name;
        Bitmap picture;
        desktop::Rect box;
    };
    Bitmap mound = backdrop(80, 60);
    paintRect(mound, 30, 40, 20, 20, green);
    Bitmap closeUp = backdrop(80, 60);
    paintRect(closeUp, 0, 35, 80, 25, green);
    paintRect(closeUp, 30, 25, 20, 10, green);
    const Case cases[] = {
        {"a figure at the bottom edge", mound, rect(30, 40, 20, 20)},
        {"a subject that is mostly the bottom", closeUp, rect(0, 25, 80, 35)},
    };
    for (const Case& c : cases) {
        const auto cut = cutout(c.picture, false, false);
        ASSERT_TRUE(cut) << c.name;
        EXPECT_EQ(cut->box, c.box) << c.name;
    }
}

TEST(SubjectCutout, KeepsTheOwnAlphaOfAPictureWithATransparentBackground) {
    // The bottom row and right column are clear: 42 of the 80 border samples. The subject fills
    // most of the picture and touches two edges, and still is not unclear.
    Bitmap picture(20, 20);
    paintRect(picture, 0, 0, 19, 19, {100, 150, 250, 200});
    paint(picture, 5, 5, {100, 150, 250, 127});
    paint(picture, 6, 5, {100, 150, 250, 128});
    const auto cut = cutout(picture, false);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->box, rect(0, 0, 19, 19));
    EXPECT_FALSE(cut->unclear);
    const Bitmap result(cut->image);
    EXPECT_EQ(colourAt(result, 5, 5)[3], 0);
    EXPECT_EQ(colourAt(result, 6, 5)[3], 128);
    EXPECT_EQ(colourAt(result, 0, 0)[3], 200);
    EXPECT_EQ(colourAt(result, 18, 18)[3], 200);
}

TEST(SubjectCutout, CutsAIPicturesOnMagentaWhenSixtyPercentOfTheBorderIsMagenta) {
    // White strips on the top and bottom rows make 48 + k of the 200 border samples not magenta.
    // The magenta mask also clears the magenta hole inside the figure; the flood fill cannot reach it.
    struct Case {
        int bottomStrip;
        Colour hole;
    };
    const Case cases[] = {{32, clear}, {34, magenta}};
    for (const auto& c : cases) {
        Bitmap picture = filled(50, 50, magenta);
        paintRect(picture, 1, 0, 48, 1, white);
        paintRect(picture, 1, 49, c.bottomStrip, 1, white);
        paintRect(picture, 10, 10, 30, 30, green);
        paintRect(picture, 22, 22, 5, 5, magenta);
        const auto cut = cutout(picture, true);
        ASSERT_TRUE(cut) << "strip " << c.bottomStrip;
        EXPECT_EQ(cut->box, rect(10, 10, 30, 30)) << "strip " << c.bottomStrip;
        EXPECT_FALSE(cut->unclear);
        const Bitmap result(cut->image);
        EXPECT_EQ(colourAt(result, 14, 14), c.hole) << "strip " << c.bottomStrip;
        EXPECT_EQ(colourAt(result, 0, 0), green);
    }
}

TEST(SubjectCutout, TakesATransparentBorderBeforeMagenta) {
    Bitmap picture = filled(30, 30, magenta);
    paintRect(picture, 0, 0, 30, 1, clear);
    paintRect(picture, 0, 29, 30, 1, clear);
    paintRect(picture, 0, 0, 1, 30, clear);
    paintRect(picture, 29, 0, 1, 30, clear);
    const auto cut = cutout(picture, true);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->box, rect(1, 1, 28, 28));
    EXPECT_FALSE(cut->unclear);
    EXPECT_EQ(colourAt(Bitmap(cut->image), 3, 3), magenta);
}

TEST(SubjectCutout, GivesPixelArtOnMagentaBackAtOnePixelPerBlock) {
    const Bitmap sprite = patterned(12, 10);
    const auto cut = cutout(enlarged(sprite, 8, 0, 2, magenta), true);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->box, rect(16, 16, 96, 80));
    EXPECT_FALSE(cut->image.smooth);
    EXPECT_EQ(Bitmap(cut->image), sprite);
}

TEST(SubjectCutout, ScalesLargeCutoutsDownButKeepsTheBoxInThePicture) {
    auto gradient = [](Bitmap& picture, int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) paint(picture, x, y, {static_cast<std::uint8_t>(20 + (x - x0) / 8), 90, 40, 255});
    };
    struct Case {
        std::string name;
        Bitmap picture;
        bool aiArt;
        desktop::Rect box;
        int width, height;
    };
    Bitmap drawing = filled(340, 140, magenta);
    gradient(drawing, 20, 20, 300, 100);
    Bitmap photo = filled(1200, 300, white);
    gradient(photo, 50, 50, 1100, 200);
    const Case cases[] = {
        {"AI art that is no pixel art", drawing, true, rect(20, 20, 300, 100), 256, 85},
        {"a photo", photo, false, rect(50, 50, 1100, 200), 1024, 186},
    };
    for (const auto& c : cases) {
        const auto cut = cutout(c.picture, c.aiArt, false);
        ASSERT_TRUE(cut) << c.name;
        EXPECT_EQ(cut->box, c.box) << c.name;
        EXPECT_EQ(cut->image.width, c.width) << c.name;
        EXPECT_EQ(cut->image.height, c.height) << c.name;
    }
}

TEST(SubjectCutout, FlagsSubjectsThatCoverMostOfThePictureOrTouchThreeEdgesUnlikeAPortrait) {
    struct Case {
        std::string name;
        std::vector<desktop::Rect> shapes;
        bool unclear;
    };
    const Case cases[] = {
        {"7,000 pixels touching two edges", {rect(0, 10, 100, 70)}, false},
        {"7,001 pixels", {rect(0, 10, 100, 70), rect(50, 80, 1, 1)}, true},
        {"a small bar touching three edges", {rect(0, 0, 100, 3)}, true},
        {"a corner touching two edges", {rect(0, 0, 10, 10)}, false},
        {"a head over shoulders the frame cuts at both sides and the bottom", {rect(0, 70, 100, 30), rect(40, 20, 20, 50)}, false},
        {"shoulders without a head", {rect(0, 70, 100, 30)}, true},
        {"shoulders reaching the sides in the upper third", {rect(0, 40, 100, 60), rect(40, 20, 20, 20)}, true},
    };
    for (const auto& c : cases) {
        Bitmap picture = filled(100, 100, white);
        for (const auto& s : c.shapes)
            paintRect(picture, static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.width),
                      static_cast<int>(s.height), black);
        const auto cut = cutout(picture, false, false);
        ASSERT_TRUE(cut) << c.name;
        EXPECT_EQ(cut->unclear, c.unclear) << c.name;
    }
}

TEST(SubjectCutout, GivesNothingWhenNoSubjectIsLeft) {
    struct Case {
        std::string name;
        Bitmap picture;
        bool aiArt;
    };
    const Case cases[] = {
        {"a plain photo", backdrop(50, 50), false},
        {"a magenta drawing", filled(50, 50, magenta), true},
        {"a clear picture", Bitmap(50, 50), false},
        {"only half-transparent pixels", filled(50, 50, {10, 10, 10, 127}), false},
    };
    for (const auto& c : cases) EXPECT_FALSE(cutout(c.picture, c.aiArt)) << c.name;
}

TEST(SubjectCutout, UsesAForegroundMaskThatFitsThePictureWithItsSoftEdge) {
    // A subject of its own colour on a plain wall; the mask's values give its edge, softer at the
    // left end.
    const int w = 40;
    const int h = 30;
    std::vector<float> values(static_cast<std::size_t>(w * h), 0.2f);
    const float columns[] = {0.5f, 0.75f, 1.0f, 1.5f};
    for (int y = 10; y < 16; ++y)
        for (int x = 10; x < 26; ++x) values[static_cast<std::size_t>(y * w + x)] = columns[(x - 10) / 4];
    Bitmap picture = filled(w, h, {120, 130, 140, 255});
    paintRect(picture, 10, 10, 16, 6, {200, 90, 60, 255});
    const auto cut = CustomSprite::checkedCutout(picture.image(), true, false, segmentation(values));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->box, rect(10, 10, 16, 6));
    EXPECT_FALSE(cut->unclear);
    const Bitmap result(cut->image);
    EXPECT_EQ(colourAt(result, 0, 0)[3], 127);
    EXPECT_EQ(colourAt(result, 4, 0)[3], 191);
    EXPECT_EQ(colourAt(result, 8, 0)[3], 255);
    EXPECT_EQ(colourAt(result, 12, 0)[3], 255);
}

// A green figure (a body and a head, 120 x 250 pixels from (260, 110)) before stripes of four
// colours far apart, which the border fill cannot cross. Larger than the segmentation works at.
Bitmap figureOnClutter() {
    constexpr Colour stripes[] = {{200, 60, 60, 255}, {230, 200, 80, 255}, {60, 60, 200, 255}, {220, 220, 220, 255}};
    Bitmap picture(640, 400);
    for (int x = 0; x < picture.width; ++x) paintRect(picture, x, 0, 1, picture.height, stripes[x / 14 % 4]);
    paintEllipse(picture, 320, 140, 30, 30, {50, 150, 70, 255});
    paintEllipse(picture, 320, 270, 60, 90, {40, 130, 60, 255});
    return picture;
}

TEST(SubjectCutout, TheSegmentationFindsAFigureOnClutterWhereTheBorderFillCannot) {
    const Bitmap photo = figureOnClutter();
    const auto filledOnly = cutout(photo, false, false);
    ASSERT_TRUE(filledOnly);
    EXPECT_TRUE(filledOnly->unclear);  // the stripes count as subject and reach the borders

    const auto cut = cutout(photo, false, true);
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->unclear);
    const desktop::Rect figure = rect(260, 110, 120, 250);
    EXPECT_NEAR(cut->box.minX(), figure.minX(), 3);
    EXPECT_NEAR(cut->box.minY(), figure.minY(), 3);
    EXPECT_NEAR(cut->box.maxX(), figure.maxX(), 3);
    EXPECT_NEAR(cut->box.maxY(), figure.maxY(), 3);
    const Bitmap result(cut->image);
    EXPECT_EQ(colourAt(result, 60, 160)[3], 255);  // the body's middle
    EXPECT_EQ(colourAt(result, 2, 2)[3], 0);       // a stripe beside the head
}

TEST(SubjectCutout, FallsBackToTheFloodFillWhenTheForegroundMaskDoesNotServe) {
    const Bitmap photo = figurePhoto();
    const std::size_t pixels = static_cast<std::size_t>(photo.width * photo.height);
    std::vector<float> fitting(pixels, 0.0f);
    fitting[0] = 1.0f;  // a subject in the corner only
    struct Case {
        std::string name;
        CustomSprite::ForegroundMask foreground;
        bool aiArt;
    };
    const Case cases[] = {
        {"a mask of another size", segmentation(std::vector<float>(pixels - 1, 1.0f)), false},
        {"a mask without subject", segmentation(std::vector<float>(pixels, 0.49f)), false},
        {"no mask", nullptr, false},
        {"AI art never asks", segmentation(fitting), true},
    };
    for (const auto& c : cases) {
        const auto withMask = CustomSprite::checkedCutout(photo.image(), true, c.aiArt, c.foreground);
        const auto floodFilled = CustomSprite::checkedCutout(photo.image(), false, c.aiArt);
        ASSERT_TRUE(withMask) << c.name;
        ASSERT_TRUE(floodFilled) << c.name;
        EXPECT_EQ(withMask->box, floodFilled->box) << c.name;
        EXPECT_EQ(withMask->image, floodFilled->image) << c.name;
    }
}

TEST(SubjectCutoutSteps, CallsTheBackgroundTransparentWhenMoreThanHalfTheBorderIs) {
    struct Case {
        int clearColumns;  // of a 10 x 10 picture, from the left: 2 x columns + 10 of the 40 samples
        bool transparent;
    };
    const Case cases[] = {{5, false}, {6, true}};
    for (const auto& c : cases) {
        Bitmap picture = filled(10, 10, black);
        paintRect(picture, 0, 0, c.clearColumns, 10, {255, 255, 255, 127});
        EXPECT_EQ(CustomSprite::hasTransparentBackground(picture), c.transparent) << c.clearColumns;
    }
}

TEST(SubjectCutoutSteps, FloodFillStepsBelow28AndStaysBelow110FromTheBorderColour) {
    // A 20 x 20 grey picture with a 10 x 10 square of five rings, each a little redder inward.
    struct Case {
        std::string name;
        std::vector<int> ringReds;  // outer ring first; the background is 100
        int subjectPixels;
    };
    const Case cases[] = {
        {"a step of 27 joins", {127}, 0},
        {"a step of 28 does not", {128}, 100},
        {"108 from the border colour joins", {127, 154, 181, 208, 208}, 0},
        {"109 joins", {127, 154, 181, 208, 209}, 0},
        {"110 does not", {127, 154, 181, 208, 210}, 4},
    };
    for (const auto& c : cases) {
        Bitmap picture = filled(20, 20, {100, 100, 100, 255});
        for (std::size_t ring = 0; ring < c.ringReds.size(); ++ring) {
            const int inset = static_cast<int>(ring);
            paintRect(picture, 5 + inset, 5 + inset, 10 - 2 * inset, 10 - 2 * inset,
                      {static_cast<std::uint8_t>(c.ringReds[ring]), 100, 100, 255});
        }
        const Mask mask = CustomSprite::floodFillMask(picture, 28, 110);
        EXPECT_EQ(std::count(mask.begin(), mask.end(), true), c.subjectPixels) << c.name;
    }
}

TEST(SubjectCutoutSteps, FloodFillStartsFromTheMedianBorderBrightness) {
    // Half the border samples are black, half white: the median is the first white one, so the
    // white half is background.
    Bitmap picture = filled(20, 10, white);
    paintRect(picture, 0, 0, 10, 10, black);
    EXPECT_EQ(CustomSprite::floodFillMask(picture, 28, 110), maskOf(picture, black));
}

TEST(SubjectCutoutSteps, KeepMainPartsDropsPartsUnderEightPercentOfTheBiggest) {
    struct Case {
        std::string name;
        int speck;
        bool diagonal;  // the speck touches the body's corner only
        bool corners;
        bool kept;
    };
    const Case cases[] = {
        {"7 pixels beside 100", 7, false, false, false},
        {"8 pixels beside 100", 8, false, false, true},
        {"7 pixels at a corner, 4-connected", 7, true, false, false},
        {"7 pixels at a corner, 8-connected", 7, true, true, true},
    };
    for (const auto& c : cases) {
        Bitmap picture = filled(40, 20, white);
        paintRect(picture, 0, 0, 10, 10, black);
        paintRect(picture, c.diagonal ? 10 : 20, 10, c.speck, 1, black);
        Mask mask = maskOf(picture, black);
        CustomSprite::keepMainParts(mask, 40, 20, c.corners);
        EXPECT_EQ(std::count(mask.begin(), mask.end(), true), 100 + (c.kept ? c.speck : 0)) << c.name;
        EXPECT_TRUE(mask[0]) << c.name;
    }
}

TEST(SubjectCutoutSteps, HardenedMakesAlphaAllOrNothing) {
    Bitmap picture(3, 1);
    paint(picture, 0, 0, {10, 20, 30, 128});
    paint(picture, 1, 0, {40, 50, 60, 127});
    paint(picture, 2, 0, {70, 80, 90, 255});
    picture.outlined = true;
    Bitmap expected(3, 1);
    paint(expected, 0, 0, {10, 20, 30, 255});
    paint(expected, 1, 0, {40, 50, 60, 0});
    paint(expected, 2, 0, {70, 80, 90, 255});
    expected.outlined = true;
    EXPECT_EQ(CustomSprite::hardened(picture), expected);
}
