#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace kettlemoor {

struct UpdateArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Unpacks the update's zip archive from the bytes that were checked (never from a file that
// could have changed since) into folder, an empty folder of our own. Only stored and deflated
// regular files and folders are taken, each under a relative name without "." or ".." parts;
// links, devices, encrypted or ZIP64 entries, a bad checksum, a name given twice, more than
// maxEntries entries or more than maxBytes unpacked refuse the whole archive. Files are made
// 0644, or 0755 when the archive marks them executable. Throws UpdateArchiveError; what was
// written until then stays in folder.
void extractZip(std::string_view archive, const std::filesystem::path& folder, std::size_t maxBytes,
                std::size_t maxEntries = 20'000);

}  // namespace kettlemoor
