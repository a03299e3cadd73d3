#include "Kettlemoor/Sprite/Making/PortraitFaces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CameraPortraits.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/SubjectSegmentation.hpp"

using namespace kettlemoor;
using namespace kettlemoor::test;

namespace {

using namespace portraitColours;

// The picture as the segmentation looks for faces in it: at most segmentationSide pixels a side.
Bitmap searched(const Bitmap& photo) {
    return Bitmap(CustomSprite::downscale(photo.image(), CustomSprite::segmentationSide));
}

}  // namespace

TEST(PortraitFaces, FindsTheFaceOfACameraPortraitAlsoDarkAndBehindGlasses) {
    const Portrait cases[] = {
        {"a face before a plain wall", 640, 480, Backdrop::nearSkin, warm, darkHair, red},
        {"a dark face behind glasses before a window, turned 12°", 1280, 960, Backdrop::window, deep, blackHair,
         whiteShirt, true, false, 0, 12, 1.1, 6, 9},
        {"a brown face behind glasses before a wallpaper", 1024, 768, Backdrop::wallpaper, brown, blackHair, greyShirt, true,
         false, 0, 0, 1.5, 6, 15},
        {"an olive face behind glasses before a warm gradient, turned -8°", 1280, 960, Backdrop::warmGradient, olive,
         blackHair, whiteShirt, true, false, 0, -8, 1.2, 6, 18},
    };
    for (const Portrait& p : cases) {
        const Bitmap picture = searched(photographed(p).picture);
        // Where the fixture draws the face's centre: turned with the person about the neck's foot.
        const double scale = static_cast<double>(picture.width) / p.width, side = std::min(p.width, p.height) * scale;
        const double turn = p.degrees * std::acos(-1.0) / 180;
        const double x = picture.width / 2.0 + 0.36 * side * std::sin(turn);
        const double y = p.height * scale / 2 - 0.06 * side + 0.36 * side * (1 - std::cos(turn));
        const std::vector<CustomSprite::PortraitFace> faces = CustomSprite::portraitFaces(picture);
        ASSERT_EQ(faces.size(), 1u) << p.name;
        const CustomSprite::PortraitFace& face = faces.front();
        EXPECT_LT(std::hypot(face.centreX - x, face.centreY - y), 0.2 * face.side) << p.name;
        // The drawn face is a quarter of the shorter side wide; the cascade's square takes in a
        // little of the hair and the ears.
        EXPECT_GT(face.side, 0.25 * side) << p.name;
        EXPECT_LT(face.side, 0.45 * side) << p.name;
    }
}

TEST(PortraitFaces, FindsNoFaceInABackgroundWithoutAPerson) {
    // The background alone, as a camera takes it; with grain, a plain wall's contrast spread tile
    // by tile shows the cascade faces that have nothing in them.
    const Portrait cases[] = {
        {"a wallpaper", 640, 480, Backdrop::wallpaper, warm, darkHair, red, false, false, 0, 0, 1.0, 0, 3, true},
        {"a bookshelf", 640, 480, Backdrop::bookshelf, warm, darkHair, red, false, false, 0, 0, 1.0, 0, 3, true},
        {"a window", 640, 480, Backdrop::window, warm, darkHair, red, false, false, 0, 0, 1.0, 0, 3, true},
        {"a dark wall", 640, 480, Backdrop::darkWall, warm, darkHair, red, false, false, 0, 0, 1.0, 0, 3, true},
        {"a grained warm wall", 800, 800, Backdrop::nearSkin, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 1, true},
        {"a grained warm wall, 640 x 480", 640, 480, Backdrop::nearSkin, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 2, true},
        {"a grained window", 640, 480, Backdrop::window, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 2, true},
        {"a grained dark wall", 640, 480, Backdrop::darkWall, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 2, true},
        {"a grained blue wall", 800, 800, Backdrop::blueWall, warm, darkHair, red, false, false, 0, 0, 0.9, 6, 1, true},
    };
    for (const Portrait& p : cases) {
        const Bitmap picture = searched(photographed(p).picture);
        EXPECT_TRUE(CustomSprite::portraitFaces(picture).empty()) << p.name;
    }
}
