#include "Platform/ResidentMemory.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::ResidentMemory {
namespace {

constexpr std::uint64_t pagePresent = 1ULL << 63;
constexpr std::uint64_t pageSwapped = 1ULL << 62;
constexpr std::uint64_t pageOfFile = 1ULL << 61;  // or shared memory
// A pass that would find less of the files' pages mapped again since the last pass is not worth
// its walk over the page tables.
constexpr std::uint64_t worthAPass = 1 << 20;

std::string_view nextWord(std::string_view& text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const auto end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

template <typename Number>
std::optional<Number> number(std::string_view word, int base = 10) {
    Number value{};
    const auto [rest, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (error != std::errc{} || rest != word.data() + word.size()) return std::nullopt;
    return value;
}

// "start-end perms offset device inode path" of a private read-only mapping of a file, or nothing.
std::optional<MappedRange> readOnlyFileMapping(std::string_view line) {
    const std::string_view range = nextWord(line), perms = nextWord(line);
    nextWord(line);  // the offset
    nextWord(line);  // the device
    const auto inode = number<unsigned long long>(nextWord(line));
    const auto path = line.find_first_not_of(' ');
    if ((perms != "r-xp" && perms != "r--p") || !inode || *inode == 0 || path == std::string_view::npos || line[path] != '/')
        return std::nullopt;
    const auto dash = range.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto start = number<std::uintptr_t>(range.substr(0, dash), 16);
    const auto end = number<std::uintptr_t>(range.substr(dash + 1), 16);
    if (!start || !end || *end <= *start) return std::nullopt;
    return MappedRange{*start, *end};
}

std::string wholeFile(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

std::optional<Figures> figures(std::string_view statm, std::uint64_t pageBytes) {
    nextWord(statm);  // the size of the address space
    const auto resident = number<std::uint64_t>(nextWord(statm));
    const auto files = number<std::uint64_t>(nextWord(statm));
    if (!resident || !files || *files > *resident) return std::nullopt;
    return Figures{*resident * pageBytes, *files * pageBytes};
}

std::optional<Figures> figures() {
    std::array<char, 128> text{};
    const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    const auto read = ::read(file, text.data(), text.size() - 1);
    ::close(file);
    if (read <= 0) return std::nullopt;
    std::string_view statm(text.data(), static_cast<std::size_t>(read));
    if (statm.ends_with('\n')) statm.remove_suffix(1);
    return figures(statm, static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)));
}

std::vector<MappedRange> readOnlyFileMappings(std::string_view maps) {
    std::vector<MappedRange> ranges;
    while (!maps.empty()) {
        const auto newline = maps.find('\n');
        if (auto range = readOnlyFileMapping(maps.substr(0, newline))) ranges.push_back(*range);
        maps.remove_prefix(newline == std::string_view::npos ? maps.size() : newline + 1);
    }
    return ranges;
}

std::vector<MappedRange> droppableMappings() {
    std::vector<MappedRange> droppable;
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) return droppable;
    const auto pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    std::array<std::uint64_t, 512> entries{};
    for (const MappedRange& r : readOnlyFileMappings(wholeFile("/proc/self/maps"))) {
        bool keep = false;
        for (std::uintptr_t page = r.start; page < r.end && !keep;) {
            const std::size_t count = std::min<std::size_t>(entries.size(), (r.end - page) / pageBytes);
            if (count == 0) break;
            const auto bytes = count * sizeof(std::uint64_t);
            const auto read = ::pread(pagemap, entries.data(), bytes, static_cast<off_t>(page / pageBytes * sizeof(std::uint64_t)));
            // Unreadable: nothing tells that the range is safe to drop.
            keep = read != static_cast<ssize_t>(bytes) || holdsPrivatePage(std::span(entries.data(), count));
            page += count * pageBytes;
        }
        if (!keep) droppable.push_back(r);
    }
    ::close(pagemap);
    return droppable;
}

bool holdsPrivatePage(std::span<const std::uint64_t> pagemap) {
    for (const std::uint64_t entry : pagemap) {
        if ((entry & pageSwapped) || ((entry & pagePresent) && !(entry & pageOfFile))) return true;
    }
    return false;
}

void handBackAsFreed() {
    // Set, the thresholds no longer slide up with the largest block freed so far: a block this
    // large always has a mapping of its own, and an arena's free top past this goes back.
    constexpr int large = 1 << 20;
    ::mallopt(M_MMAP_THRESHOLD, large);
    ::mallopt(M_TRIM_THRESHOLD, large);
}

void handBack() {
    ::malloc_trim(0);
    // The pages of files resident when the last pass ended.
    static std::uint64_t filesLeft = 0;
    const auto now = figures();
    if (now && now->files < filesLeft + worthAPass) return;
    for (const MappedRange& r : droppableMappings())
        ::madvise(reinterpret_cast<void*>(r.start), r.end - r.start, MADV_DONTNEED);
    if (const auto after = figures()) filesLeft = after->files;
}

}  // namespace platform::ResidentMemory
