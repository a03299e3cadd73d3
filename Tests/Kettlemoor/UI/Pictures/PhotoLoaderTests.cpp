#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QColor>
#include <QImage>

#include "Kettlemoor/UI/Pictures/PhotoLoader.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// The cache lives for the process, so every run of a test names its files in a folder no run
// before it had, even when the cases repeat in one process.
struct Photos {
    testsupport::TempFolder made;
    const fs::path& folder = made.path();
    explicit Photos(const std::string& test) : made("photoloader-" + test) { qtTestApp(); }

    // 400 x 300: blue in the 50 columns at each side, red in the middle square.
    std::string landscape(const char* name, QRgb middle = qRgb(255, 0, 0)) const {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < 300; ++y) {
            for (int x = 50; x < 350; ++x) picture.setPixel(x, y, middle);
        }
        const fs::path file = folder / name;
        picture.save(QString::fromStdString(file.string()), "PNG");
        return file.string();
    }
    std::string text(const char* name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    }
};

TEST(PhotoLoader, CutsTheMiddleSquareIntoA56PointImageMadeOncePerPath) {
    Photos photos("square");
    const std::string path = photos.landscape("landscape.png");
    const auto first = PhotoLoader::image(path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), QSize(168, 168));
    EXPECT_EQ(first->deviceIndependentSize(), QSizeF(56, 56));
    for (const QPoint at : {QPoint(0, 84), QPoint(167, 84), QPoint(84, 0), QPoint(84, 167), QPoint(0, 0)}) {
        EXPECT_EQ(QColor(first->pixel(at)), QColor(255, 0, 0)) << "no side column is drawn: " << at.x() << "," << at.y();
    }

    photos.landscape("landscape.png", qRgb(0, 255, 0));  // the file changes: the image does not
    const auto again = PhotoLoader::image(path);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->cacheKey(), first->cacheKey());
    EXPECT_EQ(QColor(again->pixel(84, 84)), QColor(255, 0, 0));
}

TEST(PhotoLoader, RefusesWhatIsNoRegularPictureFileWithoutBlockingOrRemembering) {
    Photos photos("refused");
    const std::string fifo = (photos.folder / "pipe.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string oversized = photos.landscape("oversized.png");
    fs::resize_file(oversized, PhotoLoader::largestFile + 1);  // a real picture, padded past the cap
    fs::create_symlink(fifo, photos.folder / "link-to-pipe.png");
    fs::create_directories(photos.folder / "folder.png");
    const std::string refused[] = {
        (photos.folder / "missing.png").string(),  photos.text("note.png", "not a picture"), fifo, "/dev/zero",
        (photos.folder / "link-to-pipe.png").string(), (photos.folder / "folder.png").string(), oversized,
    };
    for (const auto& path : refused) EXPECT_FALSE(PhotoLoader::image(path).has_value()) << path;

    // Nothing above was remembered: once the files are pictures, the same paths load.
    photos.landscape("missing.png");
    photos.landscape("note.png");
    EXPECT_TRUE(PhotoLoader::image(refused[0]).has_value());
    EXPECT_TRUE(PhotoLoader::image(refused[1]).has_value());
}

TEST(PhotoLoader, FollowsALinkTheUserMadeToAPicture) {
    Photos photos("link");
    const std::string picture = photos.landscape("picture.png");
    fs::create_symlink(picture, photos.folder / "link.png");
    EXPECT_TRUE(PhotoLoader::image((photos.folder / "link.png").string()).has_value());
}

}  // namespace
}  // namespace kettlemoor
