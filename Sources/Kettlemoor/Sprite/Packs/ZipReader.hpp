#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// Reads zip archives held whole in memory: lists the central directory and gives back the bytes
// of one stored or deflated entry. It never touches the file system. Every failure throws
// GPTPet::Failure with the text to show.
struct ZipReader {
    ZipReader() = delete;

    // One file (or folder, its name ending in "/") as the central directory describes it.
    struct Entry {
        std::string name;  // UTF-8, exactly as stored
        std::uint16_t method = 0;  // 0 stored, 8 deflate; others are listed but cannot be read
        std::size_t compressedSize = 0;
        std::size_t size = 0;
        std::size_t offset = 0;  // of the local file header
        // Read for callers with stricter rules of their own; the reader itself ignores them.
        std::uint16_t flags = 0;
        std::uint32_t crc32 = 0;
        std::uint16_t madeBy = 0;
        std::uint32_t externalAttributes = 0;
    };

    static constexpr std::size_t maxEntries = 200;

    // The entries in central-directory order. Refuses an archive announcing more than
    // mostEntries entries, and the whole listing when any name fails isSafe.
    static std::vector<Entry> entries(std::string_view archive, std::size_t mostEntries = maxEntries);
    // The entry's uncompressed bytes; refused before any work when its declared size is above
    // maxBytes, and whenever the data does not give exactly the declared size. No memory is set
    // aside for the entry before its data has been seen to unfold into that size.
    static std::string read(const Entry& entry, std::string_view archive, std::size_t maxBytes);
    // The name may be used as a path below a folder: not empty, not absolute, no backslash, no
    // colon and no ".." piece.
    static bool isSafe(std::string_view name);
};

}  // namespace kettlemoor
