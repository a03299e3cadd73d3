/*
 * Works on file paths without following a link in the last component: it resolves, lists, measures
 * and removes. Removal first turns the path into a real parent plus an untouched last name, then
 * opens folder after folder from the root and deletes relative to the open descriptor. Measuring
 * goes by path instead, through a recursive walk that adds up disk blocks. Failures are not
 * thrown; they come back as nothing, an empty list or 0.
 */
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kettlemoor {
namespace {

// Ends a folder in exactly one added slash, so that prefix tests stop at a component: "/home/u/"
// does not match "/home/user2".
std::string withSlash(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

}  // namespace

std::optional<std::string> SafePath::real(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

std::optional<std::string> SafePath::resolve(const std::string& path, const std::string& root) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.ends_with('/')) trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    // These names stand for a folder itself or its parent, not for an entry in it; "/" also ends
    // here, as its name part is empty.
    if (name.empty() || name == "." || name == ".." || name == "/") return std::nullopt;
    const std::string parentText = slash == std::string::npos ? "." : (slash == 0 ? "/" : trimmed.substr(0, slash));
    const auto parent = real(parentText);
    const auto realRoot = real(root);
    if (!parent || !realRoot) return std::nullopt;
    // The parent may be the root itself, so an entry directly in the root passes; both sides are
    // real paths, which makes the text comparison meaningful.
    if (*parent != *realRoot && !parent->starts_with(withSlash(*realRoot))) return std::nullopt;
    return withSlash(*parent) + name;
}

std::optional<struct stat> SafePath::status(const std::string& path) {
    struct stat s {};
    if (::lstat(path.c_str(), &s) != 0) return std::nullopt;
    return s;
}

bool SafePath::isDirectory(const std::string& path) {
    const auto s = status(path);
    return s && S_ISDIR(s->st_mode);
}

std::vector<std::string> SafePath::entries(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    auto names = entries(fd);
    ::close(fd);
    return names;
}

std::vector<std::string> SafePath::entries(int folder) {
    std::vector<std::string> names;
    // A stream of its own, so the caller's descriptor stays open; the copy shares the position.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return names;
    // On success the stream owns the copy and closedir closes it; on failure the copy is still
    // ours to close.
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return names;
    }
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

std::vector<std::string> SafePath::sortedEntries(const std::string& folder) {
    auto names = entries(folder);
    std::sort(names.begin(), names.end());  // byte order, not the locale's collation
    return names;
}

// A folder is visited before its entries. A path that has vanished by the time it is reached is
// skipped without a visit.
void SafePath::walk(const std::string& path, const std::function<void(const std::string&, const struct stat&)>& visit) {
    const auto s = status(path);
    if (!s) return;
    visit(path, *s);
    if (!S_ISDIR(s->st_mode)) return;
    for (const auto& name : entries(path)) walk(withSlash(path) + name, visit);
}

std::uint64_t SafePath::allocated(const struct stat& status) {
    return status.st_blocks > 0 ? static_cast<std::uint64_t>(status.st_blocks) * 512 : 0;
}

std::uint64_t SafePath::removeEntry(const std::string& name, int folder) {
    struct stat s {};
    if (::fstatat(folder, name.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) return 0;
    if (!S_ISDIR(s.st_mode)) return ::unlinkat(folder, name.c_str(), 0) == 0 ? allocated(s) : 0;

    const int fd = openFolder(folder, name);
    if (fd < 0) return 0;
    std::uint64_t freed = 0;
    // The names are collected before the first removal, so deleting does not disturb a listing in
    // progress. Each level keeps its descriptor open until its children are done, and the folder's
    // own blocks are not added to the sum.
    for (const auto& child : entries(fd)) freed += removeEntry(child, fd);
    ::close(fd);
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);  // fails, as it should, when something stayed
    return freed;
}

int SafePath::openFolder(int folder, const std::string& name) {
    return ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::uint64_t SafePath::remove(const std::string& path, const std::string& root) {
    const auto resolved = resolve(path, root);
    const auto realRoot = real(root);
    if (!resolved || !realRoot) return 0;
    const auto slash = resolved->rfind('/');
    const std::string name = resolved->substr(slash + 1);
    // The resolved parent is the real root or lies below it; walk down to it from the root.
    std::string below = resolved->substr(0, slash);
    // For root "/home/u" and entry "/home/u/a/b/c" this leaves "a/b"; for an entry directly in the
    // root it leaves nothing and the loop below is skipped.
    below = below.size() > realRoot->size() ? below.substr(withSlash(*realRoot).size()) : "";

    int fd = ::open(realRoot->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::size_t at = 0;
    // With "a/b" the steps open "a" (0 to 1), then "b" (2 to 3), and at becomes 4, which ends the
    // loop. Each parent is closed once its child is open or has failed, so one descriptor is left
    // at most.
    while (fd >= 0 && at < below.size()) {
        const auto end = std::min(below.find('/', at), below.size());
        const int next = openFolder(fd, below.substr(at, end - at));
        ::close(fd);
        fd = next;
        at = end + 1;
    }
    if (fd < 0) return 0;
    const auto freed = removeEntry(name, fd);
    ::close(fd);
    return freed;
}

std::uint64_t SafePath::size(const std::string& path) {
    std::uint64_t total = 0;
    // Folders count with their own blocks here, so the total can exceed what remove reports for
    // the same path.
    walk(path, [&](const std::string&, const struct stat& s) { total += allocated(s); });
    return total;
}

}  // namespace kettlemoor
