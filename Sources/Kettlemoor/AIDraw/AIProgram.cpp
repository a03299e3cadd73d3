/*
 * Finds the executable of an AI program, by a chosen path or by its name. A chosen path is final:
 * when it cannot be run, find() does not fall back to the search. A name is tried in the folders
 * that searched() lists, in their order, and the first runnable file wins. PATH and HOME come from
 * the map passed in, not from the process.
 */
#include "Kettlemoor/AIDraw/AIProgram.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace kettlemoor::AIProgram {
namespace {

namespace fs = std::filesystem;

bool runnable(const fs::path& path) {
    struct stat info {};
    // stat() follows links, so a link to a program counts. Folders often carry the execute bit
    // too, hence the test for a regular file.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string value(const Environment& environment, const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? std::string() : found->second;
}

fs::path home(const Environment& environment) {
    // An empty HOME counts as unset.
    if (auto given = value(environment, "HOME"); !given.empty()) return given;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

// A relative or empty PATH entry names the current folder, which says nothing of where a program
// was installed; it is passed over.
std::vector<fs::path> searched(std::string_view name, const Environment& environment) {
    std::vector<fs::path> folders;
    const auto path = environment.find("PATH");
    const std::string list = path == environment.end() ? "/usr/bin:/bin" : path->second;
    // Splits at the colons: "/usr/bin::bin" gives "/usr/bin", an empty entry and "bin", of which
    // the first alone is kept.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const fs::path folder = list.substr(start, end - start);
        if (folder.is_absolute()) folders.push_back(folder);
        start = end + 1;
    }
    folders.emplace_back("/usr/local/bin");
    if (const fs::path own = home(environment); own.is_absolute()) {
        folders.push_back(own / ".local/bin");
        folders.push_back(own / ".npm-global/bin");
        if (name == "claude") folders.push_back(own / ".claude/local");
    }
    return folders;
}

}  // namespace

std::optional<std::string> find(std::string_view name, const std::optional<std::string>& chosen,
                                const Environment& environment) {
    if (chosen) {
        // The programs run in work folders of their own, so a relative path is made whole here.
        std::error_code unresolved;
        const fs::path whole = fs::absolute(*chosen, unresolved);
        if (unresolved || !runnable(whole)) return std::nullopt;
        return whole.string();
    }
    // A slash in the name could lead out of the folders searched.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    for (const auto& folder : searched(name, environment)) {
        const fs::path candidate = folder / name;
        if (runnable(candidate)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace kettlemoor::AIProgram
