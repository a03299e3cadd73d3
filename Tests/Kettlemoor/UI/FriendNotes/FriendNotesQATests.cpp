/*
 * Runs the command-line mode that renders sample pictures of the friend notes and inspects the
 * files it leaves in a temporary folder. The fixture puts a filled settings store in place of the
 * app's own, so the tests can show that rendering does not change it. Pictures are checked by
 * name, width and a few pixels, whose positions come from laying out the same views again. The
 * exit codes seen are 0 for success, 1 for a picture that cannot be written and 2 for a missing
 * folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/UI/FriendNotes/ModeRows.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleNoteView.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodlePadView.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardView.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendNotesQA.hpp"
#include "Kettlemoor/main/Startup.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/SnapshotFrame.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

using moderows::args;
using moderows::row;

// Pixels per point in the pictures. Frames are measured in points, so widths and positions are
// multiplied by this before they meet pixels.
constexpr double kScale = 2;
// Listed in the order of writing, which the test of a failed picture relies on: what was written
// before the failure is a leading part of this list.
const std::vector<std::string> kFiles = {"card-full-light.png", "card-empty-light.png", "doodle-pad-light.png",
                                         "card-full-dark.png",  "card-empty-dark.png",  "doodle-pad-dark.png",
                                         "doodle-note.png"};

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& name : kFiles) {
        // A folder bearing a picture's name does not count as a written picture. Names outside the
        // list are not reported, so extra files need a separate count.
        if (fs::exists(folder / name) && fs::is_regular_file(folder / name)) names.push_back(name);
    }
    return names;
}

QImage load(const fs::path& file) { return QImage(QString::fromStdString(file.string())); }

// The colour at a point given in unit coordinates of a frame in points.
QColor at(const QImage& image, const QRectF& frame, double ux, double uy) {
    // The unit point is scaled to the frame, shifted by its corner and turned into pixels,
    // dropping fractions. In a frame 192 points wide, 55.5/64 lies 166.5 points, or 333 pixels,
    // from the left edge.
    return image.pixelColor(int((frame.x() + ux * frame.width()) * kScale), int((frame.y() + uy * frame.height()) * kScale));
}

bool isInk(const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() < 110; }
// The upper bound on blue keeps plain white from passing as cream.
bool isCream(const QColor& c) { return c.red() > 240 && c.green() > 235 && c.blue() > 215 && c.blue() < 240; }

class FriendNotesRender : public ::testing::Test {
protected:
    void SetUp() override {
        qtTestApp();
        // The process id and test name keep runs side by side out of each other's folders.
        // Anything left under the same name is removed before the test starts.
        root_ = fs::temp_directory_path() / ("friend-notes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        AppDefaults::setStore(user_);
    }
    void TearDown() override {
        // The store setting is shared by the whole process, so the owner's store is put back
        // before other tests run.
        AppDefaults::setStore(AppDefaults::owner());
        fs::remove_all(root_);
    }
    int run(const fs::path& folder, std::ostringstream& err) {
        // The row is a reference into this table, so the table has to stay alive until the mode
        // has run.
        const auto table = modeTable();
        const Mode& mode = row(table, "--render-friend-notes");
        EXPECT_EQ(mode.kind, ModeKind::folder);
        return runFolderMode(mode, args({"--render-friend-notes", folder.string()}), err, [] {});
    }

    // Declared before user_, which is filled from it, and kept so that the values can be compared
    // after the run.
    const platform::SettingsValue::Dictionary settings_ = {
        {"social.line", std::string("내 한마디")}, {"social.lineDay", std::string("2025-06-15")},
        {"fortune.draw", std::int64_t(1)}};
    std::shared_ptr<platform::MemorySettingsStore> user_ = std::make_shared<platform::MemorySettingsStore>(settings_);
    fs::path root_;
};

}  // namespace

TEST(FriendNotesQA, TheSampleFacePacksToFourStrokesOfFortyPoints) {
    const auto doodle = Doodle::pack(FriendNotesQA::sampleLines(), 192, 192);
    ASSERT_TRUE(doodle);
    std::vector<std::size_t> points;
    // A stroke holds two bytes for each point, so its length is halved. The counts add up to 24 +
    // 2 + 2 + 12 = 40.
    for (const auto& stroke : doodle->strokes) points.push_back(stroke.size() / 2);
    EXPECT_EQ(points, (std::vector<std::size_t>{24, 2, 2, 12}));
    EXPECT_EQ(doodle->pointCount(), 40u);
}

TEST_F(FriendNotesRender, WritesSevenPicturesOnTheUsersOwnStoreWithoutTouchingIt) {
    // Neither of the two nested folders exists yet, so the run has to create the whole path.
    const fs::path folder = root_ / "made" / "shots";
    std::ostringstream err;
    ASSERT_EQ(run(folder, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(filesIn(folder), kFiles);
    // Counts whatever is in the folder, so a stray or temporary file beside the seven pictures
    // fails here.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 7);
    // The exact list of keys would reveal an added or removed setting, and the loop below reveals
    // a changed value.
    EXPECT_EQ(user_->keys(), (std::vector<std::string>{"fortune.draw", "social.line", "social.lineDay"}));
    for (const auto& [key, value] : settings_) EXPECT_EQ(user_->value(key), value) << key;

    for (const char* word : {"light", "dark"}) {
        const std::string w = word;
        for (const char* card : {"card-full-", "card-empty-"}) {
            const QImage image = load(folder / (card + w + ".png"));
            ASSERT_FALSE(image.isNull()) << card << w;
            EXPECT_EQ(image.width(), int(FriendCardView::width * kScale)) << card << w;
        }
        const QImage pad = load(folder / ("doodle-pad-" + w + ".png"));
        ASSERT_FALSE(pad.isNull());
        EXPECT_EQ(pad.width(), int((DoodlePadView::side + 24) * kScale));
        // The face on the pad: the outline's rightmost point is inked, the middle is bare paper.
        DoodlePadView sample([](const Doodle&) { return true; }, FriendNotesQA::sampleLines());
        // The picture holds no layout data, so the same view is laid out again to learn where the
        // drawing area sits.
        const QRectF area = snapshotFrame([&] { return sample.body(); }, "doodle.area");
        ASSERT_FALSE(area.isEmpty());
        EXPECT_TRUE(isInk(at(pad, area, 55.5 / 64, 32.5 / 64))) << w;
        EXPECT_TRUE(isCream(at(pad, area, 0.5, 0.45))) << w << ": the paper stays cream in the dark too";
    }
    // A pixel near the corner shows the card's own background, which follows light and dark,
    // unlike the pad's paper.
    EXPECT_GT(load(folder / "card-full-light.png").pixelColor(2, 2).lightness(), 200);
    EXPECT_LT(load(folder / "card-full-dark.png").pixelColor(2, 2).lightness(), 80);

    const QImage note = load(folder / "doodle-note.png");
    ASSERT_FALSE(note.isNull());
    const auto doodle = Doodle::pack(FriendNotesQA::sampleLines(), 192, 192);
    ASSERT_TRUE(doodle);
    const DoodleNoteView view{*doodle, "nabi"};
    // The padding of 10 has to match the picture's margin, or the frame and the sampled pixels
    // would be off by that much. It also enters the width below: (96 + 10 + 20) * 2 = 252 pixels.
    const QRectF drawing = snapshotFrame([&] { return view.body().padding(10); }, "note.drawing");
    ASSERT_FALSE(drawing.isEmpty());
    EXPECT_EQ(note.width(), int((96 + 2 * 5 + 2 * 10) * kScale));
    EXPECT_TRUE(isInk(at(note, drawing, 55.5 / 64, 32.5 / 64)));
    EXPECT_TRUE(isCream(at(note, drawing, 0.5, 0.45)));
}

TEST_F(FriendNotesRender, StopsAtTheFirstPictureThatCannotBeWritten) {
    const fs::path folder = root_ / "shots";
    fs::create_directories(folder / "card-full-dark.png");  // a folder where the fourth picture goes
    std::ostringstream err;
    EXPECT_EQ(run(folder, err), 1);
    // Searching backward from position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(err.str().rfind("실패: ", 0), 0u) << err.str();
    // The three light pictures remain after the failure, and the later ones are absent, so the run
    // neither cleans up nor carries on.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"card-full-light.png", "card-empty-light.png", "doodle-pad-light.png"}));
}

TEST_F(FriendNotesRender, WithoutAFolderPrintsTheUsage) {
    const auto table = modeTable();
    std::ostringstream err;
    // The option is given without a value. The mode returns 2 and writes the usage text in place
    // of a failure message.
    EXPECT_EQ(runFolderMode(row(table, "--render-friend-notes"), args({"--render-friend-notes"}), err, [] {}), 2);
    EXPECT_EQ(err.str(), "사용법: Kettlemoor --render-friend-notes <폴더>\n");
}
