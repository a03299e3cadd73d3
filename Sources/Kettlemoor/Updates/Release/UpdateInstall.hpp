#pragma once

#include <filesystem>
#include <functional>

namespace kettlemoor::UpdateInstall {

// Where an update would go: the running bundle's folder, and two hidden siblings sharing one
// random tag: ".<base>-old-<TAG><ext>" for the running bundle moved aside and
// ".<base>-new-<TAG><ext>" for the new one waiting.
struct Swap {
    std::filesystem::path target;
    std::filesystem::path parked;
    std::filesystem::path staged;

    friend bool operator==(const Swap&, const Swap&) = default;
};

using WritableTest = std::function<bool(const std::filesystem::path& folder)>;

// Whether this process may create and rename entries in folder.
bool folderWritable(const std::filesystem::path& folder);

// Throws UpdateError::notBundled when running is not a program bundle, notWritable when it sits
// on a read-only file system (a mounted image) or its folder is not writable. Creates nothing.
Swap plan(const std::filesystem::path& running, const WritableTest& writable = folderWritable);

}  // namespace kettlemoor::UpdateInstall
