/*
 * Checks what happens to a photo before it goes out: bytes are loaded from a file or a pasteboard,
 * then refused or turned into a full JPEG and a thumbnail, and finished JPEGs are held to a side
 * limit. Inputs are drawn or assembled in memory by the photo_pictures helpers, and outputs are
 * decoded again so that sizes and colours can be compared. Results are variants, so the tests
 * check which alternative came back as well as its value. The file cases share a fixture that
 * builds a scratch folder for each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <variant>

#include <sys/stat.h>
#include <unistd.h>

#include <QMimeData>
#include <QUrl>

#include "Kettlemoor/Social/Photo/PhotoInput.hpp"
#include "Kettlemoor/Social/Photo/PhotoPrep.hpp"
#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Kettlemoor/Social/Photo/PhotoPictures.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace photo_pictures;

TEST(PhotoPrep, MakesAFullPictureAndAThumbnailWithinTheirSides) {
    qtTestApp();
    // Qt writes image text into a JPEG as a comment, so the tagged case really carries something
    // that prepare has to drop.
    QImage tagged = halves(40, 20);
    tagged.setText("Comment", "at-home-42");

    struct Case {
        const char* name;
        std::string input;
        QSize full, thumb;
    };
    // Sides are capped at 2048 and 320 with the shape kept: 3000 x 1500 becomes 2048 x 1024 and
    // 320 x 160. A picture already inside a cap is not enlarged. Orientation 6 is a quarter turn,
    // so 40 x 20 comes out as 20 x 40.
    const Case cases[] = {
        {"large JPEG", encoded(halves(3000, 1500), "jpeg"), {2048, 1024}, {320, 160}},
        {"small PNG keeps its size", encoded(halves(100, 50), "png"), {100, 50}, {100, 50}},
        {"tall picture", encoded(halves(500, 1000), "png"), {500, 1000}, {160, 320}},
        {"turned by its EXIF block", withOrientation(encoded(tagged, "jpeg"), 6), {20, 40}, {20, 40}},
    };
    for (const auto& c : cases) {
        const auto result = PhotoPrep::prepare(c.input);
        ASSERT_TRUE(std::holds_alternative<PreparedPhoto>(result)) << c.name;
        const auto& photo = std::get<PreparedPhoto>(result);
        EXPECT_LE(photo.full.size(), PhotoRules::fullBytes) << c.name;
        EXPECT_LE(photo.thumb.size(), PhotoRules::thumbBytes) << c.name;
        EXPECT_EQ(decoded(photo.full).size(), c.full) << c.name;
        EXPECT_EQ(decoded(photo.thumb).size(), c.thumb) << c.name;
        for (const auto* jpeg : {&photo.full, &photo.thumb}) {
            const auto found = markers(*jpeg);
            EXPECT_TRUE(jpeg->starts_with("\xFF\xD8\xFF")) << c.name;
            EXPECT_FALSE(found.contains(0xE1)) << c.name << ": no EXIF block";
            EXPECT_FALSE(found.contains(0xFE)) << c.name << ": no comment";
            // The marker scan stops where the picture data starts; this search covers all the
            // bytes.
            EXPECT_EQ(jpeg->find("at-home-42"), std::string::npos) << c.name;
        }
    }
}

TEST(PhotoPrep, FlattensTransparencyOntoWhiteAndTurnsPicturesUpright) {
    qtTestApp();
    QImage clear(200, 100, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QPainter(&clear).fillRect(0, 0, 100, 100, Qt::red);
    const QImage flat = decoded(std::get<PreparedPhoto>(PhotoPrep::prepare(encoded(clear, "png"))).full);
    EXPECT_GT(qRed(flat.pixel(150, 50)), 240);
    // Green is what tells white from the red half, as both are high in red.
    EXPECT_GT(qGreen(flat.pixel(150, 50)), 240) << "the clear half is white, not black";
    EXPECT_LT(qGreen(flat.pixel(50, 50)), 40);

    // Stored 40 x 20 with red on the left; a quarter turn clockwise puts the red on top.
    const auto turned = PhotoPrep::prepare(withOrientation(encoded(halves(40, 20), "jpeg"), 6));
    // The upright picture is 20 x 40 with its colour edge at y = 20, so rows 5 and 35 lie well
    // inside the two halves, where JPEG loss at the edge does not reach.
    const QImage upright = decoded(std::get<PreparedPhoto>(turned).full);
    EXPECT_GT(qRed(upright.pixel(10, 5)), 200);
    EXPECT_LT(qRed(upright.pixel(10, 35)), 60);
}

TEST(PhotoPrep, RefusesWhatIsTooBigOrNotAPicture) {
    qtTestApp();
    struct Case {
        const char* name;
        std::string input;
        PhotoFailure failure;
    };
    // One byte over the limit gives tooBig although the zeros are no picture either, so the length
    // has to be judged before the format. The PNG headers split the pixel limits: 20000 x 4001 is
    // 80,020,000 pixels and refused, 20000 x 4000 is 80,000,000 and passes, and 20001 x 10 is
    // small in area but has too long a side.
    const Case cases[] = {
        {"one byte over the limit", std::string(PhotoRules::inputBytes + 1, '\0'), PhotoFailure::tooBig},
        {"at the limit, but no picture", std::string(PhotoRules::inputBytes, '\0'), PhotoFailure::notImage},
        {"text", "hello", PhotoFailure::notImage},
        {"empty", "", PhotoFailure::notImage},
        {"20000 x 4001", pngWithoutPicture(20'000, 4'001), PhotoFailure::tooBig},
        {"20001 x 10", pngWithoutPicture(20'001, 10), PhotoFailure::tooBig},
        // Within every limit, so it is decoded, and the stub gives nothing to encode.
        {"20000 x 4000", pngWithoutPicture(20'000, 4'000), PhotoFailure::wontFit},
    };
    for (const auto& c : cases) {
        const auto result = PhotoPrep::prepare(c.input);
        ASSERT_TRUE(std::holds_alternative<PhotoFailure>(result)) << c.name;
        EXPECT_EQ(std::get<PhotoFailure>(result), c.failure) << c.name;
    }
}

TEST(PhotoPrep, JpegGivesUpWhenNoSideAndQualityFitsTheBudget) {
    qtTestApp();
    const auto source = PhotoSource::open(encoded(noise(400, 400), "png"));
    ASSERT_TRUE(source);
    EXPECT_FALSE(PhotoPrep::jpeg(*source, 320, 200)) << "even 42 pixels of noise need more than 200 bytes";
    // The budget is generous here, which leaves the side as the reason for the refusal.
    EXPECT_FALSE(PhotoPrep::jpeg(*source, 31, 1'000'000)) << "below the smallest side";
    // The source is square, so without shrinking the result would be 320 wide.
    const auto shrunk = PhotoPrep::jpeg(*source, 320, 20'000);
    ASSERT_TRUE(shrunk);
    EXPECT_LE(shrunk->size(), 20'000u);
    EXPECT_LT(decoded(*shrunk).width(), 320) << "a smaller side was taken to fit";
}

TEST(PhotoPrep, CheckedLetsOnlyJPEGsOfTheirSideThrough) {
    qtTestApp();
    struct Case {
        const char* name;
        std::string bytes;
        int side;
        bool passes;
    };
    // Two pixels over the side are tolerated: 2048 + 2 = 2050 passes and 2051 does not, and height
    // is held to the same rule. The four-byte case shows that a JPEG signature alone is not
    // enough.
    const Case cases[] = {
        {"2050 for 2048", encoded(halves(2050, 10), "jpeg"), 2048, true},
        {"2051 for 2048", encoded(halves(2051, 10), "jpeg"), 2048, false},
        {"322 tall for 320", encoded(halves(10, 322), "jpeg"), 320, true},
        {"323 tall for 320", encoded(halves(10, 323), "jpeg"), 320, false},
        {"a small PNG", encoded(halves(10, 10), "png"), 2048, false},
        {"JPEG start, then nothing", std::string("\xFF\xD8\xFF\xE0", 4), 2048, false},
        {"text", "not a picture", 2048, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PhotoPrep::checked(c.bytes, c.side).has_value(), c.passes) << c.name;
}

class PhotoInputFiles : public testing::Test {
protected:
    // Opening a pipe for reading normally blocks until a writer appears, so a load that opened
    // pipe.png that way would hang the test.
    PhotoInputFiles() {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "small.png", std::ios::binary) << "picture bytes";
        std::filesystem::create_symlink(folder / "small.png", folder / "link.png");
        // resize_file needs an existing file, so an empty one is made first and then stretched to
        // its length.
        for (const auto& [name, size] : {std::pair("huge.png", PhotoRules::inputBytes + 1),
                                         std::pair("at-limit.png", PhotoRules::inputBytes)}) {
            std::ofstream(folder / name).close();
            std::filesystem::resize_file(folder / name, size);
        }
        ::mkfifo((folder / "pipe.png").c_str(), 0600);
    }
    ~PhotoInputFiles() override { std::filesystem::remove_all(folder); }

    // Initialized before the constructor body uses it, although it is declared further down. The
    // process id keeps test programs running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("photo-input-" + std::to_string(::getpid()));
};

TEST_F(PhotoInputFiles, LoadReadsOnlyRegularFilesWithinTheLimit) {
    struct Case {
        const char* name;
        PhotoInput::Offered result;
    };
    const Case cases[] = {
        {"small.png", std::string("picture bytes")},
        {"link.png", std::string("picture bytes")},
        {"huge.png", PhotoFailure::tooBig},
        {"pipe.png", PhotoFailure::notImage},  // refused without waiting for a writer
        {"missing.png", PhotoFailure::notImage},
        {".", PhotoFailure::notImage},
    };
    for (const auto& c : cases) EXPECT_EQ(PhotoInput::load(folder / c.name), c.result) << c.name;
    // Exactly at the limit is still accepted; huge.png is a single byte longer.
    const auto full = PhotoInput::load(folder / "at-limit.png");
    ASSERT_TRUE(std::holds_alternative<std::string>(full));
    EXPECT_EQ(std::get<std::string>(full).size(), PhotoRules::inputBytes);
}

TEST_F(PhotoInputFiles, PasteboardPrefersALocalFileThenPNGJPEGAndTIFF) {
    QMimeData both;
    // The web address comes first in the list and is passed over, and the local file also beats
    // the PNG data.
    both.setUrls({QUrl("https://example.com/a.png"), QUrl::fromLocalFile(QString::fromStdString((folder / "small.png").string()))});
    both.setData("image/png", "png data");
    EXPECT_EQ(PhotoInput::pasteboard(both), PhotoInput::Offered(std::string("picture bytes")));

    QMimeData pictures;
    pictures.setData("image/tiff", "tiff data");
    EXPECT_EQ(PhotoInput::pasteboard(pictures), PhotoInput::Offered(std::string("tiff data")));
    // TIFF was set first in this object, so JPEG wins by preference and not by order.
    pictures.setData("image/jpeg", "jpeg data");
    EXPECT_EQ(PhotoInput::pasteboard(pictures), PhotoInput::Offered(std::string("jpeg data")));

    QMimeData text;
    text.setText("hello");
    EXPECT_EQ(PhotoInput::pasteboard(text), PhotoInput::Offered(PhotoFailure::notImage));
}

// The first text names the limits to the user, such as 20,000 pixels a side, so it has to change
// together with them.
TEST(PhotoInput, WhyGivesEachFailureItsText) {
    EXPECT_EQ(PhotoInput::why(PhotoFailure::tooBig), "사진이 너무 커요. 20MB, 한 변 2만 픽셀까지 보낼 수 있어요.");
    EXPECT_EQ(PhotoInput::why(PhotoFailure::notImage), "사진 파일만 보낼 수 있어요.");
    EXPECT_EQ(PhotoInput::why(PhotoFailure::wontFit), "사진을 줄이지 못했어요. 다른 사진으로 해 주세요.");
}

}  // namespace
}  // namespace kettlemoor
