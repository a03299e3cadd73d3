/*
 * Replaces an installed program's parts with staged ones by renaming, so that a failure midway can
 * be undone. swapIn describes each part as a Part, brings every new part beside its target, and
 * only then starts moving the installed ones. The two flags of a Part record how far its exchange
 * came, and the catch block reads them to walk back.
 */
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateSwap.hpp"

#include <unistd.h>

#include <string>
#include <vector>

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// The name stays in the target's own folder, so the later renames need no copy: "bin/moor" with
// role "new" in process 42 gives "bin/.moor.new-42".
fs::path beside(const fs::path& target, const char* role) {
    return target.parent_path() / ("." + target.filename().string() + "." + role + "-" + std::to_string(::getpid()));
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Moves from to to, copying across file systems.
void bring(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return;
    // Only a rename across file systems falls back to copying. Any other error ends the swap while
    // the installed parts are still untouched.
    if (error != std::errc::cross_device_link) throw fs::filesystem_error("cannot stage", from, to, error);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

struct Part {
    fs::path staged, target, fresh, old;
    bool oldMoved = false, freshMoved = false;
};

}  // namespace

void swapIn(const ProgramBundle& staged, const ProgramBundle& installed, const RenameStep& rename) {
    auto makePart = [](fs::path from, fs::path target) {
        return Part{from, target, beside(target, "new"), beside(target, "old"), false, false};
    };
    std::vector<Part> parts{makePart(staged.executable(), installed.executable()),
                            makePart(staged.resources(), installed.resources())};
    // A program of an older layout carries no modules: the installed ones stay.
    std::error_code error;
    if (fs::is_directory(staged.modules(), error)) parts.push_back(makePart(staged.modules(), installed.modules()));
    for (auto& part : parts) {
        removeQuietly(part.fresh);
        removeQuietly(part.old);
    }
    try {
        for (auto& part : parts) {
            fs::create_directories(part.target.parent_path());
            bring(part.staged, part.fresh);
        }
        for (auto& part : parts) {
            // An installed program of an older layout has no modules to put aside.
            if (fs::exists(fs::symlink_status(part.target))) {
                rename(part.target, part.old);
                part.oldMoved = true;
            }
            rename(part.fresh, part.target);
            part.freshMoved = true;
        }
    } catch (...) {
        // Undone in reverse order. The new part must give up the target's name before the old one
        // can return to it. Errors are ignored here so that the other parts still get their turn
        // and the exception that started this is the one rethrown.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            std::error_code ignored;
            if (it->freshMoved) fs::rename(it->target, it->fresh, ignored);
            if (it->oldMoved) fs::rename(it->old, it->target, ignored);
            removeQuietly(it->fresh);
        }
        throw;
    }
    for (const auto& part : parts) removeQuietly(part.old);
}

}  // namespace kettlemoor
