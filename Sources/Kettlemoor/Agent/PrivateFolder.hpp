#pragma once

#include <filesystem>
#include <string_view>

namespace kettlemoor {

// A fresh folder that only this user can enter (0700), in the user's runtime folder when there is
// one (the shared /tmp is readable by every account), removed with its contents when dropped.
// Throws std::system_error when it cannot be made.
class PrivateFolder {
public:
    explicit PrivateFolder(std::string_view prefix);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kettlemoor
