/*
 * Checks how a rug's look is computed, from comparing paint descriptions, through choosing and
 * fitting character art, to the finished textures. Several tests build a small synthetic picture,
 * hand it to a RugArt function and read single pixels back, so the expected numbers follow from
 * the picture's size and colour. Picture and texture rows run from the top, while points,
 * rectangles and mask rows run from the bottom, and mixing the two up flips a result vertically. A
 * mask made from the art is passed on to the functions that cut, and for the plain front and the
 * back a null mask means the uncut rectangle.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "Kettlemoor/App/RugCloth/RugCanvas.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/App/Rug/RugPaint.hpp"
#include "Kettlemoor/App/RugCloth/RugPatterns.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using desktop::Point;
using desktop::Rect;

namespace {

using Bytes = std::array<int, 4>;

// A picture of width x height points, one pixel each, opaque in the given colour inside opaque
// (top-down pixel rows) and clear elsewhere.
RugArt::CharacterArt picture(int width, int height, bool smooth, std::array<std::uint8_t, 4> colour,
                             std::function<bool(int x, int y)> opaque = [](int, int) { return true; }) {
    // Four bytes a pixel, with the width widened to size_t before the product is taken. Pixels the
    // loop skips keep the zero bytes the frame starts with, alpha included, which is what makes
    // them clear.
    tessel::RGBAImage image{width, height, tessel::Frame(static_cast<std::size_t>(width) * height * 4), smooth};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!opaque(x, y)) continue;
            std::copy(colour.begin(), colour.end(), image.bytes.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
        }
    }
    return {SpriteImage::bitmaps(width, height, {image}), smooth};
}

// The row counts from the top and nothing is range-checked, so callers must stay inside the image.
// In an image 8 pixels wide, column 2 of row 1 starts at byte (8 + 2) * 4 = 40.
Bytes pixelAt(const tessel::RGBAImage& image, int col, int row) {
    const auto* px = &image.bytes[(static_cast<std::size_t>(row) * image.width + col) * 4];
    return {px[0], px[1], px[2], px[3]};
}

// The canvas pixel under the point (y up).
Bytes at(const tessel::RGBAImage& image, Point p) {
    // The canvas is 512 x 352 points at two pixels a point, so (255.75, 150) reads column 511, row
    // 404. The cast truncates, so a point ending in .25 or .75 falls in the middle of a pixel and
    // not on its border. Keep x below 512 and y above 0: y = 0 would ask for row 704, one past the
    // last.
    return pixelAt(image, static_cast<int>(p.x * 2), static_cast<int>((352 - p.y) * 2));
}

// Each channel, alpha included, may differ by 2, which absorbs rounding in the drawing code. The
// channels are held as int, so a difference can go negative before abs takes it.
bool near(const Bytes& a, const Bytes& b) {
    for (int c = 0; c < 4; ++c) {
        if (std::abs(a[c] - b[c]) > 2) return false;
    }
    return true;
}

// Colour channels run from 0 to 1 and are rounded to the nearest byte value, so 0.5 becomes 128.
// Alpha is fixed at 255.
Bytes opaque(const RugColor& c) {
    return {static_cast<int>(std::lround(c.red * 255)), static_cast<int>(std::lround(c.green * 255)),
            static_cast<int>(std::lround(c.blue * 255)), 255};
}

// Both colours hold 40 in the other's strong channel. A pixel blended from the two therefore rises
// above 40 in both red and blue, which is how the smooth drawing test recognises blending.
constexpr std::array<std::uint8_t, 4> red{200, 40, 40, 255};
constexpr std::array<std::uint8_t, 4> blue{40, 40, 200, 255};

}  // namespace

TEST(RugPaint, DependsOnTheCharacterOnlyWhenThePictureDoes) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings(store, customs, std::nullopt);
    const SpriteLook dog(settings);
    SpriteLook other = dog;
    // Picks whichever style the default look does not have, so the two looks differ whatever the
    // default is.
    other.style = RenderStyle::pixel == dog.style ? RenderStyle::illustration : RenderStyle::pixel;
    const auto stamp = std::filesystem::file_time_type::clock::now();
    const auto later = stamp + std::chrono::seconds(5);

    struct Case {
        const char* name;
        RugFace face;
        RugShape shape;
        bool sameForAnotherCharacter;
        bool sameForANewPhoto;
    };
    // The first flag says whether swapping the character leaves the paint equal, the second
    // whether a newer photo stamp does. Stripes on a rectangle use neither; cutting them to the
    // character brings the character back in through the outline, although the face itself is
    // still a pattern.
    const Case cases[] = {
        {"stripes on a rectangle", RugFace::stripes, RugShape::rect, true, true},
        {"stripes cut to the character", RugFace::stripes, RugShape::character, false, true},
        {"the character card", RugFace::character, RugShape::rect, false, true},
        {"the photo", RugFace::photo, RugShape::rect, false, false},
    };
    for (const auto& c : cases) {
        RugPrefs prefs;
        prefs.face = c.face;
        prefs.shape = c.shape;
        // The stamp is handed in for each face, but the paint keeps it only for the photo face.
        // Otherwise a new photo would make unrelated rugs compare as changed.
        const RugPaint paint(prefs, dog, stamp);
        EXPECT_EQ(paint == RugPaint(prefs, other, stamp), c.sameForAnotherCharacter) << c.name;
        EXPECT_EQ(paint == RugPaint(prefs, dog, later), c.sameForANewPhoto) << c.name;
        EXPECT_EQ(paint.photo.has_value(), c.face == RugFace::photo) << c.name;
        // No finish is set in these preferences, so it follows the shape: real for a character
        // outline, plain for a rectangle.
        EXPECT_EQ(paint.finish, c.shape == RugShape::character ? RugFinish::real : RugFinish::plain) << c.name;
    }
}

TEST(RugLooks, TheLookAndTheArtFollowTheCharacterChoice) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings(store, customs, std::nullopt);
    const SpriteLook shown(settings);
    // Having no choice and having an unknown id both fall back to the look from the settings, so a
    // stored id whose character has gone still gives a rug.
    EXPECT_EQ(RugArt::look(settings, std::nullopt), shown);
    EXPECT_EQ(RugArt::look(settings, std::string("no-such-character")), shown);
    // Takes the id from the catalogue rather than naming one, which needs the catalogue to hold at
    // least one entry.
    const std::string original = OriginalCatalog::all().front()->id();
    const SpriteLook picked = RugArt::look(settings, original);
    EXPECT_EQ(picked.character, tessel::SpriteCharacter::original);
    EXPECT_EQ(picked.readyID, original);
    EXPECT_FALSE(picked.custom);
    EXPECT_FALSE(picked.outfit);

    RugPrefs prefs;
    prefs.face = RugFace::stripes;
    EXPECT_FALSE(RugArt::art(RugPaint(prefs, shown, std::nullopt))) << "a pattern needs no character";
    prefs.face = RugFace::character;
    const auto flat = RugArt::art(RugPaint(prefs, shown, std::nullopt));
    ASSERT_TRUE(flat);
    // A cache at pixel size 1 gives the reference size. The plain finish uses art of that same
    // width, while the real finish asks for it at eight times the width.
    const DogSpriteCache cache(shown, 1);
    EXPECT_EQ(flat->image->width(), cache.imageSize().width);
    EXPECT_EQ(flat->smooth, cache.smooth());
    prefs.setLook(RugFinish::real);
    const auto tufted = RugArt::art(RugPaint(prefs, shown, std::nullopt));
    ASSERT_TRUE(tufted);
    EXPECT_EQ(tufted->image->width(), 8 * cache.imageSize().width) << "drawn at pixel size 8";
}

TEST(RugLooks, FitSnapsPixelArtToHalfPoints) {
    struct Case {
        const char* name;
        int width, height;
        bool smooth;
        Rect box;
        Rect dst;
    };
    // The scale is the largest that fits; for pixel art it is then lowered to a multiple of one
    // half, but not below one half, and the origin is rounded to whole points. For 60 x 30 the mat
    // box, 460 points wide, allows 7.66, which becomes 7.5 and gives 450 x 225; centring puts y at
    // 63.5, rounded to 64. For 100 x 10 in a box of 20 the scale 0.2 is raised to 0.5, so the art
    // is 50 wide and starts at -15, outside the box.
    const Case cases[] = {
        {"60 x 30 into the mat box", 60, 30, false, RugArt::matBox, {31, 64, 450, 225}},
        {"8 x 8 rounds its origin away from zero", 8, 8, false, {0, 0, 21, 21}, {1, 1, 20, 20}},
        {"smooth art is not snapped", 8, 8, true, {0, 0, 21, 21}, {0, 0, 21, 21}},
        {"never below one half", 100, 10, false, {0, 0, 20, 20}, {-15, 8, 50, 5}},
        {"smooth art may shrink further", 100, 10, true, {0, 0, 20, 20}, {0, 9, 20, 2}},
    };
    for (const auto& c : cases) {
        const auto fitted = RugArt::fit(picture(c.width, c.height, c.smooth, red), c.box);
        ASSERT_TRUE(fitted) << c.name;
        EXPECT_EQ(fitted->src, (Rect{0, 0, double(c.width), double(c.height)})) << c.name;
        EXPECT_EQ(fitted->dst, c.dst) << c.name;
    }
    // With no visible pixel there is nothing to fit, and the result is empty rather than a
    // rectangle of zero size.
    EXPECT_FALSE(RugArt::fit(picture(8, 8, false, {0, 0, 0, 0}), RugArt::matBox)) << "fully transparent";
}

TEST(RugLooks, OpaqueBoundsIgnoreFaintPixels) {
    const auto art = picture(10, 10, false, red, [](int x, int y) { return x == 2 && y == 3; });
    // Bounds are measured from the bottom: row 3 from the top of 10 rows gives y = 10 - 1 - 3 = 6.
    EXPECT_EQ(RugArt::opaqueBounds(*art.image), (Rect{2, 6, 1, 1}));

    tessel::RGBAImage faint{4, 4, tessel::Frame(64), false};
    // Byte 3 is the alpha of the top left pixel. Alpha 8 still counts as clear and 9 as opaque, so
    // the two checks pin both sides of the threshold; the pixel's y is 3 because it is the highest
    // of four rows.
    faint.bytes[3] = 8;
    EXPECT_EQ(RugArt::opaqueBounds(*SpriteImage::bitmaps(4, 4, {faint})), Rect{});
    faint.bytes[3] = 9;
    EXPECT_EQ(RugArt::opaqueBounds(*SpriteImage::bitmaps(4, 4, {faint})), (Rect{0, 3, 1, 1}));
}

TEST(RugLooks, PixelCountsTexturePixelsPerSourcePoint) {
    // Without art, or with art that is wholly clear, the answer is 2, the canvas's own pixels per
    // point. Smooth art gives 0. For pixel art it is the fitted scale times 2, and the flag
    // chooses between the mat box and the smaller card box.
    EXPECT_EQ(RugArt::pixel(std::nullopt, true), 2);
    EXPECT_EQ(RugArt::pixel(picture(8, 8, true, red), true), 0);
    EXPECT_EQ(RugArt::pixel(picture(60, 30, false, red), true), 15);   // 7.5 x 2
    EXPECT_EQ(RugArt::pixel(picture(60, 30, false, red), false), 8);   // 4 x 2 in the card box
    EXPECT_EQ(RugArt::pixel(picture(8, 8, false, {0, 0, 0, 0}), true), 2);
}

TEST(RugLooks, PixelArtIsDrawnCrispAndSmoothArtBlended) {
    // Leaves only the first of the two pixels red. The second is filled with blue below, since
    // picture() can paint just one colour.
    const auto halves = [](int x, int) { return x == 0; };
    for (bool smooth : {false, true}) {
        auto art = picture(2, 1, smooth, red, halves);
        // the right half blue
        tessel::RGBAImage image = art.image->reps().front();
        std::copy(blue.begin(), blue.end(), image.bytes.begin() + 4);
        art.image = SpriteImage::bitmaps(2, 1, {image});
        const auto face = RugArt::characterFace(FocusTheme::mint, art);
        // fitted to 252 x 126 at (130, 113): red up to x = 256, blue after
        const Bytes left = at(face, {255.75, 150}), right = at(face, {256.25, 150});
        if (!smooth) {
            EXPECT_TRUE(near(left, {200, 40, 40, 255}));
            EXPECT_TRUE(near(right, {40, 40, 200, 255}));
        } else {
            EXPECT_GT(left[2], 60) << "blended toward blue";
            EXPECT_GT(right[0], 60) << "blended toward red";
        }
        EXPECT_TRUE(near(at(face, {140, 150}), {200, 40, 40, 255})) << smooth;
        // The art's left edge is at x = 130, so 131 is just inside and 129 just outside, where the
        // card shows white. This holds for smooth art too, so the outer edge must not fade that
        // far inwards.
        EXPECT_TRUE(near(at(face, {131, 150}), {200, 40, 40, 255})) << smooth;
        EXPECT_TRUE(near(at(face, {129, 150}), {255, 255, 255, 255})) << smooth;
    }
}

TEST(RugLooks, TheMatDrawsTheCharacterInTheMaskBox) {
    const auto art = picture(46, 30, false, red);  // scaled 10 times: exactly the mat box
    // The last argument decides what surrounds the art: true fills the mat with the theme's base
    // colour, false leaves it clear. The second form suits a rug that is cut to an outline.
    const auto grounded = RugArt::characterMat(FocusTheme::sky, art, true);
    const auto bare = RugArt::characterMat(FocusTheme::sky, art, false);
    const Bytes base = opaque(RugArt::colors(FocusTheme::sky).base);
    EXPECT_TRUE(near(at(grounded, {20, 20}), base));
    EXPECT_TRUE(near(at(bare, {20, 20}), {0, 0, 0, 0}));
    // The mat box spans x from 26 to 486 and y from 26 to 326. The points lie a quarter point from
    // its edges, so a shift by a single texture pixel would show.
    EXPECT_TRUE(near(at(bare, {26.25, 26.25}), {200, 40, 40, 255}));
    EXPECT_TRUE(near(at(bare, {485.75, 325.75}), {200, 40, 40, 255}));
    EXPECT_TRUE(near(at(bare, {486.25, 176}), {0, 0, 0, 0}));
    // Without art the mat is filled with the base colour even when no ground was asked for, so a
    // missing character does not give an invisible rug.
    EXPECT_TRUE(near(at(RugArt::characterMat(FocusTheme::sky, std::nullopt, false), {256, 176}), base));
}

TEST(RugLooks, MaskFollowsTheOutlineAndDropsThinLines) {
    const auto block = RugArt::mask(picture(46, 30, false, red), 3);
    ASSERT_TRUE(block);
    // The grid of 128 x 88 cells covers the 512 x 352 points, so a cell is 4 points square. The
    // point at 0.01 lies about 5 points from the left edge, well outside the mat box that starts
    // at 26.
    EXPECT_EQ(block->cols, 128);
    EXPECT_EQ(block->rows, 88);
    EXPECT_FLOAT_EQ(block->value(0.5, 0.5, false), 1);
    EXPECT_FLOAT_EQ(block->value(0.5, 0.5, true), 1);
    EXPECT_FLOAT_EQ(block->value(0.01, 0.5, false), 0);
    EXPECT_GT(block->value(0.5, 0.5, false), block->value(0.5, 0.03, false));
    // A cell counts as covered from 0.5 upwards. The larger second argument of mask() must give
    // more such cells for the same picture.
    const auto covered = [](const RugMask& m) { return std::count_if(m.cells.begin(), m.cells.end(), [](float v) { return v >= 0.5f; }); };
    EXPECT_GT(covered(*RugArt::mask(picture(46, 30, false, red), 5)), covered(*block));

    // an L: the bar's hole-free outline survives; a line one cell wide is opened away
    const auto ring = RugArt::mask(picture(20, 20, false, red, [](int x, int y) { return x < 3 || x > 16 || y < 3 || y > 16; }), 3);
    ASSERT_TRUE(ring);
    EXPECT_FLOAT_EQ(ring->value(0.5, 0.5, false), 1) << "enclosed holes are filled";
    // At 75 pixels high the art is scaled 4 times, so its width of one pixel becomes 4 points, a
    // single cell. Opening removes it entirely, and a mask with nothing left is returned as empty,
    // as for clear art, so callers have to test the result.
    EXPECT_FALSE(RugArt::mask(picture(1, 75, false, red), 3));
    EXPECT_FALSE(RugArt::mask(picture(8, 8, false, {0, 0, 0, 0}), 3));
}

TEST(RugLooks, CutMakesTheRimBandAndTheLip) {
    // a mask of 8 columns by 88 rows over an 8 x 88 picture, so every pixel reads one cell exactly
    RugMask shape{8, 88, std::vector<float>(8 * 88, 1), std::vector<float>(8 * 88, 1)};
    // This leaves three zones. Column 0 is outside the shape; columns 1 to 3, and columns 4 to 7
    // below row 40, are rim because the outer mask holds and the inner one does not; columns 4 to
    // 7 from row 40 up are the picture. Row 40 is thus the lowest picture row, where the lip
    // belongs.
    for (int row = 0; row < 88; ++row) {
        shape.cells[row * 8 + 0] = 0;  // outside
        for (int col = 0; col < 4; ++col) shape.inner[row * 8 + col] = 0;  // the rim band
        if (row < 40) {
            for (int col = 4; col < 8; ++col) shape.inner[row * 8 + col] = 0;  // the inner edge's bottom
        }
    }
    tessel::RGBAImage image{8, 88, tessel::Frame(8 * 88 * 4), true};
    for (std::size_t i = 0; i < image.bytes.size(); i += 4) {
        image.bytes[i] = 200, image.bytes[i + 1] = 100, image.bytes[i + 2] = 50, image.bytes[i + 3] = 255;
    }
    const RugColor rim{0.5, 0.25, 1};
    // The mask counts rows from the bottom and the image from the top, so grid row 60 is image row
    // 27.
    const auto rowOf = [](int gridRow) { return 87 - gridRow; };  // grid row 0 is the bottom

    struct Case {
        const char* name;
        bool lip;
        int col, gridRow;
        Bytes expected;
    };
    // The rim replaces the picture with its colour at 80 %: 0.5 * 0.8 * 255 = 102, and likewise 51
    // and 204. The lip multiplies the lowest picture row by 0.78, turning 200, 100, 50 into 156,
    // 78, 39, and is gone at row 42. The rim pixel in row 40 stays the same with the lip on.
    const Case cases[] = {
        {"outside", false, 0, 60, {0, 0, 0, 0}},
        {"rim at 80 %", false, 2, 60, {102, 51, 204, 255}},
        {"inside", false, 6, 60, {200, 100, 50, 255}},
        {"no lip: the lower edge unshaded", false, 6, 40, {200, 100, 50, 255}},
        {"lip just above the lower inner edge", true, 6, 40, {156, 78, 39, 255}},
        {"lip fades two rows up", true, 6, 42, {200, 100, 50, 255}},
        {"the rim has no lip", true, 2, 40, {102, 51, 204, 255}},
    };
    for (const auto& c : cases) {
        const auto result = RugArt::cut(image, shape, rim, c.lip);
        EXPECT_EQ(pixelAt(result, c.col, rowOf(c.gridRow)), c.expected) << c.name;
    }
}

TEST(RugLooks, TheUndersideHasStitchesOnlyWithoutAMask) {
    const Bytes band = opaque(RugArt::colors(FocusTheme::strawberry).band);
    // Counts pixels whose red, green and blue sum to more than 60 above the band colour, which
    // picks out the light stitches. Clear pixels with zero colour add nothing to the count.
    const auto whitish = [&](const tessel::RGBAImage& image) {
        int count = 0;
        for (std::size_t i = 0; i < image.bytes.size(); i += 4) {
            count += image.bytes[i] + image.bytes[i + 1] + image.bytes[i + 2] > band[0] + band[1] + band[2] + 60;
        }
        return count;
    };
    const auto shape = RugArt::mask(picture(46, 30, false, red), 3);
    ASSERT_TRUE(shape);
    // The null mask asks for the full rectangle with its stitching. With a mask the same band
    // colour fills the outline only, so the corner at (2, 2) becomes clear.
    const auto plainBack = RugArt::back(RugFace::dots, FocusTheme::strawberry, nullptr);
    const auto cutBack = RugArt::back(RugFace::dots, FocusTheme::strawberry, &*shape);
    EXPECT_GT(whitish(plainBack), 1000);
    EXPECT_EQ(whitish(cutBack), 0);
    EXPECT_TRUE(near(at(plainBack, {256, 176}), band));
    EXPECT_TRUE(near(at(cutBack, {256, 176}), band));
    EXPECT_TRUE(near(at(cutBack, {2, 2}), {0, 0, 0, 0}));
}

TEST(RugLooks, ACharacterShapedPlainRugIsCutWithAnInkRim) {
    const auto art = picture(46, 30, false, red);
    const auto shape = RugArt::mask(art, 3);
    ASSERT_TRUE(shape);
    // The plain finish bakes no contact shadow, so that field stays empty; the real finish fills
    // it.
    const RugFaces faces = RugArt::plain(RugFace::character, FocusTheme::mint, art, &*shape);
    EXPECT_FALSE(faces.contact);
    EXPECT_TRUE(near(at(faces.front, {256, 176}), {200, 40, 40, 255}));
    EXPECT_TRUE(near(at(faces.front, {511.75, 176}), {0, 0, 0, 0}));
    const RugColor ink = RugArt::colors(FocusTheme::mint).ink;
    // The casts truncate where the drawing code may round. The tolerance in near() covers the
    // difference.
    const Bytes rim{static_cast<int>(ink.red * 0.8 * 255), static_cast<int>(ink.green * 0.8 * 255),
                    static_cast<int>(ink.blue * 0.8 * 255), 255};
    bool rimSeen = false;
    // Walks from the centre to the right edge one texture pixel at a time, because the exact
    // column of the rim depends on how the mask was widened and smoothed.
    for (double x = 256; x < 512; x += 0.5) rimSeen = rimSeen || near(at(faces.front, {x, 176}), rim);
    EXPECT_TRUE(rimSeen);
    int darkest = 255;
    for (double y = 16; y < 40; y += 0.5) darkest = std::min(darkest, at(faces.front, {256, y})[0]);
    EXPECT_LT(darkest, 200 * 0.85) << "the lip shades the bottom of the picture";

    // With no mask the front must be the character card byte for byte, without a rim or a lip.
    const RugFaces rectangle = RugArt::plain(RugFace::character, FocusTheme::mint, art, nullptr);
    EXPECT_EQ(rectangle.front, RugArt::characterFace(FocusTheme::mint, art));
}

TEST(RugLooks, TheRealFinishIsTuftedWithItsTwoShadows) {
    const auto art = picture(46, 30, false, red);
    const auto shape = RugArt::mask(art, 5);
    ASSERT_TRUE(shape);
    const RugFaces real = RugArt::real(RugFace::character, FocusTheme::lemon, art, &*shape);
    EXPECT_TRUE(real.contact);
    EXPECT_TRUE(real.wide);
    // 1024 x 704 is the canvas of 512 x 352 points at two pixels a point, the same size the point
    // lookups above assume.
    EXPECT_EQ(real.front.width, 1024);
    EXPECT_EQ(real.front.height, 704);
}

TEST(RugLooks, CharacterChoicesListPacksOnceUnderTheirShortID) {
    // A minimal character that is not a pack. Its frames can stay empty because the expected list
    // holds only ids and display names.
    struct Original final : AnimatedCharacter {
        std::string id_;
        std::string id() const override { return id_; }
        std::string displayName() const override { return "원조 " + id_; }
        SpriteFrames frames(tessel::DogPose) const override { return {}; }
        std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
        PointSize imageSize() const override { return {34, 20}; }
    };
    const tessel::PackArt fox(std::filesystem::path(BW_SOURCE_DIR) / "Tests/TesselCore/Fixtures/packs/pack-fox");
    // The fixture is read from disk once; each call copies it and overwrites the id and the name,
    // so the packs differ in nothing else.
    const auto pack = [&](std::string id) {
        tessel::PackArt art = fox;
        art.id = id;
        art.displayName = "팩 " + id;
        return std::make_shared<const CharacterPack>(art);
    };
    auto original = std::make_shared<Original>();
    original->id_ = "fox";
    // The order matters: the original comes first and takes the short id fox, so both fox-hd and
    // the pack fox are dropped as repeats. The owl pack has no such rival and is listed with its
    // full id. The entry without an id leads the list and stands for the current character.
    const std::vector<AnimatedCharacterPtr> catalogue{original, pack("fox-hd"), pack("fox"), pack("owl-hd")};
    EXPECT_EQ(RugArt::characterChoices(catalogue),
              (std::vector<RugArt::CharacterChoice>{{std::nullopt, "지금 캐릭터"}, {"fox", "원조 fox"}, {"owl-hd", "팩 owl-hd"}}));
    // With a single character in the catalogue, only the entry for the current character remains,
    // since a second one would offer no real choice.
    EXPECT_EQ(RugArt::characterChoices({original}), (std::vector<RugArt::CharacterChoice>{{std::nullopt, "지금 캐릭터"}}));
}
