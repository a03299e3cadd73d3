/*
 * Works out where an update would be placed and whether that place can be written to, without
 * touching the disk.
 */
#include "Kettlemoor/Updates/Release/UpdateInstall.hpp"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fmt/format.h>

#include <random>

#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"

namespace kettlemoor::UpdateInstall {
namespace {

bool onReadOnlyFileSystem(const std::filesystem::path& path) {
    struct statvfs info {};
    // A failed statvfs counts as not read-only, leaving the decision to the writable test in plan.
    return ::statvfs(path.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

std::string randomTag() {
    std::random_device random;
    return fmt::format("{:08X}", static_cast<std::uint32_t>(random()));
}

}  // namespace

bool folderWritable(const std::filesystem::path& folder) {
    // Creating or renaming entries needs both write and search permission on the folder.
    // AT_EACCESS tests the effective user, as the later file operations will.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

Swap plan(const std::filesystem::path& running, const WritableTest& writable) {
    if (!ProgramBundle::at(running)) throw UpdateError(UpdateError::notBundled);
    // A path ending in a slash has no filename, and its parent_path is the bundle itself. Without
    // this step, folder would be the bundle instead of the folder holding it.
    const auto target = running.has_filename() ? running : running.parent_path();
    const auto folder = target.parent_path();
    if (onReadOnlyFileSystem(target) || !writable(folder)) throw UpdateError(UpdateError::notWritable);
    const std::string tag = randomTag();
    const auto sibling = [&](const char* role) {
        return folder / fmt::format(".{}-{}-{}{}", target.stem().string(), role, tag, target.extension().string());
    };
    return {target, sibling("old"), sibling("new")};
}

}  // namespace kettlemoor::UpdateInstall
