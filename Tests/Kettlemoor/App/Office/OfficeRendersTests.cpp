/*
 * Runs the command-line picture modes into a temporary folder and judges the PNG files they write
 * by sampling pixels. Expected positions are worked out in points from the views' own constants
 * and turned into pixels with kScale, so the checks follow a change of view size. The fixture
 * gives a test its own output and configuration folders and afterwards undoes the settings store
 * that the lunch test installs. The lunch test also checks that the mode works in its own settings
 * suite and leaves the user's store alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include <QImage>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/UI/FriendNotes/ModeRows.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Office/LunchLeverView.hpp"
#include "Kettlemoor/UI/Office/StickyNoteView.hpp"
#include "Kettlemoor/UI/Office/StickyQA.hpp"
#include "Kettlemoor/main/Startup.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/SnapshotFrame.hpp"
#include "Support/ScopedVariable.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

using moderows::args;
using moderows::row;

constexpr double kScale = 2;  // pixels per point in the written pictures

// Qt returns a null image when the file is missing or unreadable, so callers check isNull() before
// trusting any pixels.
QImage load(const fs::path& file) { return QImage(QString::fromStdString(file.string())); }

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The share of strongly red pixels in a rectangle of points.
double redShare(const QImage& image, const QRectF& points) {
    // Points become pixels by a factor of kScale, cut down to whole numbers: a rectangle at x
    // 10.25 and 30 points wide starts at pixel 20 and is 60 pixels wide.
    const QRect pixels(int(points.x() * kScale), int(points.y() * kScale), int(points.width() * kScale),
                       int(points.height() * kScale));
    int red = 0, all = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, so the loops
    // must include them. With < instead, a row and a column would be lost.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 120 && c.blue() < 120;
            ++all;
        }
    }
    // An empty rectangle gives 0 rather than a division by zero. That would satisfy the "less
    // than" checks, so the caller first asserts that the lever's frame is not empty.
    return all ? double(red) / all : 0;
}

// A private settings folder and output folder for one test.
class OfficeRenders : public ::testing::Test {
protected:
    void SetUp() override {
        qtTestApp();
        // The process id and the test name together keep test processes running at the same time
        // out of each other's folders.
        root_ = fs::temp_directory_path() / ("office-renders-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        configHome_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
    }
    void TearDown() override {
        // The lunch test replaces the process-wide store, which would otherwise still be in place
        // for the next test.
        AppDefaults::setStore(AppDefaults::owner());
        configHome_.reset();
        fs::remove_all(root_);
    }
    fs::path root_;
    // Held in an optional so that SetUp can create it once root_ is known and TearDown can end it
    // before the folder is deleted.
    std::optional<testsupport::ScopedVariable> configHome_;
};

}  // namespace

TEST_F(OfficeRenders, LunchWritesTheLeverBeforeAndAfterAPullInsideItsSuite) {
    // The bytes spell the JSON texts ["x"] and []: one menu of the user's own and no kinds at all.
    // A mode that read these settings would have a pool of a single menu.
    const platform::SettingsValue::Dictionary mine = {
        {"lunch.mine", platform::SettingsValue::Data{'[', '"', 'x', '"', ']'}},
        {"lunch.kinds", platform::SettingsValue::Data{'[', ']'}},
    };
    const auto user = std::make_shared<platform::MemorySettingsStore>(mine);
    AppDefaults::setStore(user);

    const auto table = modeTable();
    const Mode& mode = row(table, "--render-lunch");
    ASSERT_EQ(mode.suite, "qa.kettlemoor.lunch");
    const fs::path folder = root_ / "shots";
    std::ostringstream err;
    // An assertion and not an expectation, because everything below reads the files this call
    // writes.
    ASSERT_EQ(runScreenshotMode(mode, args({"--render-lunch", folder.string()}), err, [] {}), 0) << err.str();
    EXPECT_EQ(err.str(), "");

    // The sets are compared whole, so a leftover or an extra file in the folder fails the test as
    // well as a missing one.
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"lunch-empty-dark.png", "lunch-empty-light.png",
                                                      "lunch-result-dark.png", "lunch-result-light.png"}));
    // The key list must still hold just the two seeded names, which shows that the mode added
    // nothing to the user's store.
    EXPECT_EQ(user->keys(), (std::vector<std::string>{"lunch.kinds", "lunch.mine"}));
    EXPECT_EQ(user->value("lunch.mine"), mine.at("lunch.mine")) << "the user's own menus are untouched";
    EXPECT_TRUE(AppDefaults::openSuite("qa.kettlemoor.lunch")->keys().empty()) << "the suite is emptied afterwards";

    // With the user's settings the pool would be one menu; the suite's default kinds make it many.
    Lunch fresh(std::make_shared<platform::MemorySettingsStore>());
    // This Lunch on an empty store serves only to lay the view out and find where the lever sits;
    // the pictures come from the run above.
    const QRectF lever = snapshotFrame([&] { return LunchLeverView(fresh).body(); }, "lunch.lever");
    ASSERT_FALSE(lever.isEmpty());
    // The lever is judged by its outer thirds. The red knob should fill over a fifth of the third
    // it rests in and leave under a twentieth of the other one red, so the middle third never
    // matters.
    const QRectF top(lever.x(), lever.y(), lever.width(), lever.height() / 3);
    const QRectF bottom(lever.x(), lever.bottom() - lever.height() / 3, lever.width(), lever.height() / 3);
    for (const char* appearance : {"light", "dark"}) {
        const QImage before = load(folder / ("lunch-empty-" + std::string(appearance) + ".png"));
        const QImage after = load(folder / ("lunch-result-" + std::string(appearance) + ".png"));
        ASSERT_FALSE(before.isNull() || after.isNull()) << appearance;
        EXPECT_EQ(before.width(), int(LunchLeverView::width * kScale)) << appearance;
        EXPECT_EQ(after.size(), before.size()) << appearance;
        EXPECT_GT(redShare(before, top), 0.2) << appearance << ": the knob is up before the pull";
        EXPECT_LT(redShare(before, bottom), 0.05) << appearance;
        EXPECT_GT(redShare(after, bottom), 0.2) << appearance << ": the pick shows as drawn, the knob down";
        EXPECT_LT(redShare(after, top), 0.05) << appearance;
    }
    // Pixel (2, 2) lies one point in from the corner, where the window background shows. Lightness
    // runs from 0 to 255.
    const auto corner = [&](const char* name) { return load(folder / name).pixelColor(2, 2).lightness(); };
    EXPECT_GT(corner("lunch-result-light.png"), 200);
    EXPECT_LT(corner("lunch-result-dark.png"), 80);
}

TEST_F(OfficeRenders, StickyWritesEachSceneInBothAppearancesInOrder) {
    const fs::path folder = root_ / "shots";
    fs::create_directories(folder);
    const auto written = StickyQA::render(folder);

    std::vector<std::string> names;
    for (const auto& file : written) names.push_back(file.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"sticky-short-light.png", "sticky-short-dark.png", "sticky-long-light.png",
                                               "sticky-long-dark.png", "sticky-board-light.png", "sticky-board-dark.png"}));
    // The folder must hold as many files as the returned list names, so a picture written but not
    // reported is noticed.
    EXPECT_EQ(filesIn(folder).size(), names.size());

    // The 24 points are a margin of 12 on either side of the note, which is why the sample points
    // below start from 12.
    const double noteWidth = (StickyNoteView::width + 24) * kScale;
    const double noteHeight = (StickyNoteView::height + 24) * kScale;
    for (const char* scene : {"short", "long"}) {
        for (const char* appearance : {"light", "dark"}) {
            const QImage image = load(folder / ("sticky-" + std::string(scene) + "-" + appearance + ".png"));
            ASSERT_FALSE(image.isNull()) << scene << " " << appearance;
            EXPECT_EQ(image.width(), int(noteWidth)) << scene << " " << appearance;
            EXPECT_EQ(image.height(), int(noteHeight)) << scene << ": a long text stays inside its paper";
        }
    }
    // The lemon paper near the note's bottom right, below any text.
    const QPoint paper(int((12 + StickyNoteView::width - 8) * kScale), int((12 + StickyNoteView::height - 8) * kScale));
    const auto shortLight = load(folder / "sticky-short-light.png");
    const auto shortDark = load(folder / "sticky-short-dark.png");
    // An exact match works because PNG keeps colours without loss and the sampled spot is plain
    // paper.
    EXPECT_EQ(shortLight.pixel(paper), StickyNoteView::paper(StickyColor::lemon).resolve(viewkit::Appearance::light).rgb());
    EXPECT_EQ(shortDark.pixel(paper), StickyNoteView::paper(StickyColor::lemon).resolve(viewkit::Appearance::dark).rgb());
    EXPECT_LT(shortDark.pixelColor(2, 2).lightness(), 80) << "the dark window background";

    const QImage board = load(folder / "sticky-board-light.png");
    // Five notes, each 24 points further along than the one before, add 4 * 24 to a single note's
    // width; the last 24 is the two margins.
    EXPECT_EQ(board.width(), int((StickyNoteView::width + 4 * 24 + 24) * kScale));
    // The last note, lilac, lies on top at the bottom left of the stack.
    const QPoint lilac(int((12 + 10) * kScale), int((12 + 4 * 24 + StickyNoteView::height - 10) * kScale));
    // The sample lies 10 points inside the note's bottom left corner. If the stacking order or the
    // direction of the steps changed, another colour would show here.
    EXPECT_EQ(board.pixel(lilac), StickyNoteView::paper(StickyColor::lilac).resolve(viewkit::Appearance::light).rgb());
}

TEST_F(OfficeRenders, StickyModeNeedsAFolder) {
    const auto table = modeTable();
    std::ostringstream err;
    // The mode is given without its folder, so it must return 2 and print the usage line instead
    // of picking a place to write.
    EXPECT_EQ(runScreenshotMode(row(table, "--render-sticky"), args({"--render-sticky"}), err, [] {}), 2);
    EXPECT_EQ(err.str(), "사용법: Kettlemoor --render-sticky <폴더>\n");
}
