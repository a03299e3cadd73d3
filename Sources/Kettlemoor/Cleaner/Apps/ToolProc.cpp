/*
 * Builds a list of the calling user's processes in one pass over the process table under root. The
 * pass supplies each process's owner, kernel name and start time; its executable, arguments and
 * working folder are then looked up by pid, so a process can end between those reads.
 */
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"

#include <unistd.h>

#include <regex>

#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The argument vector, argv[0] included, each argument's broken UTF-8 repaired.
std::vector<std::string> commandLine(const std::string& root, std::int32_t pid) {
    auto args = Processes::commandLine(pid, root);
    for (auto& arg : args) arg = tessel::text::decodeUTF8(arg);
    return args;
}

std::optional<std::string> currentFolder(const std::string& root, std::int32_t pid) {
    char buffer[4096];
    const auto link = systemfiles::join(root, "proc/" + std::to_string(pid) + "/cwd");
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink cuts a long target off without an error and adds no terminating zero. A result that
    // fills all 4096 bytes may therefore be cut, and gives no folder rather than a wrong one.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::vector<ToolProc> ToolProc::running(const std::string& root) {
    static const std::regex interpreter("^(node|bun|deno|ruby|bash|sh|zsh|[Pp]ython.*)$");
    const double ticks = [] {
        const long value = ::sysconf(_SC_CLK_TCK);
        return value > 0 ? static_cast<double>(value) : 100.0;
    }();
    const double uptime = Sysctl::uptime(root);
    const std::uint32_t uid = ::getuid();
    std::vector<ToolProc> tools;
    Processes::forEach(root, [&](Processes::Reading&& reading) {
        if (reading.row.uid != uid) return;
        const auto path = Processes::executablePath(reading.row.pid, root);
        // A process whose executable cannot be read is left out entirely, while an unreadable
        // working folder only leaves cwd empty.
        if (!path) return;
        ToolProc tool;
        tool.path = *path;
        const auto argv = commandLine(root, reading.row.pid);
        // The kernel keeps 15 bytes of the name; argv[0] holds names such as "npm exec" whole.
        tool.name = reading.row.name;
        // The prefix test accepts argv[0] only as a longer form of the kernel's name:
        // "gnome-terminal-" becomes "gnome-terminal-server", but a script named "build.sh" with
        // argv[0] "/bin/bash" keeps its name.
        if (!argv.empty() && argv.front().size() > tool.name.size() && lastComponent(argv.front()).starts_with(tool.name)) {
            tool.name = lastComponent(argv.front());
        }
        if (std::regex_match(lastComponent(tool.path), interpreter)) tool.args = argv;
        // The start is in clock ticks since boot: 12000 ticks at 100 per second and an uptime of
        // 500 s give an age of 380 s. A start just after the uptime was read would come out
        // negative, hence the floor of 0.
        tool.age = std::max(0.0, uptime - static_cast<double>(reading.row.start) / ticks);
        tool.cwd = currentFolder(root, reading.row.pid);
        tools.push_back(std::move(tool));
    });
    return tools;
}

}  // namespace kettlemoor
