/*
 * Renders the whole set of drift pictures into a temporary folder, then checks the file names, the
 * sizes and a few telling colours. The fixture swaps the program-wide settings store and the
 * guard's file folder before each test and puts them back afterwards, along with two static
 * switches. expectedFiles gives the names in drawing order; the first test sorts them to compare
 * the set, while the second relies on that order to tell which pictures precede a failure. Colour
 * checks go through count, which tolerates small differences and can be limited to a region.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <QColor>
#include <QImage>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Drift/DriftQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// Per appearance there are two settings pictures, five cards and one summary, so 2 * 8 + 3 = 19
// names. Their order must follow the render, since the failure test below counts positions in this
// list.
std::vector<std::string> expectedFiles() {
    std::vector<std::string> files;
    for (const std::string name : {"light", "dark"}) {
        files.push_back("drift-settings-off-" + name + ".png");
        files.push_back("drift-settings-on-" + name + ".png");
        for (const char* scene : {"nudge", "nudge-paw", "nudge-snooze", "still", "closed"})
            files.push_back("drift-card-" + std::string(scene) + "-" + name + ".png");
        files.push_back("drift-summary-" + name + ".png");
    }
    files.insert(files.end(), {"drift-cats.png", "drift-paw.png", "drift-paw-dark.png"});
    return files;
}

QImage picture(const fs::path& file) { return QImage(QString::fromStdString(file.string())); }

// Pixels within a few steps of the colour, over a region in points of a 2x picture.
int count(const QImage& image, const QColor& colour, QRect points = {}) {
    // A null rectangle means the whole picture. Otherwise points are doubled to pixels: a cell at
    // 16,16 of 120 by 78 becomes 32,32 of 240 by 156. The loops include bottom() and right()
    // because QRect counts those as its last row and column.
    const QRect area = points.isNull() ? image.rect() : QRect(points.topLeft() * 2, points.size() * 2);
    int found = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12 &&
                std::abs(c.blue() - colour.blue()) < 12)
                ++found;
        }
    return found;
}

// Keeps program-wide state from leaking between tests: what SetUp saves in before_, inert_ and
// off_ is what TearDown writes back, whatever the test did in between.
class DriftQATest : public ::testing::Test {
protected:
    void SetUp() override {
        qtTestApp();
        // Program-wide objects keep the queue they were first made with: it must outlive the test.
        installLastingQueue();
        before_ = AppDefaults::store();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        inert_ = HotspotPanel::qaInert;
        off_ = DriftFile::off;
        // Clearing first removes anything left under the same process id, so the guard folder
        // starts empty and the emptiness check in the first test means something.
        fs::remove_all(root_);
        fs::create_directories(root_ / "guard");
        DriftFile::setFolder(root_ / "guard");
    }
    void TearDown() override {
        HotspotPanel::qaInert = inert_;
        DriftFile::off = off_;
        DriftFile::setFolder({});
        AppDefaults::setStore(before_);
        fs::remove_all(root_);
    }
    fs::path root_ = fs::temp_directory_path() / ("drift-qa-" + std::to_string(::getpid()));
    std::shared_ptr<platform::SettingsStore> before_;
    bool inert_ = false, off_ = false;
};

TEST_F(DriftQATest, WritesTheNineteenPicturesAndTouchesNoGuardFile) {
    const fs::path folder = root_ / "out";
    fs::create_directories(folder);
    DriftQA::render(folder);
    // Compared here, before TearDown restores the same values, so that it is the render's own
    // clean-up that is tested.
    EXPECT_EQ(HotspotPanel::qaInert, inert_) << "the render puts back the switches it turned";
    EXPECT_EQ(DriftFile::off, off_);
    EXPECT_TRUE(fs::is_empty(root_ / "guard")) << "Drift.json and Day.json stay unwritten";

    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder)) written.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(written.begin(), written.end());
    auto expected = expectedFiles();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);

    struct Size {
        const char* file;
        int width;
    };
    // Cards: the 250-point column, 16 on each side, the 8-point margin and the standard padding.
    const Size sizes[] = {{"drift-settings-off-light.png", (380 + 32) * 2}, {"drift-settings-on-dark.png", (380 + 32) * 2},
                          {"drift-summary-light.png", (376 + 32) * 2},      {"drift-card-nudge-light.png", (282 + 16 + 32) * 2},
                          {"drift-card-still-dark.png", (282 + 16 + 32) * 2}, {"drift-paw.png", (5 * 120 + 4 * 14 + 32) * 2}};
    // Widths are in pixels at two per point: a card is (282 + 16 + 32) * 2 = 660 wide, and the paw
    // sheet, with five cells and four gaps, (600 + 56 + 32) * 2 = 1376.
    for (const auto& s : sizes) EXPECT_EQ(picture(folder / s.file).width(), s.width) << s.file;
    EXPECT_EQ(picture(folder / "drift-paw.png").size(), picture(folder / "drift-paw-dark.png").size());
    EXPECT_GT(picture(folder / "drift-cats.png").width(), (420 + 4 * 14 + 32) * 2) << "four sizes beside the coat names";

    // The dark pass is drawn dark: the window background in a corner.
    const QColor lightCorner = picture(folder / "drift-settings-off-light.png").pixelColor(2, 2);
    const QColor darkCorner = picture(folder / "drift-settings-off-dark.png").pixelColor(2, 2);
    EXPECT_GT(lightCorner.lightness(), 180);
    EXPECT_LT(darkCorner.lightness(), 80);

    // The sample day is drawn only with the guard on: focus green in today's strip.
    const QColor focus(0x3F, 0xAE, 0x6A);
    EXPECT_EQ(count(picture(folder / "drift-settings-off-light.png"), focus), 0);
    EXPECT_GT(count(picture(folder / "drift-settings-on-light.png"), focus), 50);
    EXPECT_GT(count(picture(folder / "drift-summary-light.png"), focus), 50);

    // Only the nudge with the paw up says so, in the theme's accent (lavender #7459E0).
    const QColor accent(0x74, 0x59, 0xE0);
    const int plain = count(picture(folder / "drift-card-nudge-light.png"), accent);
    // The plain nudge may hold some accent pixels of its own, so its count serves as the baseline
    // and the paw version must exceed it by more than 40.
    EXPECT_GT(count(picture(folder / "drift-card-nudge-paw-light.png"), accent), plain + 40);

    // The paw sheet's first row: the caught cat carries the red mark, the running cat none.
    const QImage paws = picture(folder / "drift-paw.png");
    const QColor mark = QColor::fromRgbF(0.86f, 0.22f, 0.25f);
    // Cells are 120 points wide with a gap of 14 after a margin of 16, so cell 3 starts at 16 + 3
    // * 134 = 418 points.
    auto cell = [](int i) { return QRect(16 + i * (120 + 14), 16, 120, 78); };
    EXPECT_EQ(count(paws, mark, cell(0)), 0) << "running";
    EXPECT_GT(count(paws, mark, cell(3)), 20) << "caught";
    const QColor pad = QColor::fromRgbF(0.95f, 0.55f, 0.62f);
    EXPECT_GT(count(paws, pad, cell(1)), 10) << "paw raised";
    EXPECT_GT(count(paws, pad, cell(1)), count(paws, pad, cell(4)) + 10) << "the slammed paw shows no pads";
}

TEST_F(DriftQATest, StopsAtTheFirstPictureThatCannotBeWritten) {
    const fs::path folder = root_ / "out";
    // This also creates the output folder itself. A directory under the picture's name makes the
    // write of that one file fail while the files around it could still be written.
    fs::create_directories(folder / "drift-card-still-light.png");  // a folder where the picture goes
    EXPECT_ANY_THROW(DriftQA::render(folder));
    const auto files = expectedFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The blocked picture has index 5: two settings pictures and three nudge cards come before
        // it. Those five must exist, and nothing after it may, which shows that the render stopped
        // instead of skipping on.
        const bool before = i < 5;
        // The blocked name exists as the directory made above, so a check for existence would say
        // nothing about it.
        if (files[i] == "drift-card-still-light.png") continue;
        EXPECT_EQ(fs::exists(folder / files[i]), before) << files[i];
    }
}

}  // namespace
}  // namespace kettlemoor
