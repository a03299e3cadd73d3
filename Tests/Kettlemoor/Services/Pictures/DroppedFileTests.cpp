/*
 * Checks what DroppedFile::first makes of a drop: either the path of the first entry or a Refusal
 * saying why it was not taken. The cases use real entries in a temporary folder, because the
 * answer depends on what the file system holds at that path.
 */
#include "Kettlemoor/Services/Pictures/DroppedFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include <QMimeData>
#include <QUrl>

#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using DroppedFile::Folders;
using DroppedFile::Refusal;

std::unique_ptr<QMimeData> files(const std::vector<fs::path>& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const fs::path& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path.string())));
    data->setUrls(urls);
    return data;
}

TEST(DroppedFile, TakesTheFirstRegularFileAndNeverFollowsALink) {
    const testsupport::TempFolder temp;
    const fs::path picture = temp.path() / "a picture.png", other = temp.path() / "other.png";
    std::ofstream(picture) << "png";
    std::ofstream(other) << "png";
    fs::create_symlink(picture, temp.path() / "link.png");
    fs::create_directory(temp.path() / "folder");
    // Opening a FIFO for reading blocks until a writer appears, so a check that opened it would
    // hang this test.
    ASSERT_EQ(::mkfifo((temp.path() / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        std::vector<fs::path> dropped;
        Folders folders;
        DroppedFile::Taken taken;
    };
    // The first entry decides. With the link ahead of a regular file the answer is Refusal::link,
    // and the good file behind it does not rescue the drop. A missing path is refused as special,
    // like a FIFO or a device.
    const Case cases[] = {
        {"a file", {picture}, Folders::refused, picture},
        {"two files", {other, picture}, Folders::refused, other},
        {"a link to a file", {temp.path() / "link.png", picture}, Folders::refused, Refusal::link},
        {"a folder where files are asked for", {temp.path() / "folder"}, Folders::refused, Refusal::folder},
        {"a folder where folders are taken", {temp.path() / "folder"}, Folders::taken, temp.path() / "folder"},
        {"a FIFO", {temp.path() / "fifo"}, Folders::taken, Refusal::special},
        {"a device", {"/dev/null"}, Folders::taken, Refusal::special},
        {"a file that is gone", {temp.path() / "gone.png"}, Folders::refused, Refusal::special},
    };
    for (const Case& c : cases) EXPECT_EQ(DroppedFile::first(*files(c.dropped), c.folders), c.taken) << c.name;
}

TEST(DroppedFile, RefusesDropsWithoutALocalFile) {
    QMimeData text;
    text.setText("a picture.png");
    QMimeData web;
    web.setUrls({QUrl("https://example.com/a.png")});
    QMimeData image;
    image.setData("image/png", "png");
    // Text that looks like a file name and raw image bytes carry no URL, so both give noFile; a
    // web URL has its own refusal.
    for (const QMimeData* dropped : {&text, &image})
        EXPECT_EQ(DroppedFile::first(*dropped, Folders::taken), DroppedFile::Taken(Refusal::noFile));
    EXPECT_EQ(DroppedFile::first(web, Folders::taken), DroppedFile::Taken(Refusal::webAddress));
}

}  // namespace
}  // namespace kettlemoor
