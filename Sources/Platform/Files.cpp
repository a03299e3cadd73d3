#include "Platform/Files.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <system_error>

#include "TesselCore/Files/ResourcePath.hpp"

namespace platform::files {

namespace {

FileError systemError(const std::filesystem::path& path, const std::string& doing, int error) {
    const auto kind = error == EACCES || error == EPERM ? FileError::Kind::accessDenied
                      : error == ENOENT || error == ENOTDIR ? FileError::Kind::notFound
                                                            : FileError::Kind::ioError;
    return {kind, path.string(), "cannot " + doing + " " + path.string() + ": " + std::strerror(error)};
}

std::filesystem::path home() {
    if (const char* value = std::getenv("HOME"); value && *value) return value;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    throw FileError(FileError::Kind::notFound, "~", "cannot find the home folder: HOME is not set");
}

// The base folder named by an XDG variable; a relative value is invalid and ignored.
std::filesystem::path xdgBase(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return home() / fallbackUnderHome;
}

// Makes the folder and any missing parents with mode 0700; folders that exist keep their mode.
void makeFolders(const std::filesystem::path& folder) {
    std::filesystem::path built;
    for (const auto& part : folder) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) throw systemError(built, "create the folder", errno);
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) throw systemError(folder, "open the folder", errno);
    if (!S_ISDIR(info.st_mode))
        throw FileError(FileError::Kind::notRegularFile, folder.string(), "not a folder: " + folder.string());
}

std::mutex suiteMutex;  // guards chosenSuite
std::optional<std::string> chosenSuite;

// The folder of the user's own use under the XDG base, or the suite's own one when a suite is in use.
std::filesystem::path programFolderPath(const char* variable, const char* fallbackUnderHome) {
    if (const auto suite = suiteInUse()) return xdgBase("XDG_DATA_HOME", ".local/share") / "Kettlemoor-suites" / *suite;
    return xdgBase(variable, fallbackUnderHome) / "Kettlemoor";
}

std::filesystem::path programFolder(const char* variable, const char* fallbackUnderHome) {
    const auto folder = programFolderPath(variable, fallbackUnderHome);
    makeFolders(folder);
    return folder;
}

// A private folder for this run's data when the data folder cannot be made (a read-only home), so
// that the program still starts and runs; nothing in it is read again by a later run. One per
// folder that failed, made under the runtime folder (cleared when the session ends), else under
// the temporary one.
std::filesystem::path sessionFolder(const std::filesystem::path& failed, const FileError& why) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::filesystem::path> made;
    std::lock_guard lock(mutex);
    if (const auto found = made.find(failed); found != made.end()) return found->second;
    std::filesystem::path base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        base = runtime;
    } else {
        std::error_code error;
        base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
    }
    std::string pattern = (base / "Kettlemoor-data-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw why;
    std::cerr << "데이터 폴더를 만들 수 없어서 이번 실행의 데이터는 " << pattern << "에 둬요: " << why.what() << "\n";
    return made.emplace(failed, pattern).first->second;
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            throw systemError(path, "write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

}  // namespace

std::filesystem::path dataFolder() {
    try {
        return programFolder("XDG_DATA_HOME", ".local/share");
    } catch (const FileError& error) {
        return sessionFolder(programFolderPath("XDG_DATA_HOME", ".local/share"), error);
    }
}

std::filesystem::path configFolder() { return programFolder("XDG_CONFIG_HOME", ".config"); }

void useSuite(std::optional<std::string> suite) {
    const auto plainName = [](const std::string& name) {
        return !name.empty() && name != "." && name != ".." &&
               name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
    };
    if (suite && !plainName(*suite))
        throw FileError(FileError::Kind::notRegularFile, *suite, "not a folder name for a settings suite: " + *suite);
    std::lock_guard lock(suiteMutex);
    chosenSuite = std::move(suite);
}

std::optional<std::string> suiteInUse() {
    std::lock_guard lock(suiteMutex);
    return chosenSuite;
}

std::filesystem::path resourcePath(std::string_view relative) { return tessel::resourcePath(relative); }

namespace {

// A new temporary file ".<name>.XXXXXX" beside path, open and locked (flock) until it is closed,
// so that a start clearing the leftovers of crashed writes can tell it from one: the clearer
// removes a file only while it holds the lock itself, and a file it removed between its making
// and its locking here is made again.
int lockedTemporary(const std::filesystem::path& path, const std::filesystem::path& folder, std::string& temporary) {
    for (;;) {
        temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) throw systemError(path, "write", errno);
        struct stat status {};
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
        const int error = errno;
        ::close(fd);
        if (locked != 0) {
            ::unlink(temporary.c_str());
            throw systemError(path, "lock", error);
        }
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string temporary;
    const int fd = lockedTemporary(path, folder, temporary);
    try {
        if (::fchmod(fd, mode) != 0) throw systemError(path, "set the mode of", errno);
        writeAll(fd, bytes, path);
        if (::fsync(fd) != 0) throw systemError(path, "sync", errno);
        // Still open, so still locked: the file is renamed before a clearer may take it.
        if (::rename(temporary.c_str(), path.c_str()) != 0) throw systemError(path, "replace", errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        ::close(fd);
        throw;
    }
    // What close could still report was written and synced already.
    ::close(fd);
    // The rename is durable only once the folder's entry is on disk.
    if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

void writeJSONAtomically(const std::filesystem::path& path, const nlohmann::json& json, mode_t mode) {
    std::string bytes;
    try {
        bytes = json.dump();
    } catch (const nlohmann::json::exception& error) {
        throw FileError(FileError::Kind::ioError, path.string(), "cannot write " + path.string() + ": " + error.what());
    }
    writeFileAtomically(path, bytes, mode);
}

std::string readFileNoFollow(const std::filesystem::path& path, std::size_t maxBytes) {
    return tessel::readFileNoFollow(path.string(), maxBytes);
}

}  // namespace platform::files
