#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kettlemoor {

// Our own record of which programs notify: one row per notification with its sender and its time,
// nothing else; rows older than `window` are deleted whenever the store is written or read. The
// file is private to the user (0600). A file that is not a sound store is set aside beside it
// (".damaged", numbered from the second copy on) and the store starts afresh. Calls may come from any thread; they take turns.
class NotificationsDB {
public:
    static constexpr double window = 30 * 86'400;  // seconds

    explicit NotificationsDB(std::filesystem::path path);
    ~NotificationsDB();
    NotificationsDB(const NotificationsDB&) = delete;
    NotificationsDB& operator=(const NotificationsDB&) = delete;

    // notifications.db in the program's data folder; empty when that folder cannot be made, and
    // a store at an empty path is never usable, so nothing is counted.
    static std::filesystem::path path();

    // One notification for each sender (repeats count again), all at `now`, in one transaction.
    void count(const std::vector<std::string>& senders, double now);
    // At most `limit` senders with the most notifications in the window, most first; never an
    // empty one (the unknown sender) though it takes a place of the limit.
    std::vector<std::string> topApps(int limit, double now);

    // The display name of a sender: its desktop entry's name, else the last dot-separated piece
    // of the identifier (the identifier itself when it has none).
    static std::string appName(const std::string& sender);
    // The platform's own programs that may be listed among the senders.
    static const std::set<std::string>& appleApps();

private:
    class Statement;
    // damaged: the file is not a store of ours; unusable: it cannot be reached now (locked, no
    // room, no rights), so it is left as it is and tried again on the next call.
    enum class Opened { sound, damaged, unusable };

    Opened open();
    void close();
    // Open, or opened now; a damaged file is set aside first.
    bool ready();
    // Sets the file aside and opens an empty store in its place.
    void restart();
    void prune(double now);
    // SQLITE_OK for an empty file, now a store, or a store of ours; else why it is not.
    static int soundness(sqlite3* db);
    static bool damaged(int result);
    static bool unreachable(int result);

    std::filesystem::path path_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace kettlemoor
