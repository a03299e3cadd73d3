/*
 * Turns the text files of each process folder into rows, argument lists, paths and control groups.
 * The single and the bulk reader share one path: open the proc folder, take the owner from the
 * process's folder, read its stat file relative to the open folder, and parse that text. The other
 * calls build a full path and read one file or link each. No state is kept between calls except
 * the clock tick rate, so a process that vanishes midway makes its own reading empty and leaves
 * the others alone.
 */
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {

namespace {

std::string procPath(const std::string& root, std::int32_t pid, const char* file) {
    return systemfiles::join(root, "proc/" + std::to_string(pid) + "/" + file);
}

double ticksPerSecond() {
    // Asked of the system once and then reused; 100 stands in when the system gives no usable
    // value, so the division in parse never meets zero.
    static const double ticks = [] {
        const long value = ::sysconf(_SC_CLK_TCK);
        return value > 0 ? static_cast<double>(value) : 100.0;
    }();
    return ticks;
}

// Opens <pid>/stat below the open /proc folder and reads it into the buffer.
std::optional<std::string_view> readStat(int procFolder, const char* pid, char (&buffer)[4096]) {
    char name[32];
    std::snprintf(name, sizeof name, "%s/stat", pid);
    const int fd = ::openat(procFolder, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ssize_t n;
    // A signal can interrupt the read before any data arrives; only that error is retried.
    do {
        n = ::read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    // Zero bytes count as a failure too, so parse never sees an empty text.
    if (n <= 0) return std::nullopt;
    return std::string_view(buffer, static_cast<std::size_t>(n));
}

// "pid (comm) state ppid ... utime stime ... starttime ...". The name may hold spaces and
// parentheses, so the fields start after the last ")".
std::optional<Processes::Reading> parse(std::int32_t pid, std::string_view stat, std::uint32_t uid) {
    const auto open = stat.find('(');
    // Searching from the end keeps a name such as "a) b" whole: in "42 (a) b) S 1" the first ")"
    // would cut it short and shift every later field.
    const auto close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    // The split starts at the state, the third field of the line, so an index here is the kernel's
    // field number minus 3: parent 4 is f[1], user time 14 is f[11], system time 15 is f[12] and
    // start time 22 is f[19].
    const auto f = systemfiles::fields(systemfiles::trim(stat.substr(close + 1)));
    if (f.size() < 20) return std::nullopt;
    const auto ppid = systemfiles::parseInteger(f[1]);
    const auto utime = systemfiles::parseUnsigned(f[11]);
    const auto stime = systemfiles::parseUnsigned(f[12]);
    const auto start = systemfiles::parseUnsigned(f[19]);
    if (!ppid || !utime || !stime || !start) return std::nullopt;
    return Processes::Reading{
        .row = ProcRow{.pid = pid,
                       .ppid = static_cast<std::int32_t>(*ppid),
                       .uid = uid,
                       .start = *start,
                       .name = std::string(stat.substr(open + 1, close - open - 1))},
        .cpuSeconds = static_cast<double>(*utime + *stime) / ticksPerSecond(),
    };
}

std::optional<Processes::Reading> readProcess(int procFolder, const char* name, std::int32_t pid) {
    struct stat owner {};
    if (::fstatat(procFolder, name, &owner, 0) != 0) return std::nullopt;
    char buffer[4096];
    const auto stat = readStat(procFolder, name, buffer);
    if (!stat) return std::nullopt;
    return parse(pid, *stat, owner.st_uid);
}

std::optional<std::int32_t> pidOf(const char* name) {
    const auto pid = systemfiles::parseInteger(name);
    // Names such as "self" or "meminfo" fail to parse, which is how the listing is narrowed to
    // processes. The range check comes before the cast, so a large number cannot wrap into another
    // pid.
    if (!pid || *pid <= 0 || *pid > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*pid);
}

}  // namespace

std::optional<Processes::Reading> Processes::read(std::int32_t pid, const std::string& root) {
    const int procFolder = ::open(systemfiles::join(root, "proc").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFolder < 0) return std::nullopt;
    auto reading = readProcess(procFolder, std::to_string(pid).c_str(), pid);
    ::close(procFolder);
    return reading;
}

void Processes::forEach(const std::string& root, const std::function<void(Reading&&)>& fn) {
    const int procFolder = ::open(systemfiles::join(root, "proc").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFolder < 0) return;
    // The listing takes ownership of the duplicate and closedir closes it, while procFolder stays
    // open for the reads made relative to it.
    if (DIR* listing = ::fdopendir(::dup(procFolder))) {
        while (const dirent* entry = ::readdir(listing)) {
            const auto pid = pidOf(entry->d_name);
            if (!pid) continue;
            if (auto reading = readProcess(procFolder, entry->d_name, *pid)) fn(std::move(*reading));
        }
        ::closedir(listing);
    }
    ::close(procFolder);
}

std::vector<std::string> Processes::commandLine(std::int32_t pid, const std::string& root) {
    std::vector<std::string> args;
    const auto text = systemfiles::read(procPath(root, pid, "cmdline"));
    if (!text) return args;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        // Arguments end in a zero byte, so "ls\0-l\0" gives "ls" and "-l" with no empty piece at
        // the end, while an empty argument in the middle is kept. Text without a final zero byte
        // still yields its last piece.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return args;
}

std::vector<std::string> Processes::arguments(std::int32_t pid, const std::string& root) {
    auto args = commandLine(pid, root);
    // An empty vector has no first element to erase, so the unreadable case passes through
    // unchanged.
    if (!args.empty()) args.erase(args.begin());
    return args;
}

std::optional<std::string> Processes::executablePath(std::int32_t pid, const std::string& root) {
    char buffer[4096];
    const ssize_t n = ::readlink(procPath(root, pid, "exe").c_str(), buffer, sizeof buffer);
    // readlink neither adds a terminator nor reports truncation, so a result that fills the buffer
    // may be cut off and is refused.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<std::string> Processes::controlGroup(std::int32_t pid, const std::string& root) {
    const auto text = systemfiles::read(procPath(root, pid, "cgroup"));
    if (!text) return std::nullopt;
    std::optional<std::string> group;
    systemfiles::forEachLine(*text, [&](std::string_view line) {
        // The unified hierarchy's line has id 0 and no controller names: "0::/user.slice" gives
        // "/user.slice". A process without such a line gives nothing.
        if (line.starts_with("0::")) group = std::string(line.substr(3));
    });
    return group;
}

}  // namespace kettlemoor
