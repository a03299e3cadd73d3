#include "Platform/ResidentMemory.hpp"

#include <malloc.h>
#include <sys/mman.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace platform::ResidentMemory {
namespace {

struct Mapping {
    CodeRange range;
    bool executableFile = false;
    bool privatePages = false;
};

// "start-end perms offset device inode path" heads each mapping's block.
std::optional<Mapping> header(std::string_view line) {
    // Most lines are a mapping's counts ("Rss:   12 kB"): their first word ends in a colon.
    const std::string_view first = line.substr(0, line.find(' '));
    if (first.find('-') == std::string_view::npos || first.find(':') != std::string_view::npos) return std::nullopt;
    std::istringstream in{std::string(line)};
    std::string range, perms, offset, device, path;
    unsigned long long inode = 0;
    if (!(in >> range >> perms >> offset >> device >> inode)) return std::nullopt;
    in >> path;
    const auto dash = range.find('-');
    if (dash == std::string::npos || perms.size() != 4) return std::nullopt;
    Mapping m;
    const char* text = range.data();
    if (std::from_chars(text, text + dash, m.range.start, 16).ec != std::errc{} ||
        std::from_chars(text + dash + 1, text + range.size(), m.range.end, 16).ec != std::errc{})
        return std::nullopt;
    m.executableFile = perms == "r-xp" && inode != 0 && path.starts_with('/');
    return m;
}

}  // namespace

std::vector<CodeRange> droppableCode(std::string_view smaps) {
    std::vector<CodeRange> ranges;
    std::optional<Mapping> current;
    const auto finish = [&] {
        if (current && current->executableFile && !current->privatePages && current->range.end > current->range.start)
            ranges.push_back(current->range);
    };
    while (!smaps.empty()) {
        const auto newline = smaps.find('\n');
        const std::string_view line = smaps.substr(0, newline);
        smaps.remove_prefix(newline == std::string_view::npos ? smaps.size() : newline + 1);
        if (auto next = header(line)) {
            finish();
            current = next;
        } else if (current && (line.starts_with("Anonymous:") || line.starts_with("Private_Dirty:"))) {
            // A page written to (a debugger's breakpoint, a relocation) lives only in this process.
            const auto digits = line.find_first_of("0123456789");
            if (digits != std::string_view::npos && line.substr(digits).front() != '0') current->privatePages = true;
        }
    }
    finish();
    return ranges;
}

void handBack() {
    ::malloc_trim(0);
    std::ifstream file("/proc/self/smaps");
    if (!file) return;
    std::ostringstream text;
    text << file.rdbuf();
    for (const CodeRange& r : droppableCode(text.str()))
        ::madvise(reinterpret_cast<void*>(r.start), r.end - r.start, MADV_DONTNEED);
}

}  // namespace platform::ResidentMemory
