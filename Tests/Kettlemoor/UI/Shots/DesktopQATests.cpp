/*
 * Checks the pictures that show where a desktop sprite can be clicked: a red fill over the
 * clickable area, inside a blue frame with a margin. Most cases build the five pictures from a
 * small fixture sprite, draw them to a canvas in memory and compare single pixels with precomputed
 * blends. Sample positions are given in points of the frame and turned into canvas pixels by one
 * helper. The last case runs the whole render to a temporary folder, with the settings store
 * swapped out meanwhile, and checks the files.
 */
#include "Kettlemoor/UI/Shots/DesktopQA.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <QImage>

#include <gtest/gtest.h>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "TesselCore/Files/SafeFile.hpp"

using namespace kettlemoor;
using DesktopQA::HotspotPicture;

namespace {

// hotspot-sprite.png, 6 x 4 pixels of (200, 120, 40): '#' opaque, '+' alpha 77, '-' alpha 76,
// '.' clear. Drawn at 60 x 40 points, so one pixel of it is 10 x 10 points.
//   ..##..
//   ####.-
//   +#..#+
//   ##--##
struct Sprite {
    SpriteImagePtr image;
    AlphaHit hit;
};

// The drawn image and the hit mask are built from the same bytes, so a mismatch between red area
// and sprite can't come from the fixture.
Sprite fixtureSprite() {
    qtTestApp();
    const QImage file = QImage(QStringLiteral(BW_FIXTURES "/hotspot-sprite.png"))
                            .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    tessel::RGBAImage rgba{file.width(), file.height(), {}, false};
    // Takes width * 4 bytes from the start of each scan line, so any padding after the pixels
    // stays out of the packed buffer.
    for (int y = 0; y < file.height(); ++y)
        rgba.bytes.insert(rgba.bytes.end(), file.constScanLine(y), file.constScanLine(y) + file.width() * 4);
    auto hit = AlphaHit::from(rgba);
    EXPECT_TRUE(hit);
    // A failed mask is already reported above; the empty fallback lets the case go on without
    // reading an empty optional.
    return {SpriteImage::bitmaps(rgba.width, rgba.height, {rgba}), hit.value_or(AlphaHit{})};
}

std::vector<HotspotPicture> fixturePictures(desktop::Size size = {60, 40}) {
    const Sprite sprite = fixtureSprite();
    return DesktopQA::hotspotPictures(sprite.image, size, sprite.hit);
}

// The canvas pixel under a point of the frame (origin bottom left, y up, 8 points of margin).
QColor at(const QImage& canvas, double x, double y) {
    // Two pixels per point, with y turned over because image rows count downwards. On the 152 by
    // 112 canvas of a 60 by 40 frame, point (5, 25) is pixel (26, 46).
    return canvas.pixelColor(int(std::floor((8 + x) * 2)), int(std::floor(canvas.height() - (8 + y) * 2)));
}

const QColor kBackground(204, 219, 237);
const QColor kFrame(51, 89, 230);
// The red fill lets about 55 percent of what lies under it through. In the blue channel,
// background 237 and sprite 40 are 197 apart; under red they become 153 and 45, 108 apart.
const QColor kRedOverBackground(221, 143, 153);
const QColor kRedOverSprite(219, 89, 45);
// A pixel of alpha 76 is drawn faintly but is no hit.
const QColor kFaintSprite(203, 190, 178);
// Alpha 76 of 255 is about 0.3, which takes the background's blue from 237 to 178; the red fill
// then brings it to 121.
const QColor kRedOverFaintSprite(220, 127, 121);

// Allows three steps per channel for rounding in the blends and ignores alpha. The expected
// colours stay distinct: red over background and red over the faint sprite still differ by 32 in
// blue.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

std::string text(const QColor& c) {
    return "(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) + ")";
}

void expectColour(const QImage& canvas, double x, double y, const QColor& expected, const std::string& what) {
    const QColor actual = at(canvas, x, y);
    EXPECT_TRUE(near(actual, expected)) << what << " at (" << x << ", " << y << "): " << text(actual) << ", expected "
                                        << text(expected);
}

}  // namespace

TEST(HotspotPictures, AreTheFiveSituationsInOrderWithTheirFrames) {
    const auto pictures = fixturePictures();
    ASSERT_EQ(pictures.size(), 5u);
    struct Case {
        const char* name;
        desktop::Size frame;
    };
    // hang: r = ceil(hypot(30, 40)) + 1 = 51
    const Case cases[] = {{"stand", {60, 40}}, {"left", {60, 40}}, {"react", {60, 64}}, {"hang", {102, 102}}};
    // Four cases for five pictures: the rug has no fixed frame size and is checked separately
    // below.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(pictures[i].name, cases[i].name);
        EXPECT_EQ(pictures[i].frame, cases[i].frame) << cases[i].name;
        const QImage canvas = DesktopQA::hotspotCanvas(pictures[i]);
        // The 16 is the 8 point margin on both sides, so a 60 by 40 frame gives 152 by 112 pixels.
        EXPECT_EQ(canvas.size(), QSize(int((cases[i].frame.width + 16) * 2), int((cases[i].frame.height + 16) * 2)))
            << cases[i].name;
    }
    EXPECT_FALSE(pictures[0].shape.flipped);
    EXPECT_TRUE(pictures[1].shape.flipped);
    // The sprite is lifted by 24 points, which makes the frame 64 high, while the extra area keeps
    // the unlifted 60 by 40 footprint.
    EXPECT_EQ(pictures[2].shape.drawn, (desktop::Rect{0, 24, 60, 40}));
    EXPECT_EQ(pictures[2].shape.extra, (std::vector<desktop::Rect>{{0, 0, 60, 40}}));
    // Relative to the pivot: 6 points to either side and 12 points down from it.
    EXPECT_EQ(pictures[3].shape.extra, (std::vector<desktop::Rect>{{-6, -12, 12, 12}}));

    const HotspotPicture& rug = pictures[4];
    EXPECT_EQ(rug.name, "rug");
    // The rug has no alpha mask; its clickable area comes from an outline.
    EXPECT_FALSE(rug.shape.hit);
    ASSERT_TRUE(rug.shape.outline);
    // The frame fits the crumpled cloth to whole points: every side touches the outline.
    const QRectF bounds = rug.shape.path().boundingRect();
    EXPECT_EQ(rug.frame.width, std::ceil(rug.frame.width));
    EXPECT_EQ(rug.frame.height, std::ceil(rug.frame.height));
    EXPECT_GE(bounds.left(), 0);
    EXPECT_LT(bounds.left(), 1);
    EXPECT_GE(bounds.top(), 0);
    EXPECT_LT(bounds.top(), 1);
    EXPECT_LE(bounds.right(), rug.frame.width);
    EXPECT_GT(bounds.right(), rug.frame.width - 1);
    EXPECT_LE(bounds.bottom(), rug.frame.height);
    EXPECT_GT(bounds.bottom(), rug.frame.height - 1);
    // This size works out to 98 by 70.
    EXPECT_NE(rug.frame, (desktop::Size{8 * 14 - 14, 6 * 14 - 14})) << "the cloth was dragged, not left flat";
}

TEST(HotspotCanvas, DrawsTheLeftPictureAsTheStandPictureMirrored) {
    const auto pictures = fixturePictures();
    const QImage stand = DesktopQA::hotspotCanvas(pictures[0]);
    const QImage left = DesktopQA::hotspotCanvas(pictures[1]);
    // An exact comparison, so frame and margin have to mirror along with the sprite.
    EXPECT_EQ(left, stand.mirrored(true, false));
    // Row 1 of the mask is "####.-": opaque on the left when standing, on the right facing left.
    expectColour(stand, 5, 25, kRedOverSprite, "stand, row 1 column 0");
    expectColour(stand, 45, 25, kBackground, "stand, row 1 column 4");
    // Mirroring maps x to 60 - x, so 5 becomes 55 and, below, 45 becomes 15.
    expectColour(left, 55, 25, kRedOverSprite, "left, row 1 column 0 mirrored");
    expectColour(left, 15, 25, kBackground, "left, row 1 column 4 mirrored");
    // Row 0 "..##..": the sprite's top is at the top of the frame, not at its bottom.
    expectColour(stand, 25, 35, kRedOverSprite, "stand, row 0 column 2");
    expectColour(stand, 25, 5, kFaintSprite, "stand, row 3 column 2 (alpha 76)");
}

TEST(HotspotCanvas, FillsTheReactFootprintUnderTheLiftedSprite) {
    const QImage react = DesktopQA::hotspotCanvas(fixturePictures()[2]);
    expectColour(react, 25, 10, kRedOverBackground, "footprint below the lifted sprite");
    // The lifted top row spans y 54 to 64, above the footprint's end at 40, so a clear pixel there
    // gets no red.
    expectColour(react, 5, 59, kBackground, "clear pixel of the lifted sprite's top row");
    expectColour(react, 25, 59, kRedOverSprite, "opaque pixel of the lifted sprite's top row");
    // Row 3 of the lifted sprite lies over the footprint, where every point is clickable.
    expectColour(react, 25, 29, kRedOverFaintSprite, "sprite pixel of alpha 76 over the footprint");
}

TEST(HotspotCanvas, FillsTheHangGripSquareTurnedAboutThePivot) {
    qtTestApp();
    // A clear sprite, so the red area is the grip square alone.
    const desktop::Size size{20, 4};
    const auto clear = tessel::RGBAImage::blank(20, 4);
    ASSERT_TRUE(clear);
    // 80 zero bytes, one for each of the 20 by 4 pixels, so the mask hits nowhere.
    const auto pictures = DesktopQA::hotspotPictures(SpriteImage::bitmaps(20, 4, {*clear}), size,
                                                     AlphaHit{20, 4, std::vector<std::uint8_t>(80)});
    const HotspotPicture& hang = pictures[3];
    // hypot(10, 4) is about 10.8, so r is 12 and the frame 24 by 24, with the pivot at its centre.
    const double r = std::ceil(std::hypot(10, 4)) + 1;
    ASSERT_EQ(hang.frame, (desktop::Size{2 * r, 2 * r}));
    const QImage canvas = DesktopQA::hotspotCanvas(hang);
    struct Case {
        desktop::Point local;  // relative to the pivot, before the swing
        bool red;
    };
    const Case cases[] = {
        {{0, -6}, true}, {{5, -1}, true}, {{-5, -11}, true},  // inside the grip square below the pivot
        {{0, 3}, false},                                      // above the pivot
        {{8, -6}, false}, {{-8, -6}, false},                  // beside the square
    };
    for (const auto& c : cases) {
        // Turns the point by 0.5 radians counterclockwise, then moves it from the pivot to the
        // frame's origin. (0, -6) lands near (14.9, 6.7), so the grip swings to the right.
        const double x = c.local.x * std::cos(0.5) - c.local.y * std::sin(0.5) + r;
        const double y = c.local.x * std::sin(0.5) + c.local.y * std::cos(0.5) + r;
        expectColour(canvas, x, y, c.red ? kRedOverBackground : kBackground,
                     "grip point " + std::to_string(c.local.x) + ", " + std::to_string(c.local.y));
    }
}

TEST(HotspotCanvas, KeepsAnEightPointMarginAroundABlueFrame) {
    for (const HotspotPicture& picture : fixturePictures()) {
        const QImage canvas = DesktopQA::hotspotCanvas(picture);
        const double w = picture.frame.width, h = picture.frame.height;
        expectColour(canvas, -7.5, -7.5, kBackground, picture.name + " margin, bottom left");
        expectColour(canvas, w + 7.5, h + 7.5, kBackground, picture.name + " margin, top right");
        // Background half a point outside and blue half a point inside show that the line is drawn
        // within the frame, not centred on its edge.
        expectColour(canvas, -0.5, h / 2, kBackground, picture.name + " just outside the frame");
        expectColour(canvas, 0.5, h / 2, kFrame, picture.name + " left edge");
        expectColour(canvas, w - 0.5, h / 2, kFrame, picture.name + " right edge");
        expectColour(canvas, w / 2, 0.5, kFrame, picture.name + " bottom edge");
        expectColour(canvas, w / 2, h - 0.5, kFrame, picture.name + " top edge");
    }
}

TEST(DesktopQA, RenderHotspotsWritesFivePicturesOfTheUsersCharacter) {
    qtTestApp();
    const auto before = AppDefaults::store();
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    const auto folder = std::filesystem::temp_directory_path() / ("hotspot-qa-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const bool inert = HotspotPanel::qaInert;
    // The folder is not created on demand. Running the failure first means the switch check below
    // covers the early exit as well.
    EXPECT_THROW(DesktopQA::renderHotspots(folder / "missing"), tessel::FileError) << "a failed write ends the run";
    DesktopQA::renderHotspots(folder);
    EXPECT_EQ(HotspotPanel::qaInert, inert) << "the render puts back the switch it turned";
    AppDefaults::setStore(before);

    const PointSize sprite = DogSpriteCache(SpriteLook(AppSettings::shared()), 4).imageSize();
    const double w = sprite.width, h = sprite.height;
    // Same rule as the hang frame above: for a 60 by 40 sprite it gives 102.
    const double side = 2 * (std::ceil(std::hypot(w / 2, h)) + 1);
    struct Case {
        const char* file;
        desktop::Size frame;
    };
    const Case cases[] = {{"hotspot-stand.png", {w, h}},
                          {"hotspot-left.png", {w, h}},
                          {"hotspot-react.png", {w, 1.6 * h}},
                          {"hotspot-hang.png", {side, side}}};
    for (const auto& c : cases) {
        const QImage image(QString::fromStdString((folder / c.file).string()));
        ASSERT_FALSE(image.isNull()) << c.file;
        EXPECT_EQ(image.size(), QSize(int((c.frame.width + 16) * 2), int((c.frame.height + 16) * 2))) << c.file;
    }
    const QImage stand(QString::fromStdString((folder / "hotspot-stand.png").string()));
    const QImage left(QString::fromStdString((folder / "hotspot-left.png").string()));
    // QImage equality also compares the pixel format, so both files are brought to one format
    // first.
    EXPECT_EQ(left.convertToFormat(QImage::Format_ARGB32), stand.convertToFormat(QImage::Format_ARGB32).mirrored(true, false));
    EXPECT_FALSE(QImage(QString::fromStdString((folder / "hotspot-rug.png").string())).isNull());
    // Counts every entry, so a leftover temporary file would fail this too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 5);
    std::filesystem::remove_all(folder);
}
