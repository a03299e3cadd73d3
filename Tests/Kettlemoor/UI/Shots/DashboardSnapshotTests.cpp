/*
 * Writes small views to PNG files and reads them back with QImage, checking pixel size, backdrop
 * colour and error handling. A fixture makes a temporary folder for the running case and removes
 * it with its contents afterwards. Judging the file on disk covers drawing and encoding together.
 * Failures are expected as std::system_error, followed by a check that no file was left behind.
 */
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QImage>

#include "Support/QtTestApp.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

using kettlemoor::DashboardSnapshot;
using kettlemoor::FileError;
using namespace viewkit;

namespace {

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        qtTestApp();
        // The process id and case name together keep parallel test processes out of one another's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("snapshot-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

}  // namespace

TEST_F(Snapshot, SizesThePictureToTheViewInWholePointsAtTwoPixelsPerPoint) {
    struct Case { double width, height; int pixelsWide, pixelsHigh; };
    // Points round up before doubling: 100.25 by 10.5 becomes 101 by 11 points, hence 202 by 22
    // pixels. Doubling first would give 201 by 21.
    const Case cases[] = {{320, 180, 640, 360}, {100.75, 10, 202, 20}, {100.25, 10.5, 202, 22}};
    for (const auto& c : cases) {
        const auto file = folder_ / "size.png";
        DashboardSnapshot::snapshot(Rectangle().fill(Color::blue).frame(c.width, c.height), DashboardSnapshot::aqua, file);
        const QImage image(QString::fromStdString(file.string()));
        EXPECT_EQ(image.size(), QSize(c.pixelsWide, c.pixelsHigh)) << c.width << " x " << c.height;
    }
}

TEST_F(Snapshot, DrawsOverTheWindowBackgroundOfTheNamedAppearance) {
    // A clear view shows only the background; the PNG keeps its alpha channel.
    const View clear = Rectangle().fill(Color::clear).frame(20, 20);
    const QColor light = Color::windowBackground.resolve(Appearance::light);
    const QColor dark = Color::windowBackground.resolve(Appearance::dark);
    // If both appearances resolved to one colour, the checks below would pass whichever was drawn,
    // so the case stops here.
    ASSERT_NE(light, dark);
    struct Case { std::string_view name; QColor expected; };
    const Case cases[] = {{DashboardSnapshot::aqua, light}, {DashboardSnapshot::darkAqua, dark}, {"unknown", light}};
    for (const auto& c : cases) {
        const auto file = folder_ / "appearance.png";
        DashboardSnapshot::snapshot(clear, c.name, file);
        const QImage image(QString::fromStdString(file.string()));
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(image.pixelColor(0, 0), c.expected) << c.name;
        // 20 points make 40 pixels, so index 39 is the opposite corner.
        EXPECT_EQ(image.pixelColor(39, 39), c.expected) << c.name;
    }
}

TEST_F(Snapshot, NothingToDrawThrowsTheFileWriteErrorAndTouchesNoFile) {
    const auto file = folder_ / "empty.png";
    try {
        DashboardSnapshot::snapshot(Rectangle().frame(0, 30), DashboardSnapshot::aqua, file);
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::error_code(FileError::fileWriteUnknown));
        EXPECT_EQ(error.code().value(), 512);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Snapshot, ReplacesAnExistingFileAndReportsAMissingFolder) {
    const auto file = folder_ / "old.png";
    // The old content is no image, so an 8 by 8 picture can be read back only if it was replaced.
    std::ofstream(file) << "not a picture, and longer than nothing at all";
    DashboardSnapshot::snapshot(Rectangle().frame(4, 4), DashboardSnapshot::aqua, file);
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(8, 8));

    const auto missing = folder_ / "no-such-folder" / "x.png";
    try {
        DashboardSnapshot::snapshot(Rectangle().frame(4, 4), DashboardSnapshot::aqua, missing);
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        // Comparing with std::errc matches by error condition, so the code may come from another
        // category.
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}
