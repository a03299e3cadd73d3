/*
 * Checks the talk log at two levels: TalkFile, which trims, encodes and decodes entries, and
 * TalkLog, which holds the live list and mirrors it to a file while keeping is switched on. The
 * Log fixture ties a memory store, a manual clock and a temporary folder to one TalkLog, and its
 * make function opens a second log over the same three, as a restart would. Tests then compare the
 * list in memory with the bytes on disk, including damaged files, links and a log with no file
 * location.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kNow = 1'750'000'000;
// Seconds from 1970 to the start of 2001 in UTC. Entries hold dates counted from 1970 and the file
// holds them counted from 2001, so kNow is written as 771692800.
constexpr double kSince2001 = 978'307'200;

// Reads the raw bytes, so exact comparisons work. A file that cannot be opened gives an empty
// string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are written out before the next step reads them. The parent folder must already exist.
void writeAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Builds a friend's line with no message id and no state. Every entry made here has the same id,
// so tests that keep several of them also show that equal ids are not merged.
TalkEntry at(double date, std::string text = "line") {
    return {"6F9619FF-8B86-D011-B42D-00C04FC964FF", date, "f1", "", std::move(text), false, false, {}, {}};
}

struct Folder {
    // Process id and test name together keep test processes that run side by side out of each
    // other's folders. The file path is derived from root, so root has to be declared first.
    fs::path root = fs::temp_directory_path() / ("talk-log-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = root / "Kettlemoor" / "TalkLog.json";
    // Clears leftovers from an earlier run but does not create the folder; a log that writes has
    // to make the directories itself.
    Folder() { fs::remove_all(root); }
    ~Folder() { fs::remove_all(root); }
};

// The log member is built last because its initialiser calls make, which uses the folder, store
// and clock above it.
struct Log {
    Folder folder;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualClock clock{kNow};
    std::unique_ptr<TalkLog> log = make();

    std::unique_ptr<TalkLog> make() { return std::make_unique<TalkLog>(store, clock, folder.file); }
    // Parsing throws when the file is missing, because readAll then gives an empty string.
    json file() const { return json::parse(readAll(folder.file)); }
};

}  // namespace

TEST(TalkFile, TrimmedKeepsThreeDaysBackAndOneMinuteAhead) {
    struct Case { double offset; bool kept; };
    // Both limits are inclusive: 259'200 seconds is exactly three days and is kept, and one second
    // more is dropped. Likewise 60 seconds ahead is kept and 61 is not.
    const Case cases[] = {
        {0, true}, {-259'200, true}, {-259'201, false}, {60, true}, {61, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TalkFile::trimmed({at(kNow + c.offset)}, kNow).size(), c.kept ? 1u : 0u) << "offset " << c.offset;
    }
}

TEST(TalkFile, TrimmedKeepsTheNewest300InTheirOrder) {
    std::vector<TalkEntry> entries;
    // All 301 entries have the same date, so position alone decides which is newest: "0" is
    // dropped and "1" becomes the first.
    for (int i = 0; i < 301; ++i) entries.push_back(at(kNow, std::to_string(i)));
    const auto kept = TalkFile::trimmed(entries, kNow);
    ASSERT_EQ(kept.size(), 300u);
    EXPECT_EQ(kept.front().text, "1");
    EXPECT_EQ(kept.back().text, "300");
}

TEST(TalkLog, AddAppendsInArrivalOrderAndTrimsOldEntries) {
    Log t;
    // Setting the list directly skips trimming, so an entry 300'000 seconds old can sit there
    // until the first add removes it.
    t.log->entries.set({at(kNow - 300'000, "old")});
    t.log->add(at(kNow + 30, "ahead"));
    t.log->add(at(kNow - 10, "earlier"));
    ASSERT_EQ(t.log->entries.get().size(), 2u);
    EXPECT_EQ(t.log->entries.get()[0].text, "ahead") << "entries are not sorted";
    EXPECT_EQ(t.log->entries.get()[1].text, "earlier");
}

TEST(TalkLog, WritesTheFileOnlyWhileKeptAndDeletesItWhenSwitchedOff) {
    Log t;
    auto own = at(kNow, "mine");
    own.msgID = "M1";
    own.state = TalkState::pending;
    t.log->add(own);
    // Neither adding nor marking may create the file while keeping is off.
    t.log->mark("M1", TalkState::sent);
    EXPECT_FALSE(fs::exists(t.folder.file)) << "keeping is off";

    t.log->setKeeps(true);
    EXPECT_EQ(t.store->boolean(TalkLog::keepKey), true);
    ASSERT_TRUE(fs::exists(t.folder.file)) << "switching on writes at once";
    EXPECT_EQ(t.file().size(), 1u);
    t.log->add(at(kNow, "second"));
    EXPECT_EQ(t.file().size(), 2u);

    t.log->setKeeps(false);
    EXPECT_FALSE(fs::exists(t.folder.file));
    EXPECT_EQ(t.log->entries.get().size(), 2u) << "the list on screen stays";
    t.log->add(at(kNow, "third"));
    EXPECT_FALSE(fs::exists(t.folder.file));
}

TEST(TalkLog, SettingEntriesDirectlyWritesNothing) {
    Log t;
    t.log->setKeeps(true);
    // Only the log's own methods write. The file still holds the empty list that setKeeps wrote,
    // although two entries are now in memory.
    t.log->entries.set({at(kNow), at(kNow)});
    EXPECT_EQ(t.file().size(), 0u);
}

TEST(TalkLog, FileHoldsOwnerOnlyCompactJSONWithDatesSince2001AndUpperCaseIDs) {
    Log t;
    t.log->setKeeps(true);
    EXPECT_EQ(readAll(t.folder.file), "[]") << "an empty log";
    struct stat info {};
    ASSERT_EQ(::stat(t.folder.file.c_str(), &info), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The id is given in lower case and expected in upper case in the file. A quarter second has
    // an exact binary form, so the date can be compared for equality.
    TalkEntry friendLine{"6f9619ff-8b86-d011-b42d-00c04fc964ff", kNow + 0.25, "f1", "", "안녕", false, true, {}, {}};
    TalkEntry heard{"00000000-0000-4000-8000-000000000001", kNow, "meet", "nabi", "점심?", false, false, {}, {}};
    TalkEntry own{"00000000-0000-4000-8000-000000000002", kNow, "meet", "", "국수", true, false, "L1", TalkState::failed};
    t.log->add(friendLine);
    t.log->add(heard);
    t.log->add(own);

    const std::string bytes = readAll(t.folder.file);
    EXPECT_EQ(bytes.find('\n'), std::string::npos) << "compact";
    const json file = json::parse(bytes);
    // Comparing the whole object also proves that msgID and state are left out when absent, not
    // written as null.
    EXPECT_EQ(file[0], (json{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"date", kNow + 0.25 - kSince2001},
                             {"thread", "f1"}, {"name", ""}, {"text", "안녕"}, {"mine", false}, {"note", true}}));
    EXPECT_EQ(file[1]["name"], "nabi");
    EXPECT_FALSE(file[1].contains("msgID"));
    EXPECT_FALSE(file[1].contains("state"));
    EXPECT_EQ(file[2]["msgID"], "L1");
    EXPECT_EQ(file[2]["state"], "failed");
}

TEST(TalkLog, MarkChangesOnlyTheNewestMatchingEntryAndWritesOnlyOnAChange) {
    Log t;
    auto first = at(kNow, "first"), second = at(kNow, "second");
    // Two entries share one message id, and only the later of them may change.
    first.msgID = second.msgID = "L1";
    t.log->add(first);
    t.log->add(second);
    t.log->add(at(kNow, "other"));
    t.log->setKeeps(true);

    t.log->mark("L1", TalkState::failed);
    EXPECT_EQ(t.log->entries.get()[0].state, std::nullopt);
    EXPECT_EQ(t.log->entries.get()[1].state, TalkState::failed) << "a line without a state gets one";
    EXPECT_EQ(t.file()[1]["state"], "failed");

    // With the file gone, any write would bring it back, so its absence afterwards proves that
    // neither call wrote.
    fs::remove(t.folder.file);
    int announced = 0;
    auto watch = t.log->entries.willChange.connect([&] { ++announced; });
    t.log->mark("L1", TalkState::failed);
    t.log->mark("unknown", TalkState::sent);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(fs::exists(t.folder.file)) << "an unchanged state writes nothing";

    EXPECT_TRUE(t.log->has("L1"));
    EXPECT_FALSE(t.log->has("unknown"));
    // The entry "other" has no message id, and an empty id must not find it.
    EXPECT_FALSE(t.log->has("")) << "entries without a message id never match";
}

TEST(TalkLog, ReadsTheKeptFileBackAtStart) {
    Log t;
    t.log->setKeeps(true);
    auto own = at(kNow - 100, "kept");
    own.msgID = "L1";
    own.state = TalkState::sent;
    t.log->add(own);
    t.log->add(at(kNow - 50, "kept too"));

    // The first line is now 259'150 + 100 = 259'250 seconds old and is dropped. The second is
    // exactly 259'200 seconds old, the last age that is kept.
    t.clock.setNow(kNow + 259'150);  // the first line is now more than three days old
    const auto again = t.make();
    ASSERT_EQ(again->entries.get().size(), 1u);
    EXPECT_EQ(again->entries.get()[0], t.log->entries.get()[1]);

    t.log->setKeeps(false);
    writeAll(t.folder.file, TalkFile::encoded({own}));
    EXPECT_TRUE(t.make()->entries.get().empty()) << "with keeping off the file is not read";
}

TEST(TalkLog, RoundTripsEveryFieldThroughTheFile) {
    // An eighth of a second is exact in binary, so moving the date to the 2001 base and back loses
    // nothing.
    auto own = at(kNow + 0.125, "텍스트");
    own.thread = "meet";
    own.name = "나비";
    own.mine = own.note = true;
    own.msgID = "L9";
    for (const auto state : {TalkState::pending, TalkState::sent, TalkState::failed}) {
        own.state = state;
        const auto decoded = TalkFile::decoded(TalkFile::encoded({own}));
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->complete);
        EXPECT_EQ(decoded->entries, std::vector<TalkEntry>{own});
    }
}

TEST(TalkFile, SkipsEntriesThatAreNotWhatTheWriterWrites) {
    const json good = json::parse(TalkFile::encoded({at(kNow)}))[0];
    struct Case { const char* what; json change; };
    // Each case spoils one member of a valid entry; a null here means that the member is removed.
    const Case cases[] = {
        {"missing id", {{"id", nullptr}}},
        {"id that is no UUID", {{"id", "nope"}}},
        {"date as text", {{"date", "yesterday"}}},
        {"missing text", {{"text", nullptr}}},
        {"mine as number", {{"mine", 1}}},
        {"unknown state", {{"state", "lost"}}},
        {"message id as number", {{"msgID", 7}}},
    };
    for (const auto& c : cases) {
        json bad = good;
        for (const auto& [key, value] : c.change.items()) {
            if (value.is_null()) bad.erase(key);
            else bad[key] = value;
        }
        // A valid entry stands beside the spoiled one. It must survive, while complete turns false
        // to report that something was skipped.
        const auto decoded = TalkFile::decoded(json::array({good, bad}).dump());
        ASSERT_TRUE(decoded) << c.what;
        EXPECT_FALSE(decoded->complete) << c.what;
        EXPECT_EQ(decoded->entries.size(), 1u) << c.what;
    }
    // An object at the top level or broken JSON gives no result at all, unlike a list with some
    // bad entries.
    EXPECT_FALSE(TalkFile::decoded("{\"id\":1}"));
    EXPECT_FALSE(TalkFile::decoded("[{"));
}

TEST(TalkLog, SetsADamagedFileAsideAndKeepsWhatItCouldRead) {
    const std::string good = TalkFile::encoded({at(kNow, "readable")});
    struct Case { const char* what; std::string bytes; std::size_t loaded; };
    // The third case drops the closing bracket of a valid file and appends a bad entry, so one
    // line can still be read. The last is a valid empty list padded with spaces to two bytes over
    // the cap, so its size alone makes it damaged.
    const Case cases[] = {
        {"not JSON", "\x89PNG garbage", 0},
        {"an object", "{\"entries\":[]}", 0},
        {"one bad entry", good.substr(0, good.size() - 1) + ",{\"id\":\"x\"}]", 1},
        {"past the size cap", "[" + std::string(TalkLog::maxFileBytes, ' ') + "]", 0},
    };
    for (const auto& c : cases) {
        Log t;
        // Keeping is set in the store and the file put in place before make, because the log reads
        // the file when it is constructed.
        t.store->set(TalkLog::keepKey, true);
        fs::create_directories(t.folder.file.parent_path());
        writeAll(t.folder.file, c.bytes);

        const auto log = t.make();
        EXPECT_EQ(log->entries.get().size(), c.loaded) << c.what;
        EXPECT_EQ(readAll(t.folder.file.string() + ".damaged"), c.bytes) << c.what << ": nothing of it is lost";
        log->add(at(kNow, "new"));
        // The new file starts from the entries that could be read, plus the one just added.
        EXPECT_EQ(t.file().size(), c.loaded + 1) << c.what;
    }
}

TEST(TalkLog, ReplacesALinkInsteadOfWritingThroughIt) {
    Log t;
    fs::create_directories(t.folder.file.parent_path());
    const fs::path elsewhere = t.folder.root / "elsewhere.txt";
    writeAll(elsewhere, "precious");
    fs::create_symlink(elsewhere, t.folder.file);
    // The fixture's first log was built with keeping off; the one made next finds the link where
    // its file should be.
    t.store->set(TalkLog::keepKey, true);

    const auto log = t.make();
    EXPECT_TRUE(log->entries.get().empty());
    log->add(at(kNow));
    // The link itself is replaced by a regular file, so its target keeps its content.
    EXPECT_EQ(readAll(elsewhere), "precious");
    EXPECT_FALSE(fs::is_symlink(t.folder.file));
    EXPECT_EQ(t.file().size(), 1u);
}

TEST(TalkLog, WithoutAFileLocationNothingIsWritten) {
    Folder folder;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualClock clock{kNow};
    TalkLog log(store, clock, std::nullopt);
    log.setKeeps(true);
    // The entry function fills in the clock's current time and a fresh id. Its 36 characters are
    // the length of a UUID in text form: 32 digits and 4 hyphens.
    log.add(log.entry("f1", "", "hi", false, false));
    EXPECT_FALSE(fs::exists(folder.root));
    ASSERT_EQ(log.entries.get().size(), 1u);
    EXPECT_EQ(log.entries.get()[0].date, kNow);
    EXPECT_EQ(log.entries.get()[0].id.size(), 36u);
}
