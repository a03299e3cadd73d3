/*
 * Checks how setAside and moveAside pick a free name when earlier copies exist: the plain name
 * first, then -2, -3 and so on. Each test works in its own temporary folder and marks every file
 * with distinct text, so a replaced or mixed-up copy shows in the bytes. Failure is checked too:
 * an empty result, with the reason in errno.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "Platform/SetAside.hpp"
#include "Support/TempFolder.hpp"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SetAside, EachCopyGetsANameOfItsOwnAndNoEarlierCopyIsReplaced) {
    const testsupport::TempFolder folder("set-aside");
    ASSERT_FALSE(folder.path().empty());
    const fs::path file = folder.path() / "StickyNotes.json";
    // Earlier copies already there, and the name the next copy gets.
    struct Case {
        std::vector<std::string> earlier;
        std::string kept;
    };
    const Case cases[] = {
        {{}, "StickyNotes.json.broken"},
        {{"StickyNotes.json.broken"}, "StickyNotes.json.broken-2"},
        {{"StickyNotes.json.broken", "StickyNotes.json.broken-2"}, "StickyNotes.json.broken-3"},
        // A gap is filled, and nothing after it is touched.
        {{"StickyNotes.json.broken", "StickyNotes.json.broken-3"}, "StickyNotes.json.broken-2"},
    };
    for (const auto& c : cases) {
        // Each earlier copy holds its own name, so overwriting one or swapping two would be seen
        // below.
        for (const auto& name : c.earlier) std::ofstream(folder.path() / name) << "earlier " << name;
        std::ofstream(file) << "the damaged notes";
        const auto kept = platform::files::setAside(file, ".broken");
        // Fatal, since the lines below dereference the result.
        ASSERT_TRUE(kept) << c.kept;
        EXPECT_EQ(*kept, folder.path() / c.kept);
        EXPECT_EQ(bytesOf(*kept), "the damaged notes");
        EXPECT_FALSE(fs::exists(file)) << c.kept;
        for (const auto& name : c.earlier) EXPECT_EQ(bytesOf(folder.path() / name), "earlier " + name) << c.kept;
        // The next case's free name must depend on its own earlier copies only, so this round's
        // are cleared away.
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    }
}

TEST(SetAside, AFolderMovesBesideAnEarlierOneEvenAnEmptyOne) {
    const testsupport::TempFolder folder("set-aside");
    ASSERT_FALSE(folder.path().empty());
    const fs::path backups = folder.path() / "Backups";
    fs::create_directories(backups / "before-import");  // empty: a plain rename would replace it
    fs::create_directories(backups / "before-import-2" / "Packs");
    // before-import and before-import-2 are taken, so the first round lands in before-import-3 and
    // the second, finding that one too, in before-import-4.
    for (const char* round : {"first", "second"}) {
        const fs::path aside = folder.path() / (std::string(".replaced-") + round);
        fs::create_directories(aside / "Characters");
        std::ofstream(aside / "Characters" / "who") << round;
        const auto kept = platform::files::moveAside(aside, backups / "before-import");
        ASSERT_TRUE(kept) << round;
        EXPECT_EQ(bytesOf(*kept / "Characters" / "who"), round);
        EXPECT_FALSE(fs::exists(aside)) << round;
    }
    // The empty folder must still be empty: neither round may have been moved onto it or into it.
    EXPECT_TRUE(fs::is_empty(backups / "before-import"));
    EXPECT_TRUE(fs::exists(backups / "before-import-2" / "Packs"));
    EXPECT_EQ(bytesOf(backups / "before-import-3" / "Characters" / "who"), "first");
    EXPECT_EQ(bytesOf(backups / "before-import-4" / "Characters" / "who"), "second");
}

TEST(SetAside, WhatCannotBeMovedStaysAndSaysWhy) {
    const testsupport::TempFolder folder("set-aside");
    ASSERT_FALSE(folder.path().empty());
    // Cleared first so that a value left by an earlier call cannot pass for the reason of this
    // failure.
    errno = 0;
    EXPECT_EQ(platform::files::setAside(folder.path() / "missing.json", ".corrupt"), std::nullopt);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}
