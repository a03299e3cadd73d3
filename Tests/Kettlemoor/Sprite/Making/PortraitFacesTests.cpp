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

// The background alone, as a camera takes it.
Bitmap backgroundPhoto(Backdrop backdrop, int width, int height) {
    const portrait::Background background(backdrop, width, height, 3);
    Bitmap photo(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) paint(photo, x, y, background.at(x, y));
    portrait::blurred(photo, 1.0);
    return portrait::throughJpeg(photo);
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
    for (const Backdrop backdrop : {Backdrop::wallpaper, Backdrop::bookshelf, Backdrop::window, Backdrop::darkWall}) {
        const Bitmap picture = searched(backgroundPhoto(backdrop, 640, 480));
        EXPECT_TRUE(CustomSprite::portraitFaces(picture).empty()) << static_cast<int>(backdrop);
    }
}
