/*
 * Checks the sample photo and the set of files PhotoQA writes to a folder, by decoding them and
 * probing sizes, a few pixels and the order of writing. The render runs over a settings store made
 * for the test, which shows whether anything was written to it. The last test looks the render
 * option up in the mode table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <unistd.h>

#include <QImage>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Photo/PhotoQA.hpp"
#include "Kettlemoor/main/ModeTable.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

TEST(PhotoQA, SamplePaintsTheSkyAboveTheHills) {
    qtTestApp();
    const std::string png = PhotoQA::sample(160, 110, true);
    // Data that cannot be decoded gives a null image of size zero, so the size check stops the
    // test before any pixel is read.
    const QImage sample = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()));
    ASSERT_EQ(sample.size(), QSize(160, 110));
    const QColor top = sample.pixelColor(10, 1), bottom = sample.pixelColor(80, 108);
    EXPECT_GT(top.blue(), top.green()) << "the purple end of the warm sky is at the top";
    EXPECT_GT(bottom.green(), bottom.red()) << "the hills are at the bottom";
}

TEST(PhotoQA, RendersEightFilesInOrderWithoutTouchingTheSettings) {
    qtTestApp();
    installLastingQueue();  // program-wide objects made over it keep it
    // Kept to be put back after the render, since the store is shared by the whole program and
    // other tests would otherwise go on with this one.
    const auto before = AppDefaults::store();
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("user.kept", "mine");
    AppDefaults::setStore(store);
    // The process id keeps runs at the same time apart, and the removal clears what an earlier run
    // with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("photo-qa-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PhotoQA::render(folder);
    AppDefaults::setStore(before);

    EXPECT_EQ(store->keys(), (std::vector<std::string>{"user.kept"})) << "the user's own store stays as it was";

    std::vector<std::string> written;
    for (const auto& file : std::filesystem::directory_iterator(folder)) written.push_back(file.path().filename().string());
    // Listing a directory follows no set order, so the order of writing is read back from the
    // modification times.
    std::sort(written.begin(), written.end(), [&](const auto& a, const auto& b) {
        return std::filesystem::last_write_time(folder / a) < std::filesystem::last_write_time(folder / b);
    });
    EXPECT_EQ(written, (std::vector<std::string>{"photo-chat-light.png", "photo-chat-old-friend-light.png",
                                                 "photo-bubble-light.png", "photo-chat-dark.png",
                                                 "photo-chat-old-friend-dark.png", "photo-bubble-dark.png",
                                                 "photo-zoom.png", "photo-sizes.txt"}));

    auto picture = [&](const std::string& name) { return QImage(QString::fromStdString((folder / name).string())); };
    EXPECT_EQ(picture("photo-chat-light.png").size(), QSize(640, 1040));
    EXPECT_EQ(picture("photo-chat-old-friend-dark.png").size(), QSize(640, 600));
    const QImage zoom = picture("photo-zoom.png");
    ASSERT_EQ(zoom.size(), QSize(800, 550));
    // Probes a few pixels from the top and bottom edges: a picture that is upside down, or has
    // bars above and below, would fail the colour checks.
    const QColor sky = zoom.pixelColor(400, 4), hill = zoom.pixelColor(400, 545);
    EXPECT_GT(sky.blue(), sky.green()) << "the warm photo is upright and fills the window";
    EXPECT_GT(hill.green(), hill.blue());
    // A corner pixel tells the two looks apart; no grey value can satisfy both limits.
    EXPECT_GT(qGray(picture("photo-chat-light.png").pixel(4, 4)), 160);
    EXPECT_LT(qGray(picture("photo-chat-dark.png").pixel(4, 4)), 96);

    std::ifstream file(folder / "photo-sizes.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, std::regex("full ([0-9]+) B, thumb ([0-9]+) B, parts ([0-9]+)\n"))) << text;
    const long full = std::stol(match[1]), thumb = std::stol(match[2]), parts = std::stol(match[3]);
    EXPECT_LE(full, 2'097'152);
    EXPECT_LE(thumb, 131'072);
    // Both pictures together are cut into parts of 32,768 bytes, rounded up: a sum of 32,768 bytes
    // makes 1 part and 32,769 makes 2. At the two limits above it would be 68.
    EXPECT_EQ(parts, (full + thumb + 32'767) / 32'768);
    // An ASSERT that fails returns before this, so the pictures then stay on disk.
    std::filesystem::remove_all(folder);
}

TEST(PhotoQA, IsTheRenderPhotoFolderMode) {
    // Held in a variable because the row found below points into it.
    const auto table = modeTable();
    const auto row = std::ranges::find(table, std::string_view("--render-photo"), &Mode::option);
    ASSERT_NE(row, table.end());
    EXPECT_EQ(row->kind, ModeKind::folder);
    EXPECT_TRUE(row->wired());
}

}  // namespace
}  // namespace kettlemoor
