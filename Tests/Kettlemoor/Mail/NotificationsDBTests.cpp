/*
 * Checks the NotificationsDB file store: counting and ranking senders, forgetting old
 * notifications, file permissions, damaged files, and homes where no store can be made. Times are
 * passed in as plain numbers, so no test waits for real time to pass. Some tests go around the
 * class and read the file or its tables directly, to see what is really stored and not just what
 * topApps() reports.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

using kettlemoor::NotificationsDB;
using Apps = std::vector<std::string>;

namespace {

constexpr double kSeenAt = 1'800'000'000;

// Read as raw bytes, so a damaged file can be compared with its copy exactly.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const std::filesystem::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// An SQLite file of someone else's, with a table of the same name as ours.
void foreignDatabase(const std::filesystem::path& path) {
    // The table shares its name with one of the store's but has other columns, so finding the name
    // alone does not make the file a usable store.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "create table record (id integer, text text); insert into record values (1, 'x');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

// Opens a connection of its own, for reading only. Asking through topApps() would not do, since
// that call itself removes old rows.
std::int64_t rows(const std::filesystem::path& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // A table name cannot be bound as a parameter, so it is joined into the text. The callers pass
    // fixed names.
    sqlite3_prepare_v2(db, (std::string("select count(*) from ") + table).c_str(), -1, &statement, nullptr);
    sqlite3_step(statement);
    const std::int64_t count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

}  // namespace

TEST(NotificationsDB, ListsTheSendersWithTheMostNotificationsFirst) {
    testsupport::TempFolder folder;
    NotificationsDB db(folder.path() / "notifications.db");
    db.count({"org.telegram.desktop", "Slack", "Slack"}, kSeenAt);
    db.count({"Slack", "thunderbird", "org.telegram.desktop", "Slack"}, kSeenAt + 1);
    // Over both calls Slack has four notifications, org.telegram.desktop two and thunderbird one.
    EXPECT_EQ(db.topApps(12, kSeenAt + 2), (Apps{"Slack", "org.telegram.desktop", "thunderbird"}));
    EXPECT_EQ(db.topApps(2, kSeenAt + 2), (Apps{"Slack", "org.telegram.desktop"}));

    // The unknown sender is counted but never listed, though it takes its place in the limit.
    db.count({"", "", "", "", "", ""}, kSeenAt + 3);
    EXPECT_EQ(db.topApps(12, kSeenAt + 4), (Apps{"Slack", "org.telegram.desktop", "thunderbird"}));
    // The unknown sender now has six against Slack's four. It takes the single place and is then
    // left out, so the list is empty.
    EXPECT_EQ(db.topApps(1, kSeenAt + 4), Apps{});
}

TEST(NotificationsDB, KeepsNothingOlderThanItsWindow) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "notifications.db";
    NotificationsDB db(path);
    db.count({"old", "old", "old"}, kSeenAt);
    db.count({"new"}, kSeenAt + NotificationsDB::window - 10);
    // At this time "old" is exactly one window old and still counts with its three, ahead of "new"
    // with one.
    EXPECT_EQ(db.topApps(12, kSeenAt + NotificationsDB::window), (Apps{"old", "new"})) << "exactly one window old stays";

    // One second more and "old" is past the window, while "new" is only 11 seconds old.
    EXPECT_EQ(db.topApps(12, kSeenAt + NotificationsDB::window + 1), Apps{"new"});
    // The rows are gone from the file itself, so reading the list has deleted them and not just
    // skipped them.
    EXPECT_EQ(rows(path, "record"), 1);
    EXPECT_EQ(rows(path, "app"), 1) << "a sender without notifications is gone too";

    // A write forgets as well.
    db.count({"newest"}, kSeenAt + 2 * NotificationsDB::window);
    // The entry "new" was 10 seconds past the window when "newest" was written. No list was read
    // in between, so the write alone removed it.
    EXPECT_EQ(rows(path, "record"), 1);
}

TEST(NotificationsDB, KeepsItsCountsAcrossReopeningInPrivateFiles) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "notifications.db";
    {
        NotificationsDB db(path);
        db.count({"Slack", "Slack", "thunderbird"}, kSeenAt);
        // Goes through the whole folder while the store is open, so files that SQLite may keep
        // beside the database are checked as well.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            struct stat info {};
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            // The mask leaves the permission bits, without the file type. 0600 lets the owner read
            // and write and nobody else do either.
            EXPECT_EQ(info.st_mode & 0777, 0600U) << entry.path();
        }
    }
    // Opened after the block above has closed the first store, so the counts can only come from
    // the file.
    NotificationsDB again(path);
    EXPECT_EQ(again.topApps(12, kSeenAt), (Apps{"Slack", "thunderbird"}));
}

TEST(NotificationsDB, SetsADamagedFileAsideAndStartsAfresh) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    // The header text ends in a zero byte, so its length of 16 is given explicitly; without it the
    // string would stop before that byte.
    const Case cases[] = {
        {"not a database", [](const auto& path) { write(path, std::string(5000, 'Z')); }},
        {"a database header over garbage",
         [](const auto& path) { write(path, std::string("SQLite format 3\0", 16) + std::string(8000, '\xff')); }},
        {"someone else's tables", foreignDatabase},
    };
    for (const auto& c : cases) {
        testsupport::TempFolder folder;
        const auto path = folder.path() / "notifications.db";
        c.damage(path);
        // Taken before the store opens the file, to show that the copy set aside is the unchanged
        // original.
        const std::string before = contents(path);
        NotificationsDB db(path);
        db.count({"Slack"}, kSeenAt);
        EXPECT_EQ(db.topApps(12, kSeenAt), Apps{"Slack"}) << c.name;
        // Compared inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
        EXPECT_TRUE(contents(path.string() + ".damaged") == before) << c.name << ": set aside as it was";
    }
}

TEST(NotificationsDB, AStoreThatCannotBeMadeCountsNothingAndFailsNothing) {
    testsupport::TempFolder folder;
    NotificationsDB db(folder.path() / "no such folder" / "notifications.db");
    db.count({"Slack"}, kSeenAt);
    EXPECT_EQ(db.topApps(12, kSeenAt), Apps{});
    // The missing parent folder is not created on the way.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no such folder"));

    // A home where neither the data folder nor a folder for the run can be made (here a file
    // stands in the way of each).
    write(folder.path() / "data", "");
    // Both variables name a plain file, so no folder can be made under either. The old values come
    // back when these objects go out of scope.
    const testsupport::ScopedVariable data("XDG_DATA_HOME", (folder.path() / "data").c_str());
    const testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", (folder.path() / "data").c_str());
    // With no place left, path() gives an empty path. A store built from it has to take calls
    // without failing, just like the one above.
    ASSERT_EQ(NotificationsDB::path(), std::filesystem::path());
    NotificationsDB homeless(NotificationsDB::path());
    homeless.count({"Slack"}, kSeenAt);
    EXPECT_EQ(homeless.topApps(12, kSeenAt), Apps{});
}

TEST(NotificationsDB, NamesASenderWithoutDesktopEntryByItsLastPiece) {
    struct Case {
        const char* sender;
        const char* name;
    };
    // The name is the last piece between dots that is not empty, so "trailing.dots.." gives
    // "dots". With dots alone there is no such piece, and the sender is returned as it is.
    const Case cases[] = {
        {"org.example.NoSuchViewer", "NoSuchViewer"},
        {"Slack", "Slack"},
        {"com.kakao.KakaoTalkMac", "KakaoTalkMac"},
        {"trailing.dots..", "dots"},
        {"...", "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(NotificationsDB::appName(c.sender), c.name) << c.sender;
}
