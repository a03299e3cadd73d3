/*
 * Tests RealSprite from its motion tables to its finished bitmaps, and the RealSpritePainter steps
 * beneath it. The drawing tests build a sprite from simple coloured pictures, ask it for frames(),
 * poseImages or extraImages, and read the result back through a Canvas in points with y up. Frames
 * are indexed by pose and then by motion, the poses running lying, slow walk, walk, fast walk,
 * run, sprint, exhausted. Canvas::holds is satisfied by one matching pixel, while Canvas::clear
 * needs the whole area transparent, so an edge is pinned down by using both.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Making/RealSprite.hpp"
#include "Kettlemoor/Sprite/Making/RealSpritePainter.hpp"
#include "Kettlemoor/Sprite/Making/RealSpriteTestSupport.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using Effect = RealSprite::Effect;
using Motion = RealSprite::Motion;
using desktop::Rect;
using tessel::DogPose;
using tessel::ExtraMotion;
using testing::Canvas;
using testing::solidPicture;

// With this look no ring is drawn around the body, so edge and colour checks meet the picture
// itself.
const PhotoLook plain{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::none};
const PhotoLook thin{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin};

// Builds a sprite whose outline colour comes from its own pictures: the normal slot if there is
// one, otherwise the first entry in the map, otherwise null. The colour has to be worked out
// before the move, because main points into sources.
RealSprite sprite(RealSprite::Sources sources, PhotoLook look = plain, bool flipped = false, bool lightRim = false) {
    const auto normal = sources.find(CustomSlot::normal);
    const tessel::RGBAImage* main = normal != sources.end() ? &normal->second : sources.empty() ? nullptr : &sources.begin()->second;
    const RealSprite::Color outline = RealSprite::outlineColor(main);
    return RealSprite(std::move(sources), look, flipped, lightRim, outline);
}

// A picture red on its left half and blue on its right.
tessel::RGBAImage halves(int width, int height) {
    // The picture starts opaque and blue all over, and the loop turns the columns below width / 2
    // red. Green is 0 in both colours, so two bytes per pixel are enough.
    tessel::RGBAImage image = solidPicture(width, height, 0, 0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            image.bytes[i] = 255;
            image.bytes[i + 2] = 0;
        }
    return image;
}

// A frame is 68 x 40 pixels, the 34 x 20 point canvas at scale 2. The temporary image may go away
// after the call: Canvas first wraps its bytes without owning them, but the conversion to another
// pixel format makes a copy of its own.
Canvas frameCanvas(const tessel::Frame& frame) { return Canvas(tessel::RGBAImage{68, 40, frame, true}, 2); }

const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

// After the pose a row gives dx, dy, angle, sx, sy, lying, effects and phase. Rows of one pose
// must stand in frame order, because they are appended to that pose's list and the lists are
// compared as a whole.
TEST(RealSprite, PoseMotionsFollowTheTable) {
    using Row = std::tuple<DogPose, double, double, double, double, double, bool, std::set<Effect>, int>;
    const std::set<Effect> none, zz{Effect::zz}, speed{Effect::speed}, sweat{Effect::sweat};
    const Row rows[] = {
        {DogPose::lying, 0, 0, 0, 1, 1, true, zz, 0},          {DogPose::lying, 0, 0, 0, 1.05, 1, true, zz, 1},
        {DogPose::lying, 0, 0, 0, 1, 1, true, zz, 2},          {DogPose::slowWalk, 0, 0, 2, 1, 0.99, false, none, 0},
        {DogPose::slowWalk, 0, 0, 0, 1, 1, false, none, 0},    {DogPose::slowWalk, 0, 0, -2, 1, 0.99, false, none, 0},
        {DogPose::slowWalk, 0, 0, 0, 1, 1, false, none, 0},    {DogPose::walk, 0, 0, 4, 1.02, 0.97, false, none, 0},
        {DogPose::walk, 0, 0.5, 2, 0.99, 1.02, false, none, 0}, {DogPose::walk, 0, 0, 0, 1.02, 0.97, false, none, 0},
        {DogPose::walk, 0, 0.5, 2, 0.99, 1.02, false, none, 0}, {DogPose::fastWalk, 0, 0, 6, 1.03, 0.95, false, none, 0},
        {DogPose::fastWalk, 0, 0.8, 3, 0.98, 1.03, false, none, 0}, {DogPose::fastWalk, 0, 0, 1, 1.03, 0.95, false, none, 0},
        {DogPose::fastWalk, 0, 0.8, 3, 0.98, 1.03, false, none, 0}, {DogPose::run, 2, 0, 9, 1.06, 0.9, false, speed, 0},
        {DogPose::run, 2, 1, 7, 1, 1, false, speed, 1},         {DogPose::run, 2, 1.5, 9, 0.98, 1.04, false, speed, 2},
        {DogPose::run, 2, 0.5, 7, 1, 1, false, speed, 3},       {DogPose::sprint, 2.5, 0, 12, 1.08, 0.88, false, speed, 0},
        {DogPose::sprint, 2.5, 1, 12, 1, 1, false, speed, 1},   {DogPose::sprint, 2.5, 1.75, 14, 1, 1, false, speed, 2},
        {DogPose::sprint, 2.5, 1.75, 14, 1, 1, false, speed, 3}, {DogPose::sprint, 2.5, 0.75, 12, 1, 1, false, speed, 4},
        {DogPose::sprint, 2.5, 0, 12, 1.04, 0.94, false, speed, 5}, {DogPose::exhausted, 0, 0, 5, 1.02, 0.96, false, sweat, 0},
        {DogPose::exhausted, 0.5, 0, 5, 1.02, 0.96, false, sweat, 1}, {DogPose::exhausted, 0, 0, 5, 1.04, 0.93, false, sweat, 2},
        {DogPose::exhausted, -0.5, 0, 5, 1.02, 0.96, false, sweat, 3}, {DogPose::exhausted, 0.5, 0, 5, 1.02, 0.96, false, sweat, 4},
        {DogPose::exhausted, 0, 0, 5, 1.04, 0.93, false, sweat, 5},
    };
    std::map<DogPose, std::vector<Motion>> expected;
    for (const auto& [pose, dx, dy, angle, sx, sy, lying, fx, phase] : rows) {
        expected[pose].push_back({dx, dy, angle, sx, sy, lying, fx, phase});
    }
    // A pose without rows is compared with an empty list, since expected[pose] creates one. The
    // total, 3 + 4 x 4 + 2 x 6 = 31, also fixes the number of motions over all poses.
    std::size_t total = 0;
    for (const DogPose pose : tessel::allCases<DogPose>()) {
        EXPECT_EQ(RealSprite::motions(pose), expected[pose]) << tessel::rawValue(pose);
        total += RealSprite::motions(pose).size();
    }
    EXPECT_EQ(total, 31u);
}

// These rows leave out dx and lying, which are filled in as 0 and false for each extra motion. A
// negative sx turns the body to face the other way: hungry does so halfway through, and special
// passes through a narrow 0.35 before and after its two turned frames.
TEST(RealSprite, ExtraMotionsFollowTheTable) {
    using Row = std::tuple<ExtraMotion, double, double, double, double, std::set<Effect>, int>;
    const std::set<Effect> empty{Effect::bowlEmpty}, asking{Effect::bowlEmpty, Effect::question};
    const std::set<Effect> full{Effect::bowlFull}, crumbs{Effect::bowlFull, Effect::crumbs}, sparkle{Effect::sparkle};
    const Row rows[] = {
        {ExtraMotion::hungry, 0, 0, 1, 1, empty, 0},       {ExtraMotion::hungry, 0, -6, 1, 1, asking, 1},
        {ExtraMotion::hungry, 0, 0, -1, 1, empty, 2},      {ExtraMotion::hungry, 0, -6, -1, 1, asking, 3},
        {ExtraMotion::eat, 0, 10, 1, 1, full, 0},          {ExtraMotion::eat, 0, 15, 1.03, 0.96, crumbs, 1},
        {ExtraMotion::eat, 0, 10, 1, 1, full, 2},          {ExtraMotion::eat, 0, 15, 1.03, 0.96, crumbs, 3},
        {ExtraMotion::special, 0, 0, 1.05, 0.92, sparkle, 0}, {ExtraMotion::special, 1.2, 0, 0.35, 1, sparkle, 1},
        {ExtraMotion::special, 2.2, 0, -1, 1, sparkle, 2},  {ExtraMotion::special, 2.2, 0, -1, 1, sparkle, 3},
        {ExtraMotion::special, 1.2, 0, 0.35, 1, sparkle, 4}, {ExtraMotion::special, 0, 0, 1, 1, sparkle, 5},
    };
    std::map<ExtraMotion, std::vector<Motion>> expected;
    for (const auto& [extra, dy, angle, sx, sy, fx, phase] : rows) expected[extra].push_back({0, dy, angle, sx, sy, false, fx, phase});
    for (const ExtraMotion extra : tessel::allCases<ExtraMotion>()) {
        EXPECT_EQ(RealSprite::motions(extra), expected[extra]) << tessel::rawValue(extra);
    }
}

TEST(RealSprite, FramesGiveOneCanvasFramePerMotionOfEveryPose) {
    const auto frames = sprite({{CustomSlot::normal, solidPicture(40, 60, 200, 120, 40)}}, thin).frames();
    ASSERT_EQ(frames.size(), 7u);
    // The counts follow the pose order and match the number of rows per pose in the motion table
    // above.
    const std::size_t counts[] = {3, 4, 4, 4, 4, 6, 6};
    for (std::size_t pose = 0; pose < 7; ++pose) {
        ASSERT_EQ(frames[pose].size(), counts[pose]) << "pose " << pose;
        for (const auto& frame : frames[pose]) {
            // 68 x 40 pixels of four bytes make 10880. ASSERT ends the test on a wrong size, while
            // the check for a non-zero byte lets the remaining frames run.
            ASSERT_EQ(frame.size(), 10880u);
            EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](std::uint8_t b) { return b != 0; })) << "pose " << pose;
        }
    }
}

TEST(RealSprite, ImagesHoldOneBitmapPerScaleInTheScalesOrder) {
    const RealSprite real = sprite({{CustomSlot::rest, solidPicture(30, 30, 10, 200, 10)}});
    // The first argument is the number of points per canvas unit, so the image measures 34 x 3 by
    // 20 x 3 points whatever the scales are. The scales change just the pixels: 102 x 60 at 1, 204
    // x 120 at 2 and 306 x 180 at 3. The sprite has a rest picture only, which the other poses
    // borrow.
    const auto poses = real.poseImages(3, {1, 2, 3});
    ASSERT_EQ(poses.size(), 7u);
    for (const auto& pose : poses) {
        for (const auto& image : pose) {
            EXPECT_DOUBLE_EQ(image->width(), 102);
            EXPECT_DOUBLE_EQ(image->height(), 60);
            ASSERT_EQ(image->reps().size(), 3u);
            const std::pair<int, int> sizes[] = {{102, 60}, {204, 120}, {306, 180}};
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(std::pair(image->reps()[i].width, image->reps()[i].height), sizes[i]);
                EXPECT_EQ(image->reps()[i].bytes.size(), static_cast<std::size_t>(sizes[i].first * sizes[i].second * 4));
            }
        }
    }
    EXPECT_EQ(poses[0].size(), 3u);
    EXPECT_EQ(poses[6].size(), 6u);
    const std::pair<ExtraMotion, std::size_t> extras[] = {{ExtraMotion::hungry, 4}, {ExtraMotion::eat, 4}, {ExtraMotion::special, 6}};
    for (const auto& [extra, count] : extras) EXPECT_EQ(real.extraImages(extra, 3, {1}).size(), count);
    // Half-point sizes round away from zero; a scale that gives no pixels adds no bitmap.
    const auto odd = real.extraImages(ExtraMotion::eat, 1.25, {1, 0});
    // 34 x 1.25 = 42.5 becomes 43 and 20 x 1.25 is 25. Scale 0 leaves no entry behind, so
    // positions in reps() match positions in the scales only when each scale gives pixels.
    ASSERT_EQ(odd.front()->reps().size(), 1u);
    EXPECT_EQ(std::pair(odd.front()->reps()[0].width, odd.front()->reps()[0].height), std::pair(43, 25));
}

// Lying asks for the rest slot, walk and hungry for normal, sprint and special for busy. One plain
// colour per slot shows which picture was really drawn. When a slot is missing, lying and the busy
// motions take normal if it is there, and a lone rest picture serves them all.
TEST(RealSprite, EachPoseDrawsItsSlotOrTheOneStandingIn) {
    struct Case { std::string name; RealSprite::Sources sources; QColor lying, walk, sprint, hungry, special; };
    const Case cases[] = {
        {"all three",
         {{CustomSlot::rest, solidPicture(50, 50, 255, 0, 0)}, {CustomSlot::normal, solidPicture(50, 50, 0, 255, 0)},
          {CustomSlot::busy, solidPicture(50, 50, 0, 0, 255)}},
         red, green, blue, green, blue},
        {"rest only", {{CustomSlot::rest, solidPicture(50, 50, 255, 0, 0)}}, red, red, red, red, red},
        {"normal and busy",
         {{CustomSlot::normal, solidPicture(50, 50, 0, 255, 0)}, {CustomSlot::busy, solidPicture(50, 50, 0, 0, 255)}},
         green, green, blue, green, blue},
        // A picture whose bytes do not fit its size counts as missing.
        {"broken busy",
         {{CustomSlot::normal, solidPicture(50, 50, 0, 255, 0)}, {CustomSlot::busy, tessel::RGBAImage{50, 50, {1, 2, 3}, true}}},
         green, green, green, green, green},
    };
    // A patch well inside the body in the lying, walk, sprint and special frames tested here, so
    // outlines and edges play no part.
    const Rect middle{15, 5, 4, 4};
    for (const auto& c : cases) {
        const RealSprite real = sprite(c.sources);
        const auto frames = real.frames();
        EXPECT_TRUE(frameCanvas(frames[0][0]).holds(middle, c.lying, 2)) << c.name << " lying";
        EXPECT_TRUE(frameCanvas(frames[2][0]).holds(middle, c.walk, 2)) << c.name << " walk";
        EXPECT_TRUE(frameCanvas(frames[5][0]).holds(middle, c.sprint, 2)) << c.name << " sprint";
        const auto hungry = real.extraImages(ExtraMotion::hungry, 1, {2});
        // The hungry body stands beside the bowl, centred on x 19 instead of 17, so the patch is
        // moved to the right with it.
        EXPECT_TRUE(Canvas(hungry[0]->reps()[0], 2).holds({18, 5, 4, 4}, c.hungry, 2)) << c.name << " hungry";
        const auto special = real.extraImages(ExtraMotion::special, 1, {2});
        EXPECT_TRUE(Canvas(special[0]->reps()[0], 2).holds(middle, c.special, 2)) << c.name << " special";
    }
}

// The look asks for an outline and the rim is switched on, and the lying, running and exhausted
// motions carry effects. With no picture to draw, none of these may leave a mark, so the frames
// must be zero in every byte.
TEST(RealSprite, WithoutPicturesEveryFrameIsClear) {
    const auto frames = RealSprite({}, thin, false, true, RealSprite::outlineColor(nullptr)).frames();
    ASSERT_EQ(frames.size(), 7u);
    for (const auto& pose : frames)
        for (const auto& frame : pose) EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(RealSprite, TheBodyStandsOnTheBaseLineAndLeansByTheAngle) {
    // 100 x 100 at medium: a 17 x 17 box from x 8.5 to 25.5 and y 0.75 to 17.75.
    const auto frames = sprite({{CustomSlot::normal, solidPicture(100, 100, 255, 0, 0)}}).frames();
    const Canvas upright = frameCanvas(frames[1][1]);  // slow walk, no tilt
    // The clear areas begin 0.1 to 0.25 outside the box, which still puts the nearest pixel
    // centres beyond its edges. Together with the red inside, they hold the box to its place on
    // all four sides.
    EXPECT_TRUE(upright.holds({9, 1.25, 16, 16}, red, 2));
    EXPECT_TRUE(upright.clear({0, 0, 8.4, 20}));
    EXPECT_TRUE(upright.clear({25.6, 0, 8.4, 20}));
    EXPECT_TRUE(upright.clear({0, 0, 34, 0.5}));
    EXPECT_TRUE(upright.clear({0, 18, 34, 2}));
    // Fast walk frame 1 lifts the body by 0.8; run frame 1 also moves it 2 to the right.
    EXPECT_TRUE(frameCanvas(frames[3][1]).clear({16, 0, 2, 1.4}));  // below the middle of its tilted bottom
    // Run frame 1 puts the middle of the body's bottom at (19, 1.75). Turned 7 degrees, the top
    // right corner lies 8.5 x cos 7 + 17 x sin 7, about 10.5, to the right of it, hence 29.5.
    const Canvas moved = frameCanvas(frames[4][1]);
    EXPECT_TRUE(moved.clear({30.2, 0, 3.8, 20}));  // the tilted top right corner reaches 29.5
    EXPECT_TRUE(moved.holds({26, 5, 1, 1}, red, 2));
    // Sprint frame 2 tips the top 14 degrees to the right: at height 15 the body spans about
    // x 13.9 to 31.4 (leaning the other way it would span 8.7 to 25.2).
    const Canvas leaning = frameCanvas(frames[5][2]);
    // Both patches tell the two directions apart: a body leaning left would cover x 12 to 13 at
    // this height and leave x 26.5 to 30.5 empty.
    EXPECT_TRUE(leaning.clear({12, 14.5, 1, 1}));
    EXPECT_TRUE(leaning.holds({26.5, 14.5, 4, 1}, red, 2));
}

// Shows how outline and rim share the space beside the body. At scale 2 a half point is one pixel
// column, so the thin outline fills the first column and the bold one both. The rim lies outside
// the outline, or directly against the body when there is none. The ground shadow comes with the
// outline and not with the rim.
TEST(RealSprite, OutlineShadowAndRimFollowTheLook) {
    struct Case {
        std::string name;
        PhotoLook look;
        bool rim;
        bool shadow;
        std::optional<QColor> justOutside;  // the half point left of the body
        std::optional<QColor> further;      // the half point left of that
    };
    const QColor white(255, 255, 255);
    const QColor dark(77, 15, 23);  // 0.22 x red + (0.08, 0.06, 0.09)
    const PhotoLook bold{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::bold};
    const Case cases[] = {
        {"none", plain, false, false, std::nullopt, std::nullopt},
        {"rim only", plain, true, false, white, std::nullopt},
        {"thin", thin, false, true, dark, std::nullopt},
        {"thin with rim", thin, true, true, QColor(98, 44, 51), white},  // the outline at 0.8 over the rim
        {"bold", bold, false, true, dark, dark},
    };
    for (const auto& c : cases) {
        const auto frames = sprite({{CustomSlot::normal, solidPicture(100, 100, 255, 0, 0)}}, c.look, false, c.rim).frames();
        const Canvas canvas = frameCanvas(frames[1][1]);
        // Run frame 2 lifts the body by 1.5, so the shadow shows below it.
        const QColor ground = frameCanvas(frames[4][2]).at({17.1, 0.75});
        if (c.shadow) {
            // Alpha 41 is about 0.16 of 255. A shadow is pure black, so its colour channels must
            // add up to nothing.
            EXPECT_NEAR(ground.alpha(), 41, 3) << c.name;
            EXPECT_EQ(ground.red() + ground.green() + ground.blue(), 0) << c.name;
        } else {
            EXPECT_EQ(ground.alpha(), 0) << c.name;
        }
        // Each strip catches one pixel column at scale 2: centres at x 8.25 here and 7.75 in the
        // next, with the body's edge at 8.5. Moving a strip by half a point would test the other
        // column.
        const Rect outside{8.05, 8, 0.4, 3};
        const Rect beyond{7.55, 8, 0.4, 3};
        if (c.justOutside) EXPECT_TRUE(canvas.holds(outside, *c.justOutside, 16)) << c.name;
        else EXPECT_TRUE(canvas.clear(outside)) << c.name;
        if (c.further) EXPECT_TRUE(canvas.holds(beyond, *c.further, 16)) << c.name;
        else EXPECT_TRUE(canvas.clear(beyond)) << c.name;
    }
}

// The sprite's own flip and a motion's negative sx both mirror the picture, so together they
// cancel out. Hungry frames 0 and 2 have no tilt and differ in the sign of sx, which makes them a
// clean pair for this.
TEST(RealSprite, FlippedAndMirroredMotionsSwapTheSides) {
    struct Case { std::string name; bool flipped; ExtraMotion extra; int frame; QColor left; };
    const Case cases[] = {
        {"plain", false, ExtraMotion::hungry, 0, red},
        {"turned by the motion", false, ExtraMotion::hungry, 2, blue},
        {"flipped", true, ExtraMotion::hungry, 0, blue},
        {"flipped and turned", true, ExtraMotion::hungry, 2, red},
    };
    for (const auto& c : cases) {
        const RealSprite real = sprite({{CustomSlot::normal, halves(100, 100)}}, plain, c.flipped);
        const auto images = real.extraImages(c.extra, 1, {2});
        // Beside the bowl the 17-point box spans x 10.5 to 27.5.
        const Canvas canvas(images[static_cast<std::size_t>(c.frame)]->reps()[0], 2);
        const QColor right = c.left == red ? blue : red;
        EXPECT_TRUE(canvas.holds({11, 8, 2, 2}, c.left, 2)) << c.name;
        EXPECT_TRUE(canvas.holds({25, 8, 2, 2}, right, 2)) << c.name;
    }
}

TEST(RealSprite, PicturesStayUpright) {
    // Picture rows run from the top down, so the first half of the bytes is the upper half of the
    // picture. On the canvas y counts up, which is why red is looked for at y 14 and blue at y 3.
    // Flipping must swap left and right without touching this.
    tessel::RGBAImage picture = solidPicture(100, 100, 0, 0, 255);  // red above, blue below
    for (std::size_t i = 0; i < picture.bytes.size() / 2; i += 4) picture.bytes[i] = 255, picture.bytes[i + 2] = 0;
    for (const bool flipped : {false, true}) {
        const Canvas canvas = frameCanvas(sprite({{CustomSlot::normal, picture}}, plain, flipped).frames()[1][1]);
        EXPECT_TRUE(canvas.holds({15, 14, 4, 2}, red, 2)) << flipped;
        EXPECT_TRUE(canvas.holds({15, 3, 4, 2}, blue, 2)) << flipped;
    }
}

// The sprite uses the plain look, so this shadow does not depend on an outline as the ground
// shadow does; it depends on the shape of the body. Alpha 56 is 0.22 x 255. The point read, y 0.5,
// lies inside the ellipse but below the body, so body pixels cannot stand in for the shadow.
TEST(RealSprite, ATallLyingBodyGetsAShadowUnderIt) {
    struct Case { int width; int height; int alpha; };
    const Case cases[] = {{50, 100, 56}, {100, 50, 0}};  // black at 0.22, or nothing for a wide body
    for (const auto& c : cases) {
        const auto lying = sprite({{CustomSlot::rest, solidPicture(c.width, c.height, 255, 0, 0)}}).poseImages(1, {8})[0];
        // The ellipse spans y 0.25 to 1.25 under a body that starts at 0.75.
        EXPECT_NEAR(Canvas(lying[0]->reps()[0], 8).at({17, 0.5}).alpha(), c.alpha, 4) << c.width << "x" << c.height;
    }
}

TEST(RealSprite, FramesCarryTheirEffects) {
    qtTestApp();
    // A white body keeps the effect colours distinct from the picture, so a match can come from
    // the effect alone.
    const RealSprite real = sprite({{CustomSlot::normal, solidPicture(100, 100, 255, 255, 255)}});
    const auto poses = real.poseImages(1, {8});
    const auto canvas = [&](const SpriteFrames& frames, std::size_t i) { return Canvas(frames[i]->reps()[0], 8); };
    // Lying: box 18.02 x 13.26 from x 7.99; the letter's baseline starts at (26.51, 13.01).
    EXPECT_TRUE(canvas(poses[0], 0).holds({26.5, 13, 2.5, 2.5}, QColor(0x7E, 0x9C, 0xCB)));
    // Run: the lines trail the body, whose left edge is at 10.5.
    EXPECT_TRUE(canvas(poses[4], 0).holds({8.3, 5.65, 2, 0.4}, QColor(0x96, 0xA0, 0xB4)));
    // The lowest line lies near y 5.85, which is 0.75 + 0.3 x 17. The effects use the full
    // 17-point height here, although this motion squeezes the body to 0.9 of it, so the space
    // below stays empty.
    EXPECT_TRUE(canvas(poses[4], 0).clear({0, 0, 8, 5.3}));
    // Exhausted: drop 1 by the box's upper right.
    EXPECT_TRUE(canvas(poses[6], 0).holds({25.8, 14.8, 0.4, 1.5}, QColor(0x6C, 0xC6, 0xF7)));
    // Both hungry frames have the bowl, but the question mark belongs to frame 1. The last check
    // looks in the same area of frame 0 to show that it is absent there.
    const auto hungry = real.extraImages(ExtraMotion::hungry, 1, {8});
    EXPECT_TRUE(canvas(hungry, 0).holds({30, 1, 0.4, 0.4}, QColor::fromRgbF(0.88, 0.32, 0.29), 6));
    EXPECT_TRUE(canvas(hungry, 1).holds({27.7, 12.75, 3, 4.5}, QColor::fromRgbF(0.96, 0.65, 0.14)));
    EXPECT_FALSE(canvas(hungry, 0).holds({27.7, 12.75, 3, 4.5}, QColor::fromRgbF(0.96, 0.65, 0.14)));
}

// Each case changes one thing against the reference, apart from the first, which changes two and
// must still be equal. Pixels and outline colour take no part in the comparison, so two equal
// sprites may draw different pictures; code that must notice a new picture of the same size cannot
// rely on == for it.
TEST(RealSprite, EqualityComparesLookSwitchesAndPictureSizesOnly) {
    const auto make = [](RealSprite::Sources sources, PhotoLook look, bool flipped, bool rim, RealSprite::Color outline) {
        return RealSprite(std::move(sources), look, flipped, rim, outline);
    };
    const RealSprite::Sources base{{CustomSlot::normal, solidPicture(40, 30, 255, 0, 0)}};
    const RealSprite reference = make(base, thin, false, true, {0.1, 0.1, 0.1});
    struct Case { std::string name; RealSprite other; bool equal; };
    const Case cases[] = {
        {"other pixels and outline colour", make({{CustomSlot::normal, solidPicture(40, 30, 0, 0, 255)}}, thin, false, true, {0.9, 0, 0}), true},
        {"other width", make({{CustomSlot::normal, solidPicture(41, 30, 255, 0, 0)}}, thin, false, true, {0.1, 0.1, 0.1}), false},
        {"other height", make({{CustomSlot::normal, solidPicture(40, 31, 255, 0, 0)}}, thin, false, true, {0.1, 0.1, 0.1}), false},
        {"other slot", make({{CustomSlot::busy, solidPicture(40, 30, 255, 0, 0)}}, thin, false, true, {0.1, 0.1, 0.1}), false},
        {"one more slot",
         make({{CustomSlot::normal, solidPicture(40, 30, 255, 0, 0)}, {CustomSlot::rest, solidPicture(40, 30, 255, 0, 0)}}, thin, false, true, {0.1, 0.1, 0.1}),
         false},
        {"flipped", make(base, thin, true, true, {0.1, 0.1, 0.1}), false},
        {"no rim", make(base, thin, false, false, {0.1, 0.1, 0.1}), false},
        {"other size", make(base, {PhotoLook::Style::real, PhotoLook::Size::large, PhotoLook::Outline::thin}, false, true, {0.1, 0.1, 0.1}), false},
        {"other style", make(base, {PhotoLook::Style::pixel, PhotoLook::Size::medium, PhotoLook::Outline::thin}, false, true, {0.1, 0.1, 0.1}), false},
        {"other outline", make(base, plain, false, true, {0.1, 0.1, 0.1}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(reference == c.other, c.equal) << c.name;
}

// The colour is 0.22 x the mean colour plus (0.08, 0.06, 0.09), so white gives (0.30, 0.28, 0.31)
// and black the bare offsets. The mean is weighted by alpha: the half-clear red has red 128 and
// alpha 128, which counts as full red. With no picture or no visible pixel the result matches a
// mean of (0.4, 0.35, 0.3).
TEST(RealSprite, OutlineColourIsADarkShadeOfTheMeanColour) {
    struct Case { std::string name; std::optional<tessel::RGBAImage> picture; RealSprite::Color colour; };
    const Case cases[] = {
        {"no picture", std::nullopt, {0.168, 0.137, 0.156}},
        {"clear picture", solidPicture(20, 20, 0, 0, 0, 0), {0.168, 0.137, 0.156}},
        {"white", solidPicture(20, 20, 255, 255, 255), {0.30, 0.28, 0.31}},
        {"half-clear red, weighted by alpha", solidPicture(20, 20, 255, 0, 0, 128), {0.30, 0.06, 0.09}},
        {"black", solidPicture(7, 40, 0, 0, 0), {0.08, 0.06, 0.09}},
    };
    for (const auto& c : cases) {
        const RealSprite::Color got = RealSprite::outlineColor(c.picture ? &*c.picture : nullptr);
        EXPECT_NEAR(got.red, c.colour.red, 0.005) << c.name;
        EXPECT_NEAR(got.green, c.colour.green, 0.005) << c.name;
        EXPECT_NEAR(got.blue, c.colour.blue, 0.005) << c.name;
    }
}

// The margin is added on each side even where the picture ends, so the result can be larger than
// the input. A block over the whole 20 x 12 picture gives 24 x 16, and a single corner pixel gives
// 5 x 5.
TEST(RealSprite, SourceTrimsToTheVisiblePixelsWithATwoPixelMargin) {
    // A 20 x 12 picture with one visible block; the result's size and where the block lands.
    struct Case { std::string name; int minX, maxX, minY, maxY; int width, height; int blockX, blockY; };
    const Case cases[] = {
        {"inside", 5, 9, 3, 6, 9, 8, 2, 2},
        {"touching the left edge", 0, 4, 3, 6, 9, 8, 2, 2},
        {"touching every edge", 0, 19, 0, 11, 24, 16, 2, 2},
        {"one pixel at the bottom right corner", 19, 19, 11, 11, 5, 5, 2, 2},
    };
    for (const auto& c : cases) {
        tessel::RGBAImage picture = solidPicture(20, 12, 0, 0, 0, 0);
        for (int y = c.minY; y <= c.maxY; ++y)
            for (int x = c.minX; x <= c.maxX; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 20 + x) * 4;
                // Red and green record the column and row each pixel came from, so a block shifted
                // by one pixel is noticed as well as a wrong size. The largest value, 190, stays
                // below the alpha of 255 and keeps the pixel validly premultiplied.
                picture.bytes[i] = static_cast<std::uint8_t>(10 * x);
                picture.bytes[i + 1] = static_cast<std::uint8_t>(10 * y);
                picture.bytes[i + 3] = 255;
            }
        const tessel::RGBAImage trimmed = RealSprite::source(picture);
        ASSERT_EQ(std::pair(trimmed.width, trimmed.height), std::pair(c.width, c.height)) << c.name;
        for (int y = 0; y < trimmed.height; ++y)
            for (int x = 0; x < trimmed.width; ++x) {
                const int sx = x - c.blockX + c.minX;
                const int sy = y - c.blockY + c.minY;
                const bool inBlock = sx >= c.minX && sx <= c.maxX && sy >= c.minY && sy <= c.maxY;
                const testing::Pixel expected = inBlock ? testing::Pixel{10 * sx, 10 * sy, 0, 255} : testing::Pixel{0, 0, 0, 0};
                ASSERT_EQ(testing::pixelAt(trimmed.bytes, trimmed.width, x, y), expected) << c.name << " at " << x << "," << y;
            }
    }
    const tessel::RGBAImage clear = solidPicture(30, 10, 0, 0, 0, 0);
    // With no visible pixel there is no block to trim to, and the picture comes back as it was,
    // size included.
    EXPECT_EQ(RealSprite::source(clear), clear);
}

TEST(RealSprite, SourceLimitsTheLongerSideTo1024) {
    // The margin is part of what gets scaled: 104 x 1024 / 3004 is about 35.4 and gives 35, where
    // the bare 100 rows would have given 34.
    const tessel::RGBAImage trimmed = RealSprite::source(solidPicture(3000, 100, 80, 90, 100));
    EXPECT_EQ(std::pair(trimmed.width, trimmed.height), std::pair(1024, 35));  // 3004 x 104 scaled down
}

// The size sets the body's height: 14 for small, 17 for medium, 20 for large. The width follows
// from the picture's proportions up to 28, and beyond that both sides shrink together. A 1000 x
// 500 picture at medium would be 34 x 17, so it becomes 28 x 14, while 200 x 100 at small meets
// the limit exactly.
TEST(RealSpritePainter, BodyBoxKeepsTheHeightUnlessTheWidthLimitApplies) {
    struct Case { int width, height; PhotoLook::Size size; desktop::Size box; };
    const Case cases[] = {
        {1000, 500, PhotoLook::Size::medium, {28, 14}},
        {300, 600, PhotoLook::Size::large, {10, 20}},
        {100, 100, PhotoLook::Size::small, {14, 14}},
        {200, 100, PhotoLook::Size::small, {28, 14}},
        {2800, 1000, PhotoLook::Size::small, {28, 10}},
    };
    for (const auto& c : cases) {
        const desktop::Size box = RealSpritePainter::bodyBox(c.width, c.height, c.size);
        EXPECT_NEAR(box.width, c.box.width, 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(box.height, c.box.height, 1e-9) << c.width << "x" << c.height;
    }
}

// origin is the middle of the body's bottom edge, normally (17 + dx, 0.75 + dy). By the bowl dx is
// ignored and x is 19, or 14 for the widest box so that it spans 0 to 28. The effects box ignores
// the tilt. For a lying body it is wider and lower than the body box: 28 x 1.06 by 14 x 0.78 for
// the wide one, 10 x 1.12 by 20 x 0.62 for the tall one.
TEST(RealSpritePainter, PlacementFollowsTheMotionOrStandsByTheBowl) {
    struct Case { std::string name; desktop::Size box; Motion motion; desktop::Point origin; Rect effects; };
    const Case cases[] = {
        {"moved and stretched", {17, 17}, {2, 1, 7, 1, 1.02, false, {}, 0}, {19, 1.75}, {10.5, 1.75, 17, 17.34}},
        {"bowl ignores dx", {17, 17}, {5, 0, 0, 1, 1, false, {Effect::bowlEmpty}, 0}, {19, 0.75}, {10.5, 0.75, 17, 17}},
        {"wide box by the bowl", {28, 14}, {5, 0, 10, 1, 1, false, {Effect::bowlFull}, 0}, {14, 0.75}, {0, 0.75, 28, 14}},
        {"lying wide", {28, 14}, {0, 0, 0, 1.05, 1, true, {Effect::zz}, 1}, {17, 0.75}, {2.16, 0.75, 29.68, 10.92}},
        {"lying tall", {10, 20}, {0, 0, 0, 1, 1, true, {Effect::zz}, 0}, {17, 0.75}, {11.4, 0.75, 11.2, 12.4}},
    };
    for (const auto& c : cases) {
        const auto place = RealSpritePainter::placement(c.box, c.motion);
        EXPECT_NEAR(place.origin.x, c.origin.x, 1e-9) << c.name;
        EXPECT_NEAR(place.origin.y, c.origin.y, 1e-9) << c.name;
        EXPECT_NEAR(place.effects.x, c.effects.x, 1e-9) << c.name;
        EXPECT_NEAR(place.effects.y, c.effects.y, 1e-9) << c.name;
        EXPECT_NEAR(place.effects.width, c.effects.width, 1e-9) << c.name;
        EXPECT_NEAR(place.effects.height, c.effects.height, 1e-9) << c.name;
        EXPECT_NEAR(place.body.x, c.origin.x - c.box.width / 2, 1e-9) << c.name;
    }
}

// One device pixel is 1 / scale points. The thin outline has a radius of 0.5 at scale 4, where a
// pixel is 0.25, but grows to 1 at scale 1. At scale 0.5 a pixel is 2 points, so even the bold
// outline is raised from 1 to 2. Without an outline both radii are the same.
TEST(RealSpritePainter, RingsAreNeverThinnerThanOneDevicePixel) {
    struct Case { PhotoLook::Outline outline; double scale; RealSpritePainter::RingRadii radii; };
    const Case cases[] = {
        {PhotoLook::Outline::thin, 1, {1.5, 1}},   {PhotoLook::Outline::thin, 4, {1, 0.5}},
        {PhotoLook::Outline::bold, 2, {1.5, 1}},   {PhotoLook::Outline::none, 2, {0.5, 0.5}},
        {PhotoLook::Outline::none, 1, {1, 1}},     {PhotoLook::Outline::bold, 0.5, {3, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(RealSpritePainter::ringRadii(c.outline, c.scale), c.radii) << c.scale;
}

// A 28 x 14 box at scale 2 is 56 x 28 device pixels, prepared at 112 x 56. Asking again for the
// same slot and scale must return the very same image, which is why addresses are compared. A tiny
// scale still gives one pixel, so there is never an empty image to draw.
TEST(RealSpritePainter, PreparesEachSlotOncePerScaleAtTwiceTheDevicePixels) {
    const RealSprite real = RealSprite({{CustomSlot::normal, solidPicture(1000, 500, 200, 100, 50)}}, thin, false, true, {0.2, 0.4, 0.6});
    RealSpritePainter painter(real);
    const auto& picture = real.sources().at(CustomSlot::normal);
    const QImage& prepared = painter.prepare(CustomSlot::normal, picture, {28, 14}, 2);
    EXPECT_EQ(prepared.size(), QSize(112, 56));
    EXPECT_EQ(&painter.prepare(CustomSlot::normal, picture, {28, 14}, 2), &prepared);
    EXPECT_EQ(painter.prepare(CustomSlot::normal, picture, {28, 14}, 1.5).size(), QSize(84, 42));
    EXPECT_EQ(painter.prepare(CustomSlot::normal, picture, {28, 14}, 0.01).size(), QSize(1, 1));
    // The reference is read after further scales were prepared, so an image handed out earlier has
    // to stay valid and in place while others are added.
    const QColor middle = prepared.pixelColor(56, 28);
    EXPECT_NEAR(middle.red(), 200, 2);
    EXPECT_NEAR(middle.green(), 100, 2);
    EXPECT_NEAR(middle.blue(), 50, 2);
}

TEST(RealSpritePainter, LanczosScalesToTheExactSizeAndStaysPremultiplied) {
    // A size of zero and bytes that do not fit the stated dimensions are both answered with
    // nullopt, so callers must check the result before they use it.
    EXPECT_EQ(RealSpritePainter::lanczos(solidPicture(10, 10, 1, 2, 3), 0, 5), std::nullopt);
    EXPECT_EQ(RealSpritePainter::lanczos(tessel::RGBAImage{10, 10, {1, 2, 3}, true}, 5, 5), std::nullopt);

    // A flat colour stays flat, growing or shrinking, squeezed or not.
    const std::pair<int, int> sizes[] = {{7, 3}, {40, 90}, {1, 1}};
    for (const auto& [w, h] : sizes) {
        // Alpha 180 makes the premultiplied red 200 x 180 / 255 = 141. If the weights did not add
        // up to one at the borders, the edge pixels would drift from these values, so the loop
        // visits every pixel.
        const auto scaled = RealSpritePainter::lanczos(solidPicture(20, 30, 200, 100, 50, 180), w, h);
        ASSERT_TRUE(scaled);
        ASSERT_EQ(std::pair(scaled->width, scaled->height), std::pair(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto p = testing::pixelAt(scaled->bytes, w, x, y);
                EXPECT_NEAR(p[0], 141, 1);
                EXPECT_NEAR(p[3], 180, 1);
            }
    }

    // A large shrink keeps every edge in its place: red on the left 300 of 1000 columns, blue
    // on the right, shrunk ten times.
    tessel::RGBAImage split = solidPicture(1000, 30, 0, 0, 255);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x) split.bytes[(static_cast<std::size_t>(y) * 1000 + x) * 4] = 255, split.bytes[(static_cast<std::size_t>(y) * 1000 + x) * 4 + 2] = 0;
    const auto shrunk = RealSpritePainter::lanczos(split, 100, 3);
    ASSERT_TRUE(shrunk);
    // The edge at column 300 lands exactly between columns 29 and 30. Columns 28 and 31 must
    // already be pure, while the two that touch the edge may be off by up to 40 from the filter's
    // reach across it.
    EXPECT_EQ(testing::pixelAt(shrunk->bytes, 100, 28, 1), (testing::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(testing::pixelAt(shrunk->bytes, 100, 31, 1), (testing::Pixel{0, 0, 255, 255}));
    EXPECT_NEAR(testing::pixelAt(shrunk->bytes, 100, 29, 1)[0], 255, 40);
    EXPECT_NEAR(testing::pixelAt(shrunk->bytes, 100, 30, 1)[2], 255, 40);

    // A one-pixel checkerboard shrunk by four averages out instead of aliasing; a hard edge
    // rings but colour never exceeds alpha.
    tessel::RGBAImage checker = solidPicture(64, 64, 0, 0, 0, 0);
    // The left half is an opaque black and white checkerboard, the right half is clear, so one
    // picture serves both the averaging check and the hard edge.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 64 + x) * 4;
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checker.bytes[i] = checker.bytes[i + 1] = checker.bytes[i + 2] = v;
            checker.bytes[i + 3] = x < 32 ? 255 : 0;
        }
    // The loop above also wrote white into the clear half. In premultiplied form colour may not
    // exceed alpha, so those pixels are set to zero to make the input valid.
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) std::fill_n(checker.bytes.begin() + (y * 64 + x) * 4, 4, 0);
    const auto small = RealSpritePainter::lanczos(checker, 16, 16);
    ASSERT_TRUE(small);
    // Column 3 comes from source columns 12 to 15, well inside the checkerboard, where half black
    // and half white average to about 128. Column 14 lies far enough past the edge at column 8 to
    // be untouched by ringing, so it must be exactly zero.
    EXPECT_NEAR(testing::pixelAt(small->bytes, 16, 3, 8)[0], 128, 10);
    EXPECT_EQ(testing::pixelAt(small->bytes, 16, 14, 8), (testing::Pixel{0, 0, 0, 0}));
    for (std::size_t i = 0; i < small->bytes.size(); i += 4) {
        ASSERT_LE(small->bytes[i], small->bytes[i + 3]);
        ASSERT_LE(small->bytes[i + 1], small->bytes[i + 3]);
    }
}

}  // namespace
}  // namespace kettlemoor
