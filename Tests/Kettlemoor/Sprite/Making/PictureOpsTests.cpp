/*
 * Checks the basic picture steps: converting between premultiplied images and bitmaps with
 * straight alpha, finding the opaque box, scaling down, cropping and loading. Small helpers build
 * the inputs in memory, either as raw pixels, as files encoded by Qt, or as a PNG put together by
 * hand where a huge picture is needed. Images carry colours multiplied by their alpha, while a
 * Bitmap holds them unmultiplied, so expected values differ by which of the two a test reads.
 * Loading is tested from encoded bytes and from a file.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"

namespace kettlemoor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Does not check that the bytes fit the size; the tests of broken pictures rely on that and pass
// too few.
tessel::RGBAImage imageOf(int width, int height, Bytes bytes) { return tessel::RGBAImage{width, height, std::move(bytes), true}; }

tessel::RGBAImage uniform(int width, int height, std::array<std::uint8_t, 4> pixel) {
    Bytes bytes;
    for (int i = 0; i < width * height; ++i) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return imageOf(width, height, std::move(bytes));
}

// Gives the encoded file as bytes, without touching the disk. The transformation is handed to the
// writer, while the pixels of the picture passed in stay as they are.
Bytes encoded(const QImage& picture, const char* format,
              QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(transformation);
    // A fatal assertion can't be used in a function that returns a value, so a failed write is
    // recorded and the bytes written so far are returned.
    if (!writer.write(picture)) ADD_FAILURE() << "cannot write " << format;
    return Bytes(data.begin(), data.end());
}

QImage straight(int width, int height, QColor colour) {
    // This format keeps colours unmultiplied, so a colour of (200, 100, 50) at alpha 128 goes into
    // the file with just these numbers.
    QImage picture(width, height, QImage::Format_RGBA8888);
    picture.fill(colour);
    return picture;
}

std::array<std::uint8_t, 4> pixelAt(const tessel::RGBAImage& image, int x, int y) {
    // Four bytes per pixel, row by row: (10, 5) in a picture 20 wide starts at byte (5 * 20 + 10)
    // * 4 = 440. Nothing checks the range, so tests make sure of the size first.
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.bytes[i], image.bytes[i + 1], image.bytes[i + 2], image.bytes[i + 3]};
}

// Appends one PNG chunk: length, type, body, checksum. The type must have at least four
// characters, and the body may be empty, as for IEND.
void appendChunk(Bytes& png, const char* type, const Bytes& body) {
    const auto length = static_cast<std::uint32_t>(body.size());
    // The length counts the body alone, without type or checksum, and is stored with its highest
    // byte first.
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(length >> shift));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    // The checksum covers the type as well as the body, which is why the two are joined before
    // this.
    const auto crc = static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(crc >> shift));
}

// A black one-bit PNG that really decodes, small on disk however many pixels it has.
Bytes blackPng(std::uint32_t width, std::uint32_t height) {
    // The fixed signature that every PNG begins with; a decoder rejects the data without it.
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (const std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(side >> shift));
    }
    header.insert(header.end(), {1, 0, 0, 0, 0});  // one bit, grey
    appendChunk(png, "IHDR", header);
    // Each row is one filter byte followed by its pixels, eight to a byte and rounded up: 10001
    // pixels need 1 + 1251 bytes. Zeros mean no filter and black, and they compress to very
    // little.
    const Bytes raw(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), 0);
    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    // Holds the room available when compress is called and the size really used afterwards, so
    // packed must be cut to it before it becomes a chunk.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

TEST(Bitmap, UnpremultipliesWithTruncatingDivision) {
    struct Case { std::array<std::uint8_t, 4> premultiplied, straight; };
    // Each colour becomes colour * 255 / alpha: 100 at alpha 128 gives 199.2, stored as 199, and
    // 50 gives 99.6, stored as 99. At alpha 0 there is no division to make, and the colour becomes
    // zero.
    const Case cases[] = {
        {{100, 50, 25, 128}, {199, 99, 49, 128}},
        {{1, 1, 0, 2}, {127, 127, 0, 2}},        // 127.5 truncates
        {{200, 10, 10, 100}, {255, 25, 25, 100}},  // a colour above its alpha is capped
        {{10, 20, 30, 255}, {10, 20, 30, 255}},
        {{9, 9, 9, 0}, {0, 0, 0, 0}},              // drawn premultiplied, clear has no colour
    };
    for (const auto& c : cases) {
        const Bitmap bitmap(imageOf(1, 1, Bytes(c.premultiplied.begin(), c.premultiplied.end())));
        EXPECT_EQ(bitmap.px, Bytes(c.straight.begin(), c.straight.end())) << int(c.premultiplied[3]);
        EXPECT_FALSE(bitmap.outlined);
    }
}

TEST(Bitmap, PremultipliesWithTruncatingDivision) {
    struct Case { std::array<std::uint8_t, 4> straight, premultiplied; };
    // Each colour becomes colour * alpha / 255, so 200 at alpha 128 gives 100.4 and is stored as
    // 100. Going back yields 199, not 200: a round trip can lose a step.
    const Case cases[] = {
        {{200, 100, 50, 128}, {100, 50, 25, 128}},
        {{3, 3, 3, 128}, {1, 1, 1, 128}},  // 1.5 truncates
        {{255, 255, 255, 1}, {1, 1, 1, 1}},
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
        {{200, 100, 50, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Bitmap bitmap(1, 1);
        bitmap.px.assign(c.straight.begin(), c.straight.end());
        EXPECT_EQ(bitmap.cgReady(), Bytes(c.premultiplied.begin(), c.premultiplied.end())) << int(c.straight[3]);
        EXPECT_EQ(bitmap.image(), imageOf(1, 1, Bytes(c.premultiplied.begin(), c.premultiplied.end())));
    }
}

TEST(Bitmap, PictureWithoutWholeRowsStaysClear) {
    // Two rows of two pixels need 16 bytes. With 12 there is one full row and half of another, yet
    // not even the full row is taken over.
    const Bitmap bitmap(imageOf(2, 2, Bytes(12, 200)));
    EXPECT_EQ(bitmap, Bitmap(2, 2));
    EXPECT_EQ(bitmap.px, Bytes(16, 0));
}

TEST(OpaqueBounds, BoxesEveryPixelThatIsNotClear) {
    struct Case {
        std::vector<std::pair<int, std::uint8_t>> alphas;  // pixel index of a 5 x 4 bitmap, alpha
        std::optional<CustomSprite::OpaqueBox> box;
    };
    // The box is given as left, right, top, bottom, all inclusive. Index 13 in a bitmap 5 wide is
    // x = 3, y = 2, hence {3, 3, 2, 2}. Alpha 1 is enough to count.
    const Case cases[] = {
        {{}, std::nullopt},
        {{{13, 1}}, CustomSprite::OpaqueBox{3, 3, 2, 2}},
        {{{1, 255}, {19, 40}, {10, 7}}, CustomSprite::OpaqueBox{0, 4, 0, 3}},
        {{{6, 255}, {8, 255}}, CustomSprite::OpaqueBox{1, 3, 1, 1}},
    };
    for (const auto& c : cases) {
        Bitmap bitmap(5, 4);
        // Sets the alpha alone; the colour stays black, so the box can't depend on colour.
        for (const auto& [index, alpha] : c.alphas) bitmap.px[static_cast<std::size_t>(index) * 4 + 3] = alpha;
        EXPECT_EQ(CustomSprite::opaqueBounds(bitmap), c.box) << c.alphas.size() << " pixels";
    }
}

TEST(Downscale, FitsTheLongerSideRoundingHalvesAway) {
    struct Case { int width, height, maxPixel, newWidth, newHeight; };
    // The shorter side follows the same scale but never falls to zero: 10000 x 1 at 256 would be
    // 0.03 high and becomes 1.
    const Case cases[] = {
        {10000, 1, 256, 256, 1}, {100, 60, 100, 100, 60},
        {300, 100, 103, 103, 34},      // 34.33 rounds down
        {10, 30, 4, 1, 4},             // 1.33 and 4
        {6, 10, 5, 3, 5},              // 3.0 exactly
        {7, 10, 5, 4, 5},              // 3.5 rounds away from zero
    };
    for (const auto& c : cases) {
        const tessel::RGBAImage image = uniform(c.width, c.height, {40, 80, 120, 255});
        const tessel::RGBAImage small = CustomSprite::downscale(image, c.maxPixel);
        EXPECT_EQ(small.width, c.newWidth) << c.width << " x " << c.height;
        EXPECT_EQ(small.height, c.newHeight) << c.width << " x " << c.height;
        // A picture of one colour must keep it exactly up to its edges, which would fail if
        // scaling mixed in clear pixels from outside.
        EXPECT_EQ(small, uniform(c.newWidth, c.newHeight, {40, 80, 120, 255})) << c.width << " x " << c.height;
    }
}

TEST(Downscale, ReturnsPicturesThatFitOrCannotBeRedrawnUnchanged) {
    tessel::RGBAImage pixelArt = uniform(20, 10, {1, 2, 3, 255});
    pixelArt.smooth = false;
    EXPECT_EQ(CustomSprite::downscale(pixelArt, 20), pixelArt);
    EXPECT_EQ(CustomSprite::downscale(pixelArt, 500), pixelArt);
    // The flag must survive a real scaling too, not only the early return.
    EXPECT_FALSE(CustomSprite::downscale(pixelArt, 10).smooth);
    // 12 bytes where 20 x 10 pixels need 800: it is over the limit, but comes back as it is.
    const tessel::RGBAImage broken = imageOf(20, 10, Bytes(12, 9));
    EXPECT_EQ(CustomSprite::downscale(broken, 10), broken);
}

TEST(Crop, CutsTheGrownBoxToWholePixelsInsideThePicture) {
    struct Case {
        const char* name;
        desktop::Rect around;
        double margin;
        int x, y, width, height;  // the expected cut; a zero width means the whole picture
    };
    // The margin is a share of each side's own length. For the first case 20 * 0.12 = 2.4 and 10 *
    // 0.12 = 1.2, so the box runs from (37.6, 28.8) to (62.4, 41.2). Rounding outwards gives 37 to
    // 63 and 28 to 42, a cut of 26 x 14.
    const Case cases[] = {
        {"margin on each side", {40, 30, 20, 10}, 0.12, 37, 28, 26, 14},
        {"fractions widen to whole pixels", {10.5, 20.25, 5, 4}, 0, 10, 20, 6, 5},
        {"clipped at the corner", {0, 0, 10, 10}, 0.12, 0, 0, 12, 12},
        {"clipped at the far corner", {95, 75, 10, 10}, 0.12, 93, 73, 7, 7},
        {"negative size spans the same box", {60, 40, -20, -10}, 0.12, 37, 28, 26, 14},
        {"outside the picture", {200, 10, 30, 30}, 0.12, 0, 0, 0, 0},
        {"empty box", {10, 10, 0, 5}, 0.12, 0, 0, 0, 0},
        {"not a number", {NAN, 10, 5, 5}, 0.12, 0, 0, 0, 0},
    };
    // Every pixel of the 100 x 80 picture carries its own position.
    Bytes bytes;
    for (int y = 0; y < 80; ++y) {
        // Red holds x and green holds y, which fit in a byte at this size. Full alpha keeps the
        // values free of premultiplying.
        for (int x = 0; x < 100; ++x) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    }
    const tessel::RGBAImage picture = imageOf(100, 80, bytes);
    for (const auto& c : cases) {
        const tessel::RGBAImage cut = CustomSprite::crop(picture, c.around, c.margin);
        if (c.width == 0) {
            EXPECT_EQ(cut, picture) << c.name;
            continue;
        }
        ASSERT_EQ(cut.width, c.width) << c.name;
        ASSERT_EQ(cut.height, c.height) << c.name;
        EXPECT_EQ(pixelAt(cut, 0, 0), (std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y), 7, 255}))
            << c.name;
        // With the first corner this proves that the cut was neither shifted nor scaled: in the
        // first case the corners must read (37, 28) and (62, 41).
        EXPECT_EQ(pixelAt(cut, c.width - 1, c.height - 1),
                  (std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(c.x + c.width - 1), static_cast<std::uint8_t>(c.y + c.height - 1), 7, 255}))
            << c.name;
    }
}

TEST(LoadPicture, DecodesPremultipliedWithTheLongerSideCapped) {
    QImage picture = straight(300, 100, QColor(200, 100, 50, 128));
    // One odd pixel at the top left shows that rows and columns are not flipped. It is checked at
    // full size alone, since scaling would blend it with its neighbours.
    picture.setPixelColor(0, 0, QColor(10, 20, 30, 255));
    struct Case { int maxPixel, width, height; };
    // A cap equal to the longer side changes nothing; a cap of 64 gives 100 * 64 / 300 = 21.3, so
    // 21 rows.
    const Case cases[] = {{2048, 300, 100}, {300, 300, 100}, {64, 64, 21}};
    for (const auto& c : cases) {
        const auto loaded = CustomSprite::load(encoded(picture, "png"), c.maxPixel);
        ASSERT_TRUE(loaded) << c.maxPixel;
        EXPECT_EQ(loaded->width, c.width) << c.maxPixel;
        EXPECT_EQ(loaded->height, c.height) << c.maxPixel;
        EXPECT_EQ(pixelAt(*loaded, c.width - 1, c.height - 1), (std::array<std::uint8_t, 4>{100, 50, 25, 128})) << c.maxPixel;
    }
    EXPECT_EQ(pixelAt(*CustomSprite::load(encoded(picture, "png"), 2048), 0, 0), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
}

TEST(LoadPicture, ReadsFilesLikeBytes) {
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("picture.png").toStdString();
    const Bytes png = encoded(straight(40, 80, QColor(0, 0, 255)), "png");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    const auto loaded = CustomSprite::load(file, 20);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, *CustomSprite::load(png, 20));
    EXPECT_EQ(loaded->width, 10);
    EXPECT_EQ(loaded->height, 20);
    // A folder or a missing file gives an empty result, as unreadable bytes do.
    EXPECT_FALSE(CustomSprite::load(file.parent_path(), 20));
    EXPECT_FALSE(CustomSprite::load(file.parent_path() / "missing.png", 20));
}

TEST(LoadPicture, TurnsThePictureUpright) {
    // Stored 40 x 20, red on the left and blue on the right, to be shown turned a quarter clockwise.
    QImage picture = straight(40, 20, QColor(255, 0, 0));
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) picture.setPixelColor(x, y, QColor(0, 0, 255));
    }
    const auto loaded = CustomSprite::load(encoded(picture, "jpeg", QImageIOHandler::TransformationRotate90), 2048);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 20);
    EXPECT_EQ(loaded->height, 40);
    // JPEG is lossy, so the colours are checked against a threshold, at points well away from the
    // border between the halves.
    EXPECT_GT(pixelAt(*loaded, 10, 5)[0], 200);   // the left side is on top
    EXPECT_GT(pixelAt(*loaded, 10, 35)[2], 200);

    // The cap applies together with the turn: 20 x 40 upright becomes 5 x 10.
    const auto capped = CustomSprite::load(encoded(picture, "jpeg", QImageIOHandler::TransformationRotate90), 10);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->width, 5);
    EXPECT_EQ(capped->height, 10);
}

TEST(LoadPicture, ConvertsToSRGB) {
    QImage picture = straight(4, 4, QColor(200, 100, 50));
    // This tags the picture and leaves its numbers alone, so the loader has to do the conversion.
    picture.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const auto loaded = CustomSprite::load(encoded(picture, "png"), 2048);
    ASSERT_TRUE(loaded);
    const auto pixel = pixelAt(*loaded, 1, 1);
    // The same colour in sRGB. Green is 100 in both spaces; red (200 to 227) and blue (50 to 42)
    // are what reveal a skipped conversion.
    const std::array<int, 3> srgb{227, 100, 42};
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], srgb[c], 3) << "channel " << c;
}

TEST(LoadPicture, GivesNothingForWhatIsNoPictureOrTooLarge) {
    const Bytes png = encoded(straight(8, 8, QColor(1, 2, 3)), "png");
    struct Case { const char* name; Bytes data; };
    // 40 bytes hold the signature and the whole header chunk (8 + 25), so the size can be read but
    // the pixels can't. 10001 x 10000 is 100,010,000 pixels, just over the limit.
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"cut short", Bytes(png.begin(), png.begin() + 40)},
        {"over 100 million pixels", blackPng(10001, 10000)},
    };
    for (const auto& c : cases) EXPECT_FALSE(CustomSprite::load(c.data, 2048)) << c.name;
    // A side of 10000 is accepted here, as the picture has 10 million pixels in all: the count
    // matters, not the length of a side.
    const auto large = CustomSprite::load(blackPng(10000, 1000), 100);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, 100);
    EXPECT_EQ(pixelAt(*large, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST(LoadPicture, LeavesOtherReadersTheirAllocationLimit) {
    // The limit is a static setting shared by all readers in the process, so a load that changes
    // it has to put it back.
    const int before = QImageReader::allocationLimit();
    ASSERT_TRUE(CustomSprite::load(encoded(straight(8, 8, QColor(1, 2, 3)), "png"), 2048));
    EXPECT_EQ(QImageReader::allocationLimit(), before);
}

}  // namespace
}  // namespace kettlemoor
