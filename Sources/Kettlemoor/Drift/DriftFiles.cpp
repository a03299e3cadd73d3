#include "Kettlemoor/Drift/DriftFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Platform/Files.hpp"
#include "Platform/SetAside.hpp"
#include "Platform/UtcDate.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {

namespace {

// Day.json holds at most 30 days of three-minute blocks, far below this.
constexpr std::size_t maxRecordBytes = 64 * 1024 * 1024;

std::mutex folderMutex;  // guards chosenFolder
std::filesystem::path chosenFolder;

void writeRecord(const std::filesystem::path& file, const nlohmann::json& json) {
    if (DriftFile::off) return;
    try {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        platform::files::writeJSONAtomically(file, json);
    } catch (const std::exception&) {
        // The record stays in memory and the next change writes it again.
    }
}

template <class T>
T readRecord(const std::filesystem::path& file) {
    if (DriftFile::off) return T{};
    std::string bytes;
    try {
        bytes = platform::files::readFileNoFollow(file, maxRecordBytes);
    } catch (const platform::files::FileError& error) {
        if (error.kind() != platform::files::FileError::Kind::notFound) platform::files::setAside(file, ".corrupt");
        return T{};
    }
    try {
        return tessel::jsondepth::parseOrThrow(bytes).get<T>();
    } catch (const nlohmann::json::exception&) {
        platform::files::setAside(file, ".corrupt");
        return T{};
    }
}

std::string timestamp() { return platform::utcDateText(std::time(nullptr)); }

bool append(const std::filesystem::path& file, const std::string& line) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A full log becomes the one older log, so the two together stay bounded.
    struct stat status {};
    if (::fstat(fd, &status) == 0 && static_cast<std::size_t>(status.st_size) + line.size() > DriftLogLine::maxBytes) {
        ::close(fd);
        auto older = file;
        older += ".1";
        if (::rename(file.c_str(), older.c_str()) != 0) return false;
        fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
    }
    std::size_t written = 0;
    while (written < line.size()) {
        const auto n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace

std::filesystem::path DriftFile::folder() {
    {
        std::lock_guard lock(folderMutex);
        if (!chosenFolder.empty()) return chosenFolder;
    }
    return platform::files::dataFolder();
}

void DriftFile::setFolder(std::filesystem::path folder) {
    std::lock_guard lock(folderMutex);
    chosenFolder = std::move(folder);
}

std::filesystem::path DriftFile::url() { return folder() / "Drift.json"; }

void DriftFile::write(const DriftLog& log) { writeRecord(url(), log); }

DriftLog DriftFile::read() { return readRecord<DriftLog>(url()); }

std::filesystem::path DayFile::url() { return DriftFile::folder() / "Day.json"; }

void DayFile::write(const DayLog& log) { writeRecord(url(), log); }

DayLog DayFile::read() { return readRecord<DayLog>(url()); }

std::filesystem::path DriftLogLine::url() { return DriftFile::folder() / "drift-dry-run.log"; }

void DriftLogLine::write(std::string_view text) {
    const std::string line = timestamp() + " " + std::string(text) + "\n";
    std::cerr << line << std::flush;
    try {
        const auto file = url();
        if (append(file, line)) return;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        append(file, line);
    } catch (const std::exception&) {
        // The copy on standard error is all that is left.
    }
}

}  // namespace kettlemoor
