/*
 * Checks how a user's picture becomes the stored rug photo: which input is refused and why, how it
 * is scaled and trimmed, and how it is written to disk. Pictures are encoded in memory, so
 * prepare() gets real PNG or JPEG bytes without fixture files, while save() is run on files in a
 * temporary folder. Both report a Problem when they fail, prepare() in place of the image and
 * save() as an optional that is empty on success. The stamp, which is the mark of a changed photo,
 * may move only when a save succeeds.
 */
#include "Kettlemoor/App/Rug/RugPhoto.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QImageWriter>

#include "Support/QtTestApp.hpp"

using kettlemoor::RugPhoto;
using Problem = kettlemoor::RugPhoto::Problem;

namespace {

namespace fs = std::filesystem;

// The writer is a temporary that is gone at the end of its statement, so its output is complete in
// bytes before they are copied. The result can hold zero bytes, which std::string keeps because it
// copies by length.
std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes.toStdString();
}

// The format has an alpha channel, so the same helper can make a transparent backdrop.
QImage picture(int w, int h, QColor color = QColor(200, 60, 90)) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A PNG whose header claims width x height; only the header is valid, nothing can be decoded.
std::string claimedPNG(std::uint32_t width, std::uint32_t height) {
    // Starts from a real PNG so that the signature and the chunk layout are right. In a PNG the
    // header's type is at byte 12, the width at 16, the height at 20 and the checksum at 29.
    std::string png = encoded(picture(16, 16), "png");
    auto put = [&](std::size_t at, std::uint32_t value) {
        // PNG numbers store the highest byte first: k = 0 shifts by 24, k = 3 by 0. So 10,000 is
        // written as 00 00 27 10 in hex.
        for (int k = 0; k < 4; ++k) png[at + k] = static_cast<char>(value >> (24 - 8 * k));
    };
    put(16, width);
    put(20, height);
    // The checksum has to be taken after both sizes are written. With the old one a decoder could
    // reject the header as damaged before the size is ever judged.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);  // "IHDR" and its 13 bytes
    put(29, static_cast<std::uint32_t>(crc));
    return png;
}

struct RugPhotoFiles : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process share the path, which works because each removes the folder when it ends.
    fs::path folder = fs::temp_directory_path() / ("rug-photo-" + std::to_string(::getpid()));
    void SetUp() override {
        qtTestApp();
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path file(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed before the path is returned and
        // the caller can read the whole file at once. Binary mode keeps image bytes from being
        // altered as line ends.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

}  // namespace

TEST_F(RugPhotoFiles, PrepareRefusesWhatItCannotUseWithTheRightProblem) {
    struct Case {
        std::string name;
        std::string data;
        std::optional<Problem> problem;
    };
    // Several rows sit right at a limit. One byte over 30,000,000 gives tooBig although the bytes
    // are no picture either, so the length is judged first. A side of 15 is refused and 16
    // accepted. A header of 10,000 x 10,001 is refused by its size alone, while 10,000 x 10,000
    // passes that check and then fails to decode, which gives notImage.
    const Case cases[] = {
        {"a text", "this is no picture", Problem::notImage},
        {"nothing", "", Problem::notImage},
        {"more than 30,000,000 bytes", std::string(30'000'001, 'x'), Problem::tooBig},
        {"15 x 2000", encoded(picture(15, 2000), "png"), Problem::tooSmall},
        {"16 x 16", encoded(picture(16, 16), "png"), std::nullopt},
        {"a JPEG", encoded(picture(300, 200), "jpeg"), std::nullopt},
        {"10,000 x 10,001 in its header", claimedPNG(10'000, 10'001), Problem::tooLarge},
        {"a header of 10,000 x 10,000 and no pixels", claimedPNG(10'000, 10'000), Problem::notImage},
    };
    for (const Case& c : cases) {
        const auto result = RugPhoto::prepare(c.data, true);
        if (c.problem) {
            // The assertion stops the test here because std::get on the other alternative would
            // throw and hide which case failed.
            ASSERT_TRUE(std::holds_alternative<Problem>(result)) << c.name;
            EXPECT_EQ(std::get<Problem>(result), *c.problem) << c.name;
        } else {
            EXPECT_TRUE(std::holds_alternative<QImage>(result)) << c.name;
        }
    }
}

TEST_F(RugPhotoFiles, APhotoIsLoadedAt2048AndStoredAt1024OnItsLongerSide) {
    struct Case {
        int w, h;
        int storedW, storedH;
    };
    // Scaling keeps the proportions and rounds the shorter side: 600 x 2500 becomes 1024 * 600 /
    // 2500 = 245.76, so 246 wide. A picture already within 1024 is not enlarged. The pictures have
    // a single colour and are kept whole, so the sizes show the scaling alone.
    const Case cases[] = {{4000, 3000, 1024, 768}, {600, 2500, 246, 1024}, {800, 500, 800, 500}};
    for (const Case& c : cases) {
        const auto result = RugPhoto::prepare(encoded(picture(c.w, c.h), "jpeg"), true);
        ASSERT_TRUE(std::holds_alternative<QImage>(result)) << c.w;
        const QImage& image = std::get<QImage>(result);
        EXPECT_EQ(image.width(), c.storedW) << c.w << "x" << c.h;
        EXPECT_EQ(image.height(), c.storedH) << c.w << "x" << c.h;
    }
}

TEST_F(RugPhotoFiles, TheRugKeepsThePhotosSubjectWhenItIsClearAndTheWholePhotoOtherwise) {
    // A green disc of diameter 120 in a 400 x 300 picture, on a clear or a plain backdrop; and a
    // picture whose subject would cover most of it.
    const auto disc = [](QColor backdrop, int radius) {
        QImage image = picture(400, 300, backdrop);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if ((x - 200) * (x - 200) + (y - 150) * (y - 150) < radius * radius) image.setPixelColor(x, y, QColor(10, 200, 10));
        return image;
    };
    struct Case {
        std::string name;
        QImage image;
        QSize kept;
    };
    const Case cases[] = {
        {"a clear backdrop", disc(Qt::transparent, 60), {120, 120}},
        {"a plain backdrop", disc(QColor(230, 225, 240), 60), {120, 120}},
        {"a subject over most of it", disc(QColor(230, 225, 240), 240), {400, 300}},
    };
    for (const Case& c : cases) {
        // PNG is lossless, so the centre can be compared with the exact green.
        const QImage kept = std::get<QImage>(RugPhoto::prepare(encoded(c.image, "png"), true));
        EXPECT_NEAR(kept.width(), c.kept.width(), 2) << c.name;
        EXPECT_NEAR(kept.height(), c.kept.height(), 2) << c.name;
        EXPECT_EQ(kept.pixelColor(kept.width() / 2, kept.height() / 2), QColor(10, 200, 10)) << c.name;
        if (c.kept.width() == 120) {
            // The trimmed square still has corners the disc does not reach: (2, 2) is about 82
            // pixels from its centre, beyond the radius of 60. They must be clear even where the
            // source had an opaque backdrop.
            EXPECT_EQ(kept.pixelColor(2, 2).alpha(), 0) << c.name;
        }
    }
}

TEST_F(RugPhotoFiles, ReadingAPhotoLeavesOtherReadersTheirDecodingLimit) {
    const int before = QImageReader::allocationLimit();
    // The limit is a static setting of QImageReader, shared by all readers in the process. Setting
    // a value of its own lets the test notice whether prepare() puts back what it found, and the
    // earlier value returns at the end.
    QImageReader::setAllocationLimit(300);
    ASSERT_TRUE(std::holds_alternative<QImage>(RugPhoto::prepare(encoded(picture(40, 30), "png"), true)));
    EXPECT_EQ(QImageReader::allocationLimit(), 300);
    QImageReader::setAllocationLimit(before);
}

TEST_F(RugPhotoFiles, SaveStoresOnePNGAtomicallyAndMovesTheStamp) {
    // The data folder does not exist yet, so save() has to create it. Until then the stamp is
    // empty.
    const fs::path stored = folder / "data" / "RugPhoto.png";
    EXPECT_FALSE(RugPhoto::stamp(stored));
    EXPECT_EQ(RugPhoto::save(file("photo.jpg", encoded(picture(3000, 2000), "jpeg")), stored), std::nullopt);
    const auto first = RugPhoto::stamp(stored);
    ASSERT_TRUE(first);
    QImage back(QString::fromStdString(stored.string()));
    // 3000 x 2000 is reduced to 1024 on the longer side, and 682.67 rounds to 683.
    EXPECT_EQ(back.size(), QSize(1024, 683));

    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // short wait: the clock moves on; longer only helps
    EXPECT_EQ(RugPhoto::save(file("second.png", encoded(picture(40, 30), "png")), stored), std::nullopt);
    const auto second = RugPhoto::stamp(stored);
    ASSERT_TRUE(second);
    EXPECT_GT(*second, *first);
    for (const auto& entry : fs::directory_iterator(stored.parent_path()))
        EXPECT_EQ(entry.path().filename(), "RugPhoto.png") << "no temporary file is left behind";

    // A refused picture leaves the stored photo as it was.
    EXPECT_EQ(RugPhoto::save(file("bad.png", "not a picture"), stored), Problem::notImage);
    // The refused save must not touch the file, so the stamp is compared for equality with the one
    // from the last good save.
    EXPECT_EQ(RugPhoto::stamp(stored), second);
}

TEST_F(RugPhotoFiles, SaveReportsFilesItCannotReadOrPlacesItCannotWrite) {
    // A usable picture, so the two unsaved results below can only come from the destination.
    const fs::path ok = file("ok.png", encoded(picture(40, 30), "png"));
    EXPECT_EQ(RugPhoto::save(folder / "missing.png", folder / "out.png"), Problem::unreadable);
    EXPECT_EQ(RugPhoto::save(folder, folder / "out.png"), Problem::unreadable) << "a folder";
    EXPECT_EQ(RugPhoto::save(file("big.png", std::string(30'000'001, 'x')), folder / "out.png"), Problem::tooBig);
    file("blocker", "a file where a folder should be");
    // The parent of this path is an ordinary file, so no folder can be made there. It fails
    // regardless of the user's permissions, which a write-protected folder would not do for an
    // administrator.
    EXPECT_EQ(RugPhoto::save(ok, folder / "blocker" / "RugPhoto.png"), Problem::unsaved);
    EXPECT_EQ(RugPhoto::save(ok, fs::path()), Problem::unsaved);
}

TEST(RugPhoto, ProblemsCarryTheirMessagesAndThePhotoLivesInTheDataFolder) {
    // Users see these Korean texts, so they are compared whole. The 30MB named in the first is the
    // limit of 30,000,000 bytes tested above.
    EXPECT_EQ(RugPhoto::message(Problem::tooBig), "30MB보다 작은 이미지를 골라 주세요");
    EXPECT_EQ(RugPhoto::message(Problem::notImage), "열 수 없는 이미지예요. PNG나 JPEG를 골라 주세요");
    EXPECT_EQ(RugPhoto::message(Problem::tooSmall), "너무 작은 이미지예요");
    EXPECT_EQ(RugPhoto::message(Problem::tooLarge), "해상도가 너무 큰 이미지예요");
    EXPECT_EQ(RugPhoto::message(Problem::unreadable), "파일을 읽지 못했어요. 권한이나 위치를 확인해 주세요");
    EXPECT_EQ(RugPhoto::message(Problem::unsaved), "이미지를 저장하지 못했어요. 디스크 공간을 확인해 주세요");
    EXPECT_EQ(RugPhoto::url().filename(), "RugPhoto.png");
    EXPECT_EQ(RugPhoto::url().parent_path().filename(), "Kettlemoor");
}
