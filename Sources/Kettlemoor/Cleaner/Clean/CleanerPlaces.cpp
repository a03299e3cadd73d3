/*
 * Works out the absolute folders the cleaner looks at from environment variables, the password
 * database and the user-dirs.dirs file. The home folder is settled first because the fallbacks of
 * the base folders are built on it. The data and config folders must follow before the lists,
 * since the data folder opens the list of data folders and user-dirs.dirs is read from the config
 * folder. Paths lose their trailing slashes on the way, so that they can be joined with "/" and
 * compared by prefix.
 */
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {
namespace {

// The length test keeps the root: "/home/a//" becomes "/home/a", but "///" stops at "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    return path;
}

std::string homeFolder() {
    // An empty or relative HOME is passed over in favour of the password entry of the real user
    // ID.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return withoutTrailingSlash(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return withoutTrailingSlash(entry->pw_dir);
    return "/";
}

// The XDG base directories ignore relative values.
std::string baseFolder(const char* variable, const std::string& fallback) {
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? withoutTrailingSlash(value) : fallback;
}

std::vector<std::string> dataFolders(const std::string& dataHome) {
    std::vector<std::string> folders{dataHome};
    const char* value = std::getenv("XDG_DATA_DIRS");
    // A variable that is set but empty counts as unset.
    std::string_view rest = value && *value ? value : "/usr/local/share:/usr/share";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // At the last part `colon` is npos and substr takes all that is left. "/a:b:/c/" adds "/a"
        // and "/c"; the relative "b" is dropped.
        const std::string folder(rest.substr(0, colon));
        if (folder.starts_with('/')) folders.push_back(withoutTrailingSlash(folder));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

// XDG_DOCUMENTS_DIR="$HOME/문서" and the like from user-dirs.dirs, the English defaults where
// the file says nothing. Only folders directly in the home folder are kept.
std::vector<std::string> standardFolders(const std::string& home, const std::string& config) {
    struct Folder {
        std::string_view key, fallback;
    };
    static constexpr Folder folders[] = {
        {"XDG_DESKTOP_DIR", "Desktop"},   {"XDG_DOCUMENTS_DIR", "Documents"}, {"XDG_DOWNLOAD_DIR", "Downloads"},
        {"XDG_MUSIC_DIR", "Music"},       {"XDG_PICTURES_DIR", "Pictures"},   {"XDG_PUBLICSHARE_DIR", "Public"},
        {"XDG_VIDEOS_DIR", "Videos"},
    };
    const std::string file = systemfiles::read(config + "/user-dirs.dirs").value_or("");
    std::vector<std::string> names;
    for (const auto& folder : folders) {
        std::string path = home + "/" + std::string(folder.fallback);
        systemfiles::forEachLine(file, [&](std::string_view line) {
            line = systemfiles::trim(line);
            // The `="` must follow the key at once, so commented lines and longer keys that merely
            // begin the same way do not match.
            if (!line.starts_with(folder.key) || !line.substr(folder.key.size()).starts_with("=\"")) return;
            auto value = line.substr(folder.key.size() + 2);
            if (value.ends_with('"')) value.remove_suffix(1);
            // Each matching line overwrites `path`, so the last assignment in the file wins and
            // the fallback stays only when none matches.
            path = value.starts_with("$HOME") ? home + std::string(value.substr(5)) : std::string(value);
        });
        path = withoutTrailingSlash(path);
        // With home "/home/a", "/home/a/Docs" yields "Docs", while "/home/a/x/Docs" and a key
        // pointing at "/home/a" itself yield no name.
        if (path.starts_with(home + "/") && path.find('/', home.size() + 1) == std::string::npos) {
            names.push_back(path.substr(home.size() + 1));
        }
    }
    return names;
}

}  // namespace

CleanerPlaces CleanerPlaces::fromEnvironment() {
    CleanerPlaces places;
    places.home = homeFolder();
    places.cache = baseFolder("XDG_CACHE_HOME", places.home + "/.cache");
    places.state = baseFolder("XDG_STATE_HOME", places.home + "/.local/state");
    places.data = baseFolder("XDG_DATA_HOME", places.home + "/.local/share");
    places.config = baseFolder("XDG_CONFIG_HOME", places.home + "/.config");
    places.dataDirs = dataFolders(places.data);
    places.userFolders = standardFolders(places.home, places.config);
    return places;
}

}  // namespace kettlemoor
