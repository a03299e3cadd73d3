#include "Kettlemoor/Mail/NotificationsDB.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gio/gdesktopappinfo.h>
#include <sqlite3.h>

#include <string_view>
#include <system_error>

#include "Platform/Files.hpp"
#include "Platform/SetAside.hpp"

namespace kettlemoor {
namespace {

constexpr const char* schema =
    "create table if not exists app (app_id integer primary key, identifier text not null unique);"
    "create table if not exists record (app_id integer not null, delivered real not null);"
    "create index if not exists record_delivered on record(delivered);"
    "create index if not exists record_app on record(app_id);";

constexpr const char* addApp = "insert or ignore into app(identifier) values (?1)";
constexpr const char* addRecord = "insert into record(app_id, delivered) select app_id, ?2 from app where identifier = ?1";
constexpr const char* dropRecords = "delete from record where delivered < ?1";
constexpr const char* dropApps = "delete from app where app_id not in (select app_id from record)";
constexpr const char* top =
    "select a.identifier from record r join app a on a.app_id = r.app_id\n"
    "group by a.identifier order by count(*) desc limit ?";

bool succeeded(int result) { return result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW; }

}  // namespace

// One prepared statement, finalized when it goes.
class NotificationsDB::Statement {
public:
    Statement(sqlite3* db, const char* sql) { result = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    // Steps to the end, keeping the first failure, and makes the statement ready to run again.
    int run() {
        int step = sqlite3_step(statement_);
        while (step == SQLITE_ROW) step = sqlite3_step(statement_);
        sqlite3_reset(statement_);
        if (succeeded(result)) result = step;
        return step;
    }

    int result = SQLITE_OK;

private:
    sqlite3_stmt* statement_ = nullptr;
};

int NotificationsDB::soundness(sqlite3* db) {
    Statement check(db, "pragma quick_check");
    int result = check.result == SQLITE_OK ? sqlite3_step(check.get()) : check.result;
    if (result != SQLITE_ROW) return result;
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok") return SQLITE_CORRUPT;
    // Nothing is written before the file has proved to be empty or a store of ours, so a file
    // that is set aside stays as it was. One of another shape fails to prepare the statements.
    Statement tables(db, "select count(*) from sqlite_master");
    result = tables.result == SQLITE_OK ? sqlite3_step(tables.get()) : tables.result;
    if (result != SQLITE_ROW) return result;
    const bool empty = sqlite3_column_int64(tables.get(), 0) == 0;
    result = empty ? sqlite3_exec(db, schema, nullptr, nullptr, nullptr) : SQLITE_OK;
    for (const char* sql : {addApp, addRecord, dropRecords, dropApps, top}) {
        if (result == SQLITE_OK) result = Statement(db, sql).result;
    }
    return result;
}

NotificationsDB::NotificationsDB(std::filesystem::path path) : path_(std::move(path)) { ready(); }

NotificationsDB::~NotificationsDB() { close(); }

std::filesystem::path NotificationsDB::path() {
    try {
        return platform::files::dataFolder() / "notifications.db";
    } catch (const platform::files::FileError&) {
        return {};
    }
}

NotificationsDB::Opened NotificationsDB::open() {
    // Made private before SQLite opens it; the journal files SQLite adds take the same mode.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Opened::unusable;
    ::fchmod(fd, 0600);
    ::close(fd);
    int result = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 1000);
        result = soundness(db_);
    }
    // Counts may lose their last moments in a crash; they need no sync on every burst.
    if (result == SQLITE_OK) {
        result = sqlite3_exec(db_, "pragma journal_mode=wal; pragma synchronous=normal", nullptr, nullptr, nullptr);
    }
    if (result == SQLITE_OK) return Opened::sound;
    close();
    return unreachable(result) ? Opened::unusable : Opened::damaged;
}

bool NotificationsDB::ready() {
    if (db_) return true;
    if (open() == Opened::damaged) restart();
    return db_ != nullptr;
}

void NotificationsDB::close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void NotificationsDB::restart() {
    close();
    std::error_code ignored;
    platform::files::setAside(path_, ".damaged");
    for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(path_.string() + journal, ignored);
    open();
}

bool NotificationsDB::damaged(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool NotificationsDB::unreachable(int result) {
    switch (result & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_NOMEM: return true;
    default: return false;
    }
}

void NotificationsDB::prune(double now) {
    Statement records(db_, dropRecords);
    sqlite3_bind_double(records.get(), 1, now - window);
    if (records.run() != SQLITE_DONE) return;
    Statement(db_, dropApps).run();
}

void NotificationsDB::count(const std::vector<std::string>& senders, double now) {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < 2 && ready(); ++attempt) {
        int result = sqlite3_exec(db_, "begin immediate", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK) {
            Statement app(db_, addApp);
            Statement record(db_, addRecord);
            for (const std::string& sender : senders) {
                sqlite3_bind_text(app.get(), 1, sender.data(), static_cast<int>(sender.size()), SQLITE_STATIC);
                app.run();
                sqlite3_bind_text(record.get(), 1, sender.data(), static_cast<int>(sender.size()), SQLITE_STATIC);
                sqlite3_bind_double(record.get(), 2, now);
                record.run();
            }
            prune(now);
            result = succeeded(app.result) ? record.result : app.result;
            result = succeeded(result) ? sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr) : result;
            if (!succeeded(result)) sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        }
        if (!damaged(result)) return;
        restart();
    }
}

std::vector<std::string> NotificationsDB::topApps(int limit, double now) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> apps;
    if (!ready()) return apps;
    prune(now);
    Statement query(db_, top);
    if (query.result != SQLITE_OK) return apps;
    sqlite3_bind_int64(query.get(), 1, limit);
    int step = sqlite3_step(query.get());
    for (; step == SQLITE_ROW; step = sqlite3_step(query.get())) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
        if (text && *text) apps.emplace_back(text);
    }
    if (damaged(step)) restart();
    return apps;
}

std::string NotificationsDB::appName(const std::string& sender) {
    // A desktop entry id names a file in the applications folders: no folders of its own.
    if (!sender.empty() && sender.front() != '.' && sender.find('/') == std::string::npos) {
        if (GDesktopAppInfo* info = g_desktop_app_info_new((sender + ".desktop").c_str())) {
            std::string name = g_app_info_get_display_name(G_APP_INFO(info));
            g_object_unref(info);
            if (!name.empty()) return name;
        }
    }
    std::string last;
    std::size_t start = 0;
    while (start <= sender.size()) {
        const std::size_t end = std::min(sender.find('.', start), sender.size());
        if (end > start) last = sender.substr(start, end - start);
        start = end + 1;
    }
    return last.empty() ? sender : last;
}

const std::set<std::string>& NotificationsDB::appleApps() {
    static const std::set<std::string> apps{"com.apple.MobileSMS", "com.apple.mail", "com.apple.FaceTime"};
    return apps;
}

}  // namespace kettlemoor
