/*
 * Draws portraits whose pixels are known to be face, head, body or background, has CustomSprite
 * cut the person out, and compares the cut with the drawing. A description goes through
 * photographed, then mostly downscale, then checkedCutout; measured turns the result into shares
 * of face and body kept and of background let in. Those shares decide whether a cut counts as
 * right, and so whether its unclear flag may be set. One test replaces the segmentation with masks
 * made from the drawing, so that the flag is checked against a known cut.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CameraPortraits.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/SubjectCutout.hpp"

using namespace kettlemoor;
using namespace kettlemoor::test;

namespace {

using namespace portraitColours;

// Fields are positional: after the shirt come glasses, hat, side light, degrees, blur, grain and
// seed, and an entry that stops at the shirt takes the defaults (upright, evenly lit, blur 0.9,
// grain 6, seed 1). Keep the first entry in place: a later test takes portraits[0] together with a
// face position that belongs to it.
const Portrait portraits[] = {
    {"a warm wall near the skin", 800, 800, Backdrop::nearSkin, warm, darkHair, red},
    {"a warm wall, fair skin, glasses, turned 15°", 640, 480, Backdrop::nearSkin, fair, blondHair, blue, true, false, 0, 15, 1.5, 6, 2},
    {"a warm wall, side light, turned -15°", 1200, 1600, Backdrop::nearSkin, light, brownHair, greyShirt, false, false, 0.3, -15, 0.5, 4, 3},
    {"a warm wall, a hat, 3000 x 4000", 3000, 4000, Backdrop::nearSkin, olive, blackHair, green, false, true, 0, 0, 1.2, 6, 4},
    {"a bookshelf", 1024, 768, Backdrop::bookshelf, light, brownHair, blue, false, false, 0, 0, 0.9, 6, 5},
    {"a bookshelf, a red shirt, glasses", 800, 1000, Backdrop::bookshelf, brown, blackHair, red, true, false, 0, 0, 1.0, 5, 6},
    {"a bookshelf, turned -10°", 1600, 1200, Backdrop::bookshelf, fair, greyHair, darkShirt, false, false, 0, -10, 1.3, 6, 7},
    {"a bookshelf, a hat, side light", 640, 480, Backdrop::bookshelf, olive, darkHair, yellow, false, true, -0.3, 0, 0.7, 6, 8},
    {"a window", 800, 800, Backdrop::window, warm, darkHair, green},
    {"a window, glasses, turned 12°", 1280, 960, Backdrop::window, deep, blackHair, whiteShirt, true, false, 0, 12, 1.1, 6, 9},
    {"a window, side light", 960, 1280, Backdrop::window, light, blondHair, red, false, false, -0.35, 0, 0.8, 5, 10},
    {"a window, a hat", 2000, 1500, Backdrop::window, fair, brownHair, blue, false, true, 0, -5, 1.4, 6, 11},
    {"a dark wall, dark hair", 800, 800, Backdrop::darkWall, deep, blackHair, red},
    {"a dark wall, dark hair, dark shirt", 640, 480, Backdrop::darkWall, brown, blackHair, darkShirt, false, false, 0, 8, 1.0, 6, 12},
    {"a dark wall, side light, glasses", 1200, 1600, Backdrop::darkWall, warm, darkHair, blue, true, false, 0.35, 0, 0.6, 6, 13},
    {"a dark wall, turned -15°", 1500, 2000, Backdrop::darkWall, olive, blackHair, green, false, false, 0, -15, 1.2, 6, 14},
    {"a patterned wallpaper", 800, 800, Backdrop::wallpaper, warm, brownHair, blue},
    {"a patterned wallpaper, glasses", 1024, 768, Backdrop::wallpaper, brown, blackHair, greyShirt, true, false, 0, 0, 1.5, 6, 15},
    {"a patterned wallpaper, a hat, turned 15°", 960, 1280, Backdrop::wallpaper, fair, blondHair, green, false, true, 0, 15, 0.9, 6, 16},
    {"a patterned wallpaper, side light", 640, 480, Backdrop::wallpaper, deep, darkHair, red, false, false, 0.3, 0, 0.5, 4, 17},
    {"a warm gradient", 800, 800, Backdrop::warmGradient, warm, darkHair, blue},
    {"a warm gradient, olive skin, glasses", 1280, 960, Backdrop::warmGradient, olive, blackHair, whiteShirt, true, false, 0, -8, 1.2, 6, 18},
    {"a warm gradient, a hat, side light", 1200, 1600, Backdrop::warmGradient, light, brownHair, red, false, true, -0.3, 0, 1.0, 6, 19},
    {"a warm gradient, turned -15°", 640, 480, Backdrop::warmGradient, fair, greyHair, darkShirt, false, false, 0, -15, 1.5, 6, 20},
};

// The denominators differ: face and body are shares of what was drawn, stray is a share of what
// was cut. Head pixels (hair, ears, hat) have no share of their own and only enlarge the cut that
// stray is divided by.
struct Kept {
    double face = 0, body = 0, stray = 0;  // of the face's pixels, of the body's, and of the cut outside the person
};

// How much of each part of the drawing the cut of `input` (the photo scaled down) kept.
Kept measured(const PortraitPhoto& photo, const tessel::RGBAImage& input, const CustomSprite::Cutout& cut) {
    const Bitmap kept(cut.image);
    std::int64_t face = 0, faceKept = 0, body = 0, bodyKept = 0, all = 0, stray = 0;
    for (int y = 0; y < input.height; ++y) {
        for (int x = 0; x < input.width; ++x) {
            // The parts are stored at the drawing's full size, so a pixel of the scaled input is
            // mapped back. With 3000 pixels scaled to 1536, x = 768 reads column 768 * 3000 / 1536
            // = 1500. Rounding down keeps the last column inside the drawing.
            const int px = x * photo.picture.width / input.width, py = y * photo.picture.height / input.height;
            const Drawn part = photo.parts[static_cast<std::size_t>(py) * photo.picture.width + px];
            bool in = false;
            if (x >= cut.box.x && x < cut.box.maxX() && y >= cut.box.y && y < cut.box.maxY()) {
                // The box is in the input's pixels while the cut image may have another size,
                // hence the second scaling. A pixel outside the box counts as not kept, and one
                // inside counts from alpha 128 up.
                const int kx = static_cast<int>((x - cut.box.x) * kept.width / cut.box.width);
                const int ky = static_cast<int>((y - cut.box.y) * kept.height / cut.box.height);
                in = colourAt(kept, kx, ky)[3] >= 128;
            }
            face += part == Drawn::face;
            faceKept += part == Drawn::face && in;
            body += part == Drawn::body;
            bodyKept += part == Drawn::body && in;
            all += in;
            stray += part == Drawn::background && in;
        }
    }
    // The drawing must show a person: without face or body pixels these divisions would be 0 / 0.
    // Only an empty cut is provided for, with a stray share of 0.
    return {static_cast<double>(faceKept) / face, static_cast<double>(bodyKept) / body,
            all ? static_cast<double>(stray) / all : 0.0};
}

}  // namespace

TEST(CameraPortraitCutout, KeepsTheFaceAndMostlyTheShouldersAndLeavesTheBackground) {
    for (const Portrait& p : portraits) {
        const PortraitPhoto photo = photographed(p);
        // As the creator loads a picture: at most 2048 pixels on the longer side.
        const tessel::RGBAImage input = CustomSprite::downscale(photo.picture.image(), 2048);
        const auto cut = CustomSprite::checkedCutout(input, true, false);
        // Stops the whole test, because the cut is dereferenced next; the softer checks below let
        // the remaining portraits run.
        ASSERT_TRUE(cut) << p.name;
        const Kept k = measured(photo, input, *cut);
        const std::string kept = std::string(p.name) + ": face " + std::to_string(k.face) + ", body " +
                                 std::to_string(k.body) + ", background " + std::to_string(k.stray);
        EXPECT_GE(k.face, 0.9) << kept;
        EXPECT_GE(k.body, 0.75) << kept;
        EXPECT_LE(k.stray, 0.1) << kept;
        // A cut that is right is never said to be hard to see.
        EXPECT_FALSE(cut->unclear) << kept;
    }
}

TEST(CameraPortraitCutout, SaysTheFigureIsHardToSeeWhenTheCutLosesTheFaceOrKeepsTheWall) {
    // One portrait and the face the cascade finds in it, cut by segmentations that answer with
    // masks of the drawing's own parts.
    const PortraitPhoto photo = photographed(portraits[0]);
    const int w = photo.picture.width;
    // Close to the drawing's own face centre, which for 800 x 800 lies at x = 400 and y = 400 -
    // 0.06 * 800 = 352. It must change if portraits[0] does.
    const CustomSprite::PortraitFace face{400, 358, 253, 0};
    const auto maskOf = [&](auto keep) {
        std::vector<float> values(photo.parts.size());
        // One value per pixel of the full-size drawing, so the picture is handed to checkedCutout
        // below without scaling. Dividing the index by the width gives the row: 144000 / 800 = 180
        // is the first row the wall mask no longer fills.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = keep(photo.parts[i], static_cast<int>(i) / w) ? 1.0f : 0.0f;
        return values;
    };
    struct Case {
        const char* name;
        std::vector<float> mask;
        bool unclear;
    };
    // The hair's top lies at 352 - 0.24 * 800 = 160, so in the last mask the 180 rows of wall
    // reach down past it and join the head instead of floating apart from it.
    const Case cases[] = {
        {"the whole person", maskOf([](Drawn part, int) { return part != Drawn::background; }), false},
        {"hair, neck and shirt without the face", maskOf([](Drawn part, int) { return part == Drawn::body || part == Drawn::head; }), true},
        {"the person with the wall above the head",
         maskOf([](Drawn part, int y) { return part != Drawn::background || y < 180; }), true},
    };
    for (const Case& c : cases) {
        // The passed function stands in for the segmentation: it ignores the picture and answers
        // with the case's mask and the one face, so only the judgement of the cut differs between
        // cases.
        const auto cut = CustomSprite::checkedCutout(photo.picture.image(), true, false,
                                                     [&](const tessel::RGBAImage&) -> std::optional<CustomSprite::Foreground> {
                                                         return CustomSprite::Foreground{c.mask, {face}};
                                                     });
        ASSERT_TRUE(cut) << c.name;
        EXPECT_EQ(cut->unclear, c.unclear) << c.name;
    }
}

TEST(CameraPortraitCutout, SaysTheFigureIsHardToSeeWithNobodyThereOrAHeadLeftFloating) {
    // Backgrounds with nobody before them: a cut of them, if any, is of the background.
    const Portrait nobody[] = {
        {"a grained warm wall", 800, 800, Backdrop::nearSkin, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 1, true},
        {"a grained warm wall, 640 x 480", 640, 480, Backdrop::nearSkin, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 2, true},
        {"a bookshelf", 800, 800, Backdrop::bookshelf, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 1, true},
        {"a bookshelf, 1024 x 768", 1024, 768, Backdrop::bookshelf, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 4, true},
        {"a dark wall", 640, 480, Backdrop::darkWall, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 2, true},
        {"a blue wall", 800, 800, Backdrop::blueWall, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 1, true},
    };
    for (const Portrait& p : nobody) {
        const PortraitPhoto photo = photographed(p);
        const auto cut = CustomSprite::checkedCutout(CustomSprite::downscale(photo.picture.image(), 2048), true, false);
        // No cut at all is accepted too. The shares can't be used here, as there are no face or
        // body pixels to divide by.
        if (cut) {
            EXPECT_TRUE(cut->unclear) << p.name << ": a cut of " << cut->box.width << " x " << cut->box.height;
        }
    }

    // A person in a shirt of the wall's colour: a cut that keeps the shoulders is right, and one
    // that leaves the head floating over a stub of the neck is not.
    const int sizes[][2] = {{800, 800}, {640, 480}, {1200, 1600}, {1024, 768}, {800, 1000}, {1600, 1200}};
    int floating = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Twelve seeds over six sizes use each size twice. Seeds 5 and 10 turn the person by 10°,
        // seeds 1, 6 and 11 by -12°, and the others stand upright.
        const auto& size = sizes[seed % 6];
        const double degrees = seed % 5 == 0 ? 10.0 : seed % 5 == 1 ? -12.0 : 0.0;
        // The shirt (55, 85, 150) is within 8 of the wall (62, 92, 158) in each channel before
        // shading, so colour hardly separates the shoulders from the background.
        const Portrait p{"a blue shirt before a blue wall", size[0], size[1], Backdrop::blueWall, seed % 3 ? warm : brown,
                         darkHair, blue, seed % 4 == 0, false, 0, degrees, 0.9, 6, seed};
        const PortraitPhoto photo = photographed(p);
        const tessel::RGBAImage input = CustomSprite::downscale(photo.picture.image(), 2048);
        const auto cut = CustomSprite::checkedCutout(input, true, false);
        ASSERT_TRUE(cut) << seed;
        const Kept k = measured(photo, input, *cut);
        const std::string kept = "seed " + std::to_string(seed) + ": face " + std::to_string(k.face) + ", body " +
                                 std::to_string(k.body) + ", background " + std::to_string(k.stray);
        // The same limits as for the portraits above. A cut between the two conditions, say with
        // 0.7 of the body, may be flagged or not.
        if (k.face >= 0.9 && k.body >= 0.75 && k.stray <= 0.1) {
            EXPECT_FALSE(cut->unclear) << kept;
        }
        if (k.body < 0.6) {
            EXPECT_TRUE(cut->unclear) << kept;
            ++floating;
        }
    }
    // Without this the loop could pass with no floating head ever judged. It also fails if the
    // cutter comes to keep at least 0.6 of the body for all twelve seeds; the pictures then no
    // longer exercise the flag.
    EXPECT_GT(floating, 0) << "no cut of these left a head floating: the case shows nothing";
}
