#include "Kettlemoor/Assistant/Inbox/EvolutionSummary.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using SummaryClock = std::chrono::steady_clock;
using SummaryKind = EvolutionSummary::Unread::Kind;

// Camel's message flags.
constexpr std::int64_t deletedFlag = 1 << 1, seenFlag = 1 << 4, junkFlag = 1 << 7;

bool closedToUs(int error) { return error == EACCES || error == EPERM; }

struct CloseSummary {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinishSummaryQuery {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SummaryDatabase = std::unique_ptr<sqlite3, CloseSummary>;
using SummaryStatement = std::unique_ptr<sqlite3_stmt, FinishSummaryQuery>;

// While Evolution writes, the summary is locked: wait a little at a time until the deadline.
int waitForLock(void* deadline, int) {
    if (SummaryClock::now() >= *static_cast<const SummaryClock::time_point*>(deadline)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 1;
}

// A query still running at the deadline is interrupted.
int pastDeadline(void* deadline) { return SummaryClock::now() >= *static_cast<const SummaryClock::time_point*>(deadline) ? 1 : 0; }

std::optional<SummaryStatement> preparedQuery(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) return std::nullopt;
    return SummaryStatement(statement);
}

std::string textColumn(sqlite3_stmt* statement, int index) {
    const auto* text = sqlite3_column_text(statement, index);
    if (!text) return {};
    return tessel::text::decodeUTF8({reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, index))});
}

bool isInbox(std::string_view name) {
    return name.size() == 5 && std::equal(name.begin(), name.end(), "inbox", [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// A name that SQL reads as that identifier, whatever it holds.
std::string quotedIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The inbox's name in the folder list; none when the list cannot be read. A step that fails
// leaves its code in `failure`.
std::optional<std::optional<std::string>> inboxName(sqlite3* db, int& failure) {
    auto list = preparedQuery(db, "SELECT folder_name FROM folders");
    if (!list) {
        failure = sqlite3_errcode(db);
        return std::nullopt;
    }
    int step = SQLITE_OK;
    while ((step = sqlite3_step(list->get())) == SQLITE_ROW) {
        if (const auto name = textColumn(list->get(), 0); isInbox(name)) return std::optional(name);
    }
    if (step != SQLITE_DONE) {
        failure = step;
        return std::nullopt;
    }
    return std::optional<std::string>();
}

// The columns of the folder's table.
std::set<std::string, std::less<>> messageColumns(sqlite3* db, const std::string& table) {
    std::set<std::string, std::less<>> found;
    auto columns = preparedQuery(db, "SELECT name FROM pragma_table_info(?1)");
    if (!columns) return found;
    sqlite3_bind_text(columns->get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(columns->get()) == SQLITE_ROW) found.insert(textColumn(columns->get(), 0));
    return found;
}

// Whether the folder's table holds every column read here.
bool hasMessageColumns(const std::set<std::string, std::less<>>& found) {
    static constexpr std::string_view needed[] = {"uid", "flags", "subject", "mail_from", "dreceived"};
    return std::all_of(std::begin(needed), std::end(needed), [&](std::string_view name) { return found.contains(name); });
}

// When a message came: Evolution's IMAP summaries leave the moment it was received at 0 for every
// message, so the moment it was sent stands in for it there.
std::string_view arrivalColumn(const std::set<std::string, std::less<>>& found) {
    return found.contains("dsent") ? "CASE WHEN dreceived > 0 THEN dreceived ELSE dsent END" : "dreceived";
}

}  // namespace

EvolutionSummary::Unread EvolutionSummary::unreadInbox(const std::filesystem::path& file, int limit, SummaryClock::time_point deadline) {
    // SQLite says only that it cannot open a file; the system says why. Opened without blocking, so
    // that a pipe or a device in the summary's place cannot hold the worker, and read only when it
    // is a plain file.
    if (const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); fd >= 0) {
        struct stat status {};
        const bool plain = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
        ::close(fd);
        if (!plain) return {SummaryKind::unavailable, {}};
    } else {
        return {closedToUs(errno) ? SummaryKind::denied : SummaryKind::unavailable, {}};
    }
    sqlite3* opened = nullptr;
    const int open = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const SummaryDatabase db(opened);
    if (open != SQLITE_OK) return {closedToUs(sqlite3_system_errno(db.get())) ? SummaryKind::denied : SummaryKind::unavailable, {}};
    sqlite3_busy_handler(db.get(), waitForLock, &deadline);
    sqlite3_progress_handler(db.get(), 1000, pastDeadline, &deadline);

    int failure = SQLITE_OK;
    const auto inbox = inboxName(db.get(), failure);
    if (!inbox) {
        const bool closed = failure == SQLITE_CANTOPEN && closedToUs(sqlite3_system_errno(db.get()));
        return {closed ? SummaryKind::denied : SummaryKind::unavailable, {}};
    }
    if (!*inbox) return {SummaryKind::read, {}};
    const auto columns = messageColumns(db.get(), **inbox);
    if (!hasMessageColumns(columns)) return {SummaryKind::unavailable, {}};

    auto unread = preparedQuery(db.get(), "SELECT uid, mail_from, subject, " + std::string(arrivalColumn(columns)) +
                                              " AS arrived FROM " + quotedIdentifier(**inbox) +
                                              " WHERE flags & ?1 = 0 ORDER BY arrived DESC, rowid DESC LIMIT ?2");
    if (!unread) return {SummaryKind::unavailable, {}};
    sqlite3_bind_int64(unread->get(), 1, seenFlag | deletedFlag | junkFlag);
    sqlite3_bind_int(unread->get(), 2, std::max(0, limit));
    Unread answer{SummaryKind::read, {}};
    int step = SQLITE_OK;
    while ((step = sqlite3_step(unread->get())) == SQLITE_ROW) {
        answer.messages.push_back({textColumn(unread->get(), 0), textColumn(unread->get(), 1), textColumn(unread->get(), 2),
                                   sqlite3_column_double(unread->get(), 3)});
    }
    if (step != SQLITE_DONE) return {SummaryKind::unavailable, {}};
    return answer;
}

}  // namespace kettlemoor
