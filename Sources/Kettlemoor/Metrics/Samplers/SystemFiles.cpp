/*
 * Reads small files whole and cuts their text into numbers and words. The line and integer readers
 * both go through the same whole-file read, then trim and parse. Failures come back as empty
 * results, never as exceptions for a missing file or bad number. The trimming and splitting
 * helpers return views into the caller's text, so that text must outlive them.
 */
#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>

namespace kettlemoor::systemfiles {

namespace {
constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;
}

std::string join(std::string_view root, std::string_view relative) {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    std::string path(root);
    if (path.empty() || path.back() != '/') path += '/';
    path += relative;
    return path;
}

std::optional<std::string> read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string contents;
    char buffer[8192];
    bool failed = false;
    // The limit is checked between reads; a file that reaches it is returned cut off, not refused.
    while (contents.size() < maxFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // An error partway discards what was read, so a caller never takes half a file for a whole
    // one.
    if (failed) return std::nullopt;
    return contents;
}

std::optional<std::string> readLine(const std::string& path) {
    auto text = read(path);
    if (!text) return std::nullopt;
    std::string_view view = *text;
    // Without a line break, find gives npos and the whole text is used. The view points into the
    // local text, hence the copy on return.
    return std::string(trim(view.substr(0, view.find('\n'))));
}

std::optional<std::int64_t> readInteger(const std::string& path) {
    auto text = read(path);
    if (!text) return std::nullopt;
    return parseInteger(trim(*text));
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> list(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // Both the opening and each step report through the error code; an error ends the loop and
    // keeps the names found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting makes it repeatable. The order is by character:
    // "zone10" comes before "zone2".
    std::sort(names.begin(), names.end());
    return names;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12" passes, while "12kB", " 12" and "+12" give
    // nothing, as does a value too large for the type.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> parseLeadingDouble(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only the start has to be a number: "350.12 1200.5" gives 350.12.
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave start at the end, and no empty piece is added.
        if (i > start) pieces.push_back(line.substr(start, i - start));
    }
    return pieces;
}

}  // namespace kettlemoor::systemfiles
