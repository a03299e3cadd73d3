/*
 * Checks that a photo file becomes a centred square of a fixed size, kept after its file is gone,
 * and that the view draws it in a circle or leaves its area clear. Both tests write their pictures
 * into a folder that the fixture removes at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QImage>

#include "Kettlemoor/UI/Pictures/DogPhoto.hpp"
#include "Kettlemoor/UI/Pictures/PhotoLoader.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

struct PhotoFolder {
    // The process id keeps test programs that run side by side out of each other's folder.
    fs::path path = fs::temp_directory_path() / ("dogphoto-" + std::to_string(::getpid()));
    PhotoFolder() { fs::create_directories(path); }
    ~PhotoFolder() { fs::remove_all(path); }

    // A wide picture: blue at the sides, red in its centred square.
    std::string widePicture(const char* name) const {
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < 200; ++y) {
            // The centred square of a 300 x 200 picture is 200 wide and starts at (300 - 200) / 2
            // = 50, hence columns 50 to 249.
            for (int x = 50; x < 250; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
        }
        const fs::path file = path / name;
        picture.save(QString::fromStdString(file.string()), "PNG");
        return file.string();
    }
    std::string file(const char* name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

TEST(PhotoLoader, MakesTheCentredSquareAtItsSideOnceAndRefusesWhatIsNoPicture) {
    qtTestApp();
    PhotoFolder folder;
    // One pixel past the limit in one direction is enough to be refused, though the picture is a
    // single row.
    QImage tooWide(PhotoLoader::largestSide + 1, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::red);
    const std::string huge = (folder.path / "huge.png").string();
    tooWide.save(QString::fromStdString(huge), "PNG");
    const std::optional<std::string> refused[] = {std::nullopt, "", (folder.path / "missing.png").string(),
                                                   folder.file("note.png", "not a picture"), huge};
    for (const auto& path : refused) EXPECT_FALSE(PhotoLoader::image(path).has_value()) << path.value_or("(none)");

    const std::string wide = folder.widePicture("wide.png");
    const auto photo = PhotoLoader::image(wide);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->size(), QSize(PhotoLoader::side, PhotoLoader::side));
    EXPECT_EQ(photo->deviceIndependentSize(), QSizeF(56, 56));
    // Points at the borders: the whole picture squeezed into the square would show blue at the
    // left, and so would a crop taken too far that way.
    for (const QPoint at : {QPoint(0, 0), QPoint(167, 84), QPoint(84, 167)}) {
        EXPECT_EQ(QColor(photo->pixel(at)).red(), 255) << at.x() << "," << at.y();
        EXPECT_EQ(QColor(photo->pixel(at)).blue(), 0) << at.x() << "," << at.y();
    }
    // With the file gone, the photo can only come from what the first load kept.
    fs::remove(wide);
    EXPECT_TRUE(PhotoLoader::image(wide).has_value());
}

TEST(DogPhoto, DrawsThePhotoInACircleOrNothing) {
    qtTestApp();
    PhotoFolder folder;
    const std::string wide = folder.widePicture("circle.png");
    const QImage drawn = viewkit::renderToImage(DogPhoto{wide, 40}.body(), {40, 40}, 2, viewkit::Appearance::light);
    ASSERT_EQ(drawn.size(), QSize(80, 80));
    // 39 pixels off the centre both ways is about 55 away, outside the circle's radius of 40.
    EXPECT_EQ(qAlpha(drawn.pixel(1, 1)), 0);
    EXPECT_EQ(QColor(drawn.pixel(40, 40)).red(), 255);

    const QImage empty = viewkit::renderToImage(DogPhoto{std::nullopt, 40}.body(), {40, 40}, 2, viewkit::Appearance::light);
    EXPECT_EQ(qAlpha(empty.pixel(40, 40)), 0);
}

}  // namespace
}  // namespace kettlemoor
