#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateArchive.hpp"
#include "UpdateTestSupport.hpp"

using namespace kettlemoor;
using updatetest::ZipEntry;
namespace fs = std::filesystem;

TEST(UpdateArchive, UnpacksDeflatedFilesWithTheirExecutableBit) {
    const updatetest::TempFolder folder;
    extractZip(updatetest::readAll(fs::path(BW_FIXTURES) / "update-deflated.zip"), folder.path(), 1 << 20);
    const auto program = folder.path() / "NubbinCursor.app/bin/Kettlemoor";
    EXPECT_EQ(updatetest::readAll(program).substr(0, 20), "#!/bin/sh\necho new\n#");
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    const auto info = folder.path() / "NubbinCursor.app/share/kettlemoor/bundle.json";
    EXPECT_EQ(fs::status(info).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(updatetest::readAll(info).find("app.bramblewick.kettlemoor"), std::string::npos);
}

TEST(UpdateArchive, RefusesEntriesThatCouldReachOutsideTheFolderOrAreNotPlainFiles) {
    struct Case { std::string name; std::vector<ZipEntry> entries; };
    const Case cases[] = {
        {"parent folder", {{"NubbinCursor.app/../../escape", "x"}}},
        {"leading parent", {{"../escape", "x"}}},
        {"absolute", {{"/tmp/escape", "x"}}},
        {"backslash", {{"a\\..\\escape", "x"}}},
        {"dot part", {{"a/./b", "x"}}},
        {"symbolic link", {{"NubbinCursor.app/bin/Kettlemoor", "/bin/sh", S_IFLNK | 0777}}},
        {"device", {{"dev", "", S_IFCHR | 0644}}},
        {"the same name twice", {{"a", "1"}, {"a", "2"}}},
        {"a file where a folder must be", {{"a", "1"}, {"a/b", "2"}}},
    };
    for (const auto& c : cases) {
        const updatetest::TempFolder parent;
        const fs::path inside = parent.path() / "staging";
        fs::create_directory(inside);
        EXPECT_THROW(extractZip(updatetest::storedZip(c.entries), inside, 1 << 20), UpdateArchiveError) << c.name;
        EXPECT_FALSE(fs::exists(parent.path() / "escape")) << c.name;
        EXPECT_FALSE(fs::is_symlink(inside / "NubbinCursor.app/bin/Kettlemoor")) << c.name;
    }
}

TEST(UpdateArchive, RefusesDamagedOrOversizedArchives) {
    const std::string good = updatetest::storedZip({{"a", "hello"}});
    std::string flipped = good;
    flipped[30 + 1] ^= 0x20;  // a byte of the stored data, so the checksum no longer fits
    struct Case { std::string name, bytes; std::size_t maxBytes, maxEntries; };
    const Case cases[] = {
        {"checksum", flipped, 1 << 20, 10},
        {"truncated", good.substr(0, good.size() - 5), 1 << 20, 10},
        {"empty", "", 1 << 20, 10},
        {"not a zip", std::string(100, 'x'), 1 << 20, 10},
        {"larger than allowed", good, 4, 10},
        {"more entries than allowed", updatetest::storedZip({{"a", "1"}, {"b", "2"}}), 1 << 20, 1},
    };
    for (const auto& c : cases) {
        const updatetest::TempFolder folder;
        EXPECT_THROW(extractZip(c.bytes, folder.path(), c.maxBytes, c.maxEntries), UpdateArchiveError) << c.name;
    }
}
