/*
 * Runs the sticky board with real Qt windows over a store in a temporary folder, a fixed screen
 * and virtual time. Changes go both ways: a change of the store reaches the windows when the queue
 * runs, and typing in a window reaches the store and its file after a short delay. Tearing a note
 * goes through a question when it has writing. The last test builds a second store and board to
 * follow how trouble with the file is told and later taken back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include <QPlainTextEdit>

#include "Kettlemoor/UI/Office/StickyBoard.hpp"
#include "Kettlemoor/UI/Office/StickyNoteView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A board on one 1280 x 800 screen whose visible frame leaves 30 pixels for a panel on top.
class StickyBoardTest : public ::testing::Test {
protected:
    // The members, board_ included, are built before this runs, so the application exists only
    // from here on. The windows come later, when a test adds a note.
    void SetUp() override { qtTestApp(); }
    // Tests in one process share the same folder path, so without this the notes of one test would
    // be loaded by the next.
    void TearDown() override { fs::remove_all(folder_); }

    QPlainTextEdit& editor(const std::string& id) {
        // Needs a window already open for the id: at() throws for an unknown one, and the editor
        // found inside it is not checked for null.
        return *board_.windows().at(id)->findChild<QPlainTextEdit*>();
    }

    fs::path folder_ = fs::temp_directory_path() / ("sticky-board-" + std::to_string(::getpid()));
    StickyStore store_{folder_ / "StickyNotes.json"};
    platform::ManualQueue queue_;
    // The first rectangle is the whole screen, the second its visible frame: from y = 30, 770
    // high, down to the bottom edge at 800.
    desktop::ScreenSpace space_{{{{0, 0, 1280, 800}, {0, 30, 1280, 770}, 1}}};
    std::vector<desktop::Rect> typedAt_;
    // Read at the moment of each question, so a test can change the answer between two tears.
    bool agreeToTear_ = false;
    int asked_ = 0;
    StickyBoard board_{store_, queue_,
                       {.space = [this]() -> const desktop::ScreenSpace& { return space_; },
                        .typed = [this](const desktop::Rect& note) { typedAt_.push_back(note); },
                        .confirmTear =
                            [this] {
                                ++asked_;
                                return agreeToTear_;
                            }}};
};

TEST_F(StickyBoardTest, ANewNoteOpensItsWindowWhereTheStorePutItAndTakesTyping) {
    board_.addNote();
    ASSERT_EQ(store_.notes().size(), 1u);
    // A copy, so it keeps the note as it was opened while typing changes the one in the store.
    const StickyNote note = store_.notes().front();
    ASSERT_EQ(board_.windows().size(), 1u);
    const StickyWindow& window = *board_.windows().at(note.id);
    EXPECT_TRUE(window.isVisible());
    // Top right of the visible frame, 250 in from the right and 40 below its top, shadow room around.
    EXPECT_EQ(window.geometry(), QRect(1280 - 250 - 8, 30 + 40 - 8, int(StickyNoteView::width) + 16,
                                       int(StickyNoteView::height) + 16));

    editor(note.id).insertPlainText("우유");
    ASSERT_FALSE(typedAt_.empty()) << "the buddy comes to type along";
    EXPECT_EQ(typedAt_.back(), StickyWindow::noteFrame(note));
    EXPECT_TRUE(store_.notes().front().text.empty()) << "saved a moment after the last key";
    queue_.advance(1s);
    EXPECT_EQ(store_.notes().front().text, "우유");
}

TEST_F(StickyBoardTest, WindowsFollowTheStoreAndANoteWithWritingIsTornOffOnlyWhenConfirmed) {
    board_.addNote();
    board_.addNote();
    const std::string blank = store_.notes().front().id;
    const std::string written = store_.notes().back().id;
    store_.change(blank, [](StickyNote& note) {
        note.folded = true;
        note.x = 100;
    });
    // The store has changed already, but the window takes up the new place and height only when
    // the queued work runs.
    queue_.runPending();
    EXPECT_EQ(board_.windows().at(blank)->geometry(),
              QRect(100 - 8, 30 + 40 - 8, int(StickyNoteView::width) + 16, int(StickyNoteView::bandHeight) + 16))
        << "a folded note keeps its top edge";

    editor(written).insertPlainText("택배 찾기");
    // No virtual time has passed since the typing, so the question comes although the saving delay
    // has not run out.
    board_.windows().at(written)->tear();
    queue_.runPending();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(store_.notes().size(), 2u) << "kept when the user says no";

    agreeToTear_ = true;
    board_.windows().at(written)->tear();
    board_.windows().at(blank)->tear();
    EXPECT_EQ(asked_, 2) << "a blank note goes without a question";
    // The notes leave the store during tear() itself, while their windows close only with the
    // queued work below.
    EXPECT_TRUE(store_.notes().empty());
    queue_.runPending();
    EXPECT_TRUE(board_.windows().empty());
}

// Typing at an ordinary pace, a key every 0.1 s: the file holds the text before the typing stops.
TEST_F(StickyBoardTest, TextTypedOnAndOnReachesTheFileWithinASecond) {
    fs::create_directories(folder_);
    board_.addNote();
    const std::string id = store_.notes().front().id;
    // Fifteen keys 100 ms apart take 1.5 s with no pause. A delay that began again at each key,
    // and was longer than that gap, would never run out here and the file would stay without text.
    for (int key = 0; key < 15; ++key) {
        editor(id).insertPlainText("가");
        queue_.advance(100ms);
    }
    // A second store reads the file anew, so the check is on what was written and not on what the
    // board's store holds in memory.
    const StickyStore file(folder_ / "StickyNotes.json");
    ASSERT_EQ(file.notes().size(), 1u);
    EXPECT_FALSE(file.notes().front().text.empty());
}

TEST_F(StickyBoardTest, WhatTheStoreCannotKeepIsToldFromTheStartUntilItIsOver) {
    const fs::path file = folder_ / "troubled" / "StickyNotes.json";
    fs::create_directories(file.parent_path());
    // The unreadable text must be there before the store opens the file, since this trouble arises
    // on loading.
    std::ofstream(file) << "{not json";
    StickyStore store(file);
    std::vector<StickyStore::Trouble> told, over;
    StickyBoard board(store, queue_,
                      {.space = [this]() -> const desktop::ScreenSpace& { return space_; },
                       .typed = [](const desktop::Rect&) {},
                       .confirmTear = [] { return true; }},
                      [&told](const StickyStore::Trouble& trouble) { told.push_back(trouble); },
                      [&over](const StickyStore::Trouble& trouble) { over.push_back(trouble); });
    EXPECT_TRUE(told.empty()) << "told once the notes show";
    board.start();
    ASSERT_EQ(told.size(), 1u);
    // The += joins the suffix to the file name without a separator, giving StickyNotes.json.broken
    // beside the original.
    EXPECT_EQ(told[0], (StickyStore::Trouble{StickyStore::Trouble::Kind::setAside, fs::path(file) += ".broken"}));

    board.addNote();
    const std::string id = store.notes().front().id;
    fs::remove(file);
    // A directory under the file's own name makes the write fail without relying on permissions.
    fs::create_directory(file);  // the disk refuses the notes from now on
    board.windows().at(id)->findChild<QPlainTextEdit*>()->insertPlainText("우유");
    queue_.advance(1s);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], (StickyStore::Trouble{StickyStore::Trouble::Kind::notSaved, file}));
    EXPECT_TRUE(over.empty());

    fs::remove(file);  // the disk takes the notes again: what was told of the failed saves is over
    board.windows().at(id)->findChild<QPlainTextEdit*>()->insertPlainText("와 빵");
    queue_.advance(1s);
    // Only the failed save is reported as over, and with the same value it was told with. The file
    // set aside at the start is not taken back.
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0], told[1]);
}

}  // namespace
}  // namespace kettlemoor
