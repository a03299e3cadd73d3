/*
 * Drives a StickyStore on a real file in a temporary folder and checks both its notes in memory
 * and what reaches the disk. Many tests open a second store on the same path, since only a fresh
 * read proves that a change was saved. Besides placing, editing and removing notes, they cover the
 * limit on their number, unreadable files that are set aside, refused saves and a link in the
 * file's place. Signals are counted through subscriptions to show that changes and troubles are
 * announced once and that calls without effect stay silent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "Kettlemoor/App/Office/StickyStore.hpp"
#include "Support/NestedJson.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

// A private folder for one test's notes file.
class StickyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("sticky-store-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of this name, and a notes file in it
        // would be loaded as if the test had written it.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / "StickyNotes.json"; }
    // Gives an empty text when the file cannot be opened, so a missing copy shows up as a mismatch
    // with the expected contents.
    static std::string read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    fs::path folder_;
};

}  // namespace

TEST_F(StickyStoreTest, PlacesEachNewNoteASteppedWayInAndColoursThemInTurn) {
    const desktop::Rect screen{100, 50, 1200, 800};  // maxX 1300, maxY 850
    const desktop::Rect narrow{0, 0, 300, 400};
    struct Case {
        desktop::Rect visible;
        std::size_t before;
        double x, y;
        StickyColor color;
    };
    // A note starts 250 left of maxX and 40 below maxY, then moves 24 left and 24 down for each
    // note before it, counted modulo 8; colours go round modulo 5. With 13 notes before it, 13 % 8
    // = 5 steps give x = 1050 - 120 = 930 and y = 810 - 120 = 690, and 13 % 5 = 3 gives sky. On
    // the narrow screen the third step would reach x = 50 - 72 = -22, which is held at 0.
    const Case cases[] = {
        {screen, 0, 1050, 810, StickyColor::lemon},
        {screen, 1, 1026, 786, StickyColor::peach},
        {screen, 2, 1002, 762, StickyColor::mint},
        {screen, 3, 978, 738, StickyColor::sky},
        {screen, 4, 954, 714, StickyColor::lilac},
        {screen, 5, 930, 690, StickyColor::lemon},
        {screen, 7, 882, 642, StickyColor::mint},
        {screen, 8, 1050, 810, StickyColor::sky},  // the steps start over after eight
        {screen, 13, 930, 690, StickyColor::sky},
        {narrow, 0, 50, 360, StickyColor::lemon},
        {narrow, 3, 0, 288, StickyColor::sky},  // kept at the left edge
    };
    for (const auto& c : cases) {
        // Without this the store would load the notes of the case before, and both the place and
        // the colour would be counted from there.
        fs::remove(file());
        StickyStore store(file());
        for (std::size_t i = 0; i < c.before; ++i) ASSERT_TRUE(store.add(c.visible));
        const auto id = store.add(c.visible);
        ASSERT_TRUE(id) << "after " << c.before;
        // A new note goes to the end of the list, so back() is the one just added.
        const StickyNote& note = store.notes().back();
        EXPECT_EQ(note.id, *id);
        EXPECT_DOUBLE_EQ(note.x, c.x) << "after " << c.before;
        EXPECT_DOUBLE_EQ(note.y, c.y) << "after " << c.before;
        EXPECT_EQ(note.color, c.color) << "after " << c.before;
        EXPECT_TRUE(note.text.empty());
        EXPECT_FALSE(note.folded);
    }
}

TEST_F(StickyStoreTest, AddsNothingOnceTwentyNotesAreStuck) {
    StickyStore store(file());
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        const auto id = store.add({0, 0, 1440, 900});
        ASSERT_TRUE(id) << "note " << i + 1;
        ids.insert(*id);
    }
    EXPECT_EQ(ids.size(), 20u) << "every note has its own id";
    int announced = 0;
    // Connected only after the twenty notes are in, so the count covers nothing but the refused
    // one. The returned subscription is kept in a variable for as long as the signal should be
    // heard.
    const auto subscription = store.willChange.connect([&] { ++announced; });
    EXPECT_FALSE(store.add({0, 0, 1440, 900}));
    EXPECT_EQ(store.notes().size(), 20u);
    EXPECT_EQ(announced, 0);
    // The refused note must be missing from the file too, not just from memory.
    EXPECT_EQ(StickyStore(file()).notes().size(), 20u);
}

TEST_F(StickyStoreTest, SavesEveryChangeAndReadsItBack) {
    StickyStore store(file());
    EXPECT_FALSE(fs::exists(file())) << "nothing is written before a change";
    store.add({0, 0, 1440, 900});
    store.add({0, 0, 1440, 900});
    const StickyStore reopened(file());
    EXPECT_EQ(reopened.notes(), store.notes());
    // Masked with perms::all, the mode must be exactly read and write for the owner, so no other
    // account can read the notes.
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(StickyStoreTest, AFileThatIsNotNotesIsMovedAsideAndNotOverwritten) {
    // Four ways to fail: broken JSON, a well-formed note with an unknown colour, an object where a
    // list belongs, and arrays nested 100,000 deep, which could exhaust the stack of a parser that
    // recurses without a limit. One bad note is enough to set the whole file aside.
    const std::string unreadable[] = {"{not json", R"([{"id":"a","text":"x","color":"orange","folded":false,"x":0,"y":0}])",
                                      R"({"id":"a"})", testsupport::nestedArrays(100'000)};
    for (const std::string& contents : unreadable) {
        // Frees the name for this round's copy. With the last round's copy still there, the store
        // would choose ".broken-2" and the checks below would look at the wrong file.
        fs::remove(fs::path(file()) += ".broken");
        std::ofstream(file()) << contents;
        StickyStore store(file());
        EXPECT_TRUE(store.notes().empty()) << contents;
        EXPECT_EQ(store.found(), (StickyStore::Trouble{StickyStore::Trouble::Kind::setAside, fs::path(file()) += ".broken"}))
            << contents;
        // Adding a note forces a save, which is the moment the old contents would be lost if they
        // had not been moved.
        store.add({0, 0, 1440, 900});
        EXPECT_EQ(read(fs::path(file()) += ".broken"), contents);
        EXPECT_EQ(StickyStore(file()).notes().size(), 1u) << contents;
    }
}

TEST_F(StickyStoreTest, ASecondFileThatIsNotNotesIsKeptBesideTheFirstCopy) {
    // The first round leaves a valid file behind, which the second round overwrites with other
    // broken text while the first copy still holds the plain ".broken" name.
    for (const char* contents : {"{not json", "[{\"id\""}) {
        std::ofstream(file()) << contents;
        StickyStore store(file());
        store.add({0, 0, 1440, 900});
    }
    EXPECT_EQ(read(fs::path(file()) += ".broken"), "{not json");
    EXPECT_EQ(read(fs::path(file()) += ".broken-2"), "[{\"id\"");
    const StickyStore reopened(file());
    EXPECT_EQ(reopened.notes().size(), 1u);
    // The notes added after the move were saved properly, so opening the file again reports no
    // trouble even with both copies beside it.
    EXPECT_EQ(reopened.found(), std::nullopt);
}

// The notes file's place turned into a folder: every save from then on is refused.
TEST_F(StickyStoreTest, ARefusedSaveIsSaidOnceUntilASaveWorksAgainWhichIsSaidToo) {
    StickyStore store(file());
    EXPECT_EQ(store.found(), std::nullopt) << "no file is no trouble";
    std::vector<StickyStore::Trouble> said;
    const platform::Subscription listening =
        store.saveFailed.connect([&said](const StickyStore::Trouble& trouble) { said.push_back(trouble); });
    int over = 0;  // saves that worked after failed ones
    const platform::Subscription recovering = store.savedAgain.connect([&over](const StickyStore::Trouble& trouble) {
        EXPECT_EQ(trouble.kind, StickyStore::Trouble::Kind::notSaved);
        ++over;
    });
    const std::string id = *store.add({0, 0, 1440, 900});
    // Each call changes the text, so each one makes the store try to save; an edit that changed
    // nothing would not.
    const auto type = [&](const std::string& text) { store.change(id, [&](StickyNote& note) { note.text = text; }); };

    // A file cannot be put where a directory stands, and unlike taking away write permission this
    // also holds when the tests run as root.
    fs::remove(file());
    fs::create_directory(file());
    type("우유");
    type("우유와 빵");
    ASSERT_EQ(said.size(), 1u) << "the same news once";
    EXPECT_EQ(said[0], (StickyStore::Trouble{StickyStore::Trouble::Kind::notSaved, file()}));
    EXPECT_EQ(store.notes().front().text, "우유와 빵") << "what was typed stays on screen";

    EXPECT_EQ(over, 0);
    // Removing the directory makes the path usable again, but the store learns of it only at the
    // next change, which is why over is still 0 above.
    fs::remove(file());
    type("우유와 빵!");
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(over, 1) << "the first save that works again ends the trouble";
    type("우유와 빵!!");
    EXPECT_EQ(over, 1) << "once";
    fs::remove(file());
    fs::create_directory(file());
    type("우유와 빵?");
    // The working saves in between reset the silence, so this failure is reported as a second one.
    EXPECT_EQ(said.size(), 2u) << "a save that fails after one that worked is news";
}

TEST_F(StickyStoreTest, ALinkInPlaceOfTheFileIsNotFollowed) {
    const fs::path elsewhere = folder_ / "elsewhere.json";
    std::ofstream(elsewhere) << R"([{"id":"a","text":"secret","color":"lemon","folded":false,"x":0,"y":0}])";
    fs::create_symlink(elsewhere, file());
    StickyStore store(file());
    EXPECT_TRUE(store.notes().empty());
    store.add({0, 0, 1440, 900});
    // Neither reading nor saving may go through the link: the target keeps its text, and the save
    // leaves a regular file at the link's own path.
    EXPECT_EQ(read(elsewhere), R"([{"id":"a","text":"secret","color":"lemon","folded":false,"x":0,"y":0}])");
    EXPECT_FALSE(fs::is_symlink(file()));
}

TEST_F(StickyStoreTest, EditsAndTearingOffChangeOnlyThatNoteAndAreSaved) {
    StickyStore store(file());
    const auto first = *store.add({0, 0, 1440, 900});
    const auto second = *store.add({0, 0, 1440, 900});
    int announced = 0;
    const auto subscription = store.willChange.connect([&] { ++announced; });

    // Six fields are assigned in one call, yet willChange fires once, and the new id is dropped
    // while the other five values are kept.
    store.change(first, [](StickyNote& note) {
        note.text = "회의 10시";
        note.color = StickyColor::sky;
        note.folded = true;
        note.x = 40;
        note.y = 700;
        note.id = "taken over";  // an id stays the note's own
    });
    store.change(second, [](StickyNote&) {});  // no change: nothing is announced or written
    store.change("nobody", [](StickyNote& note) { note.text = "x"; });
    // Only the first of the three calls counts: the second alters nothing and the third names no
    // note.
    EXPECT_EQ(announced, 1);
    const StickyNote edited{first, "회의 10시", StickyColor::sky, true, 40, 700};
    ASSERT_EQ(store.notes().size(), 2u);
    EXPECT_EQ(store.notes().front(), edited);
    EXPECT_EQ(StickyStore(file()).notes(), store.notes());

    store.remove(second);
    store.remove("nobody");
    // Tearing off a note adds one announcement; the unknown id adds none.
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(StickyStore(file()).notes(), std::vector<StickyNote>{edited});
}
