#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"

namespace kettlemoor::testing {

inline double wallNow() {
    return std::floor(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// A made-up home folder with its XDG folders at their default places.
class FakeHome : public FakeRoot {
public:
    CleanerPlaces places() const {
        CleanerPlaces p;
        p.home = path();
        p.cache = path() + "/.cache";
        p.state = path() + "/.local/state";
        p.data = path() + "/.local/share";
        p.config = path() + "/.config";
        p.dataDirs = {p.data};
        p.userFolders = {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Public", "Videos"};
        return p;
    }

    // Sets the modification time of a file or folder (not following a link).
    void touch(const std::string& relative, double secondsSince1970) const {
        const auto whole = static_cast<time_t>(secondsSince1970);
        const timespec times[2] = {{whole, 0}, {whole, 0}};
        ::utimensat(AT_FDCWD, (path() + "/" + relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

    void link(const std::string& target, const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(path() + "/" + relative).parent_path());
        std::filesystem::create_symlink(target, path() + "/" + relative);
    }

    // Every entry below the home with its kind, size and modification time, to prove nothing changed.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path())) {
            struct stat s {};
            ::lstat(entry.path().c_str(), &s);
            entries[entry.path().string()] = std::to_string(s.st_mode) + " " + std::to_string(s.st_size) + " " +
                                             std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
        }
        return entries;
    }
};

}  // namespace kettlemoor::testing
