#include "Kettlemoor/Cleaner/Clean/CleanerDeletion.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"

namespace kettlemoor {
namespace {

bool within(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder.ends_with('/') ? folder : folder + "/");
}

// Whether deleting the path would touch one of the folders: it lies in one or holds one.
bool touches(const std::string& path, const std::vector<std::string>& keep) {
    return std::any_of(keep.begin(), keep.end(), [&](const std::string& folder) {
        const std::string real = SafePath::real(folder).value_or(folder);
        return within(path, folder) || within(folder, path) || within(path, real) || within(real, path);
    });
}

bool isProjectFolder(const std::string& path, const std::string& root) {
    return path.substr(path.rfind('/') + 1) == "node_modules" && SafePath::isDirectory(path) &&
           SafePath::resolve(path, root).has_value();
}

// Removes every entry of the folder `name` of the open Trash; false when it could not be opened
// or something stayed. A missing folder has nothing in it.
bool emptyFolder(int trash, const char* name, std::uint64_t& freed) {
    const int fd = SafePath::openFolder(trash, name);
    if (fd < 0) return errno == ENOENT;
    for (const auto& entry : SafePath::entries(fd)) freed += SafePath::removeEntry(entry, fd);
    const bool empty = SafePath::entries(fd).empty();
    ::close(fd);
    return empty;
}

}  // namespace

std::uint64_t CleanerDeletion::remove(const std::vector<CleanTarget>& groups, const std::vector<std::string>& keep) {
    std::uint64_t freed = 0;
    for (const auto& group : groups) {
        if (group.kind == CleanTarget::Kind::trash || group.blocked) continue;
        for (const auto& path : group.paths) {
            if (group.kind == CleanTarget::Kind::nodeModules && !isProjectFolder(path, group.root)) continue;
            const auto resolved = SafePath::resolve(path, group.root);
            if (!resolved || touches(*resolved, keep) || touches(path, keep)) continue;
            freed += SafePath::remove(path, group.root);
        }
    }
    return freed;
}

CleanerDeletion::Emptied CleanerDeletion::emptyTrash(const std::string& trash) {
    Emptied result;
    const int fd = ::open(trash.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        result.emptied = errno == ENOENT;
        return result;
    }
    const bool files = emptyFolder(fd, "files", result.freed);
    const bool info = emptyFolder(fd, "info", result.freed);
    // The sizes of trashed folders, cached for file managers; stale once they are gone.
    if (files) ::unlinkat(fd, "directorysizes", 0);
    ::close(fd);
    result.emptied = files && info;
    return result;
}

}  // namespace kettlemoor
