/*
 * Unpacks a zip archive held in memory into a folder, checking each entry before its data is
 * written. The entry list is read first, then entries are handled in order: flags and sizes, name,
 * file type, folder, running total, data, checksum, file. Every refusal is thrown as the one error
 * type, including failures of the zip reader, so a caller needs a single catch for them. Entries
 * handled before a refusal are not removed.
 */
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateArchive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Packs/ZipReader.hpp"

namespace kettlemoor {
namespace {

[[noreturn]] void refuse(const std::string& why) { throw UpdateArchiveError("update archive: " + why); }

// The parts of a safe relative name; empty when the name may not be used.
std::vector<std::string> safeParts(std::string_view name) {
    std::vector<std::string> parts;
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return {};
    }
    // "a/b" gives a and b; "a//b", "./a" and "a/../b" give an empty list, which the caller
    // refuses. For the last part, end is the size of the name, so start moves past it and the loop
    // ends.
    std::size_t start = 0;
    while (start < name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

void writeNew(const std::filesystem::path& path, std::string_view data, mode_t mode) {
    // O_EXCL makes an existing path an error, which is how a name given twice is refused instead
    // of overwriting the first file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) refuse(std::string(std::strerror(errno)) + ": " + path.string());
    std::size_t written = 0;
    while (written < data.size()) {
        // A write may take only part of the data, so the loop goes on from what was written and
        // retries after a signal.
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            refuse("cannot write " + path.string());
        }
        written += static_cast<std::size_t>(n);
    }
    // The umask may have taken bits the archive asked for.
    if (::fchmod(fd, mode) != 0 || ::close(fd) != 0) refuse("cannot write " + path.string());
}

}  // namespace

void extractZip(std::string_view archive, const std::filesystem::path& folder, std::size_t maxBytes,
                std::size_t maxEntries) {
    std::vector<ZipReader::Entry> entries;
    try {
        entries = ZipReader::entries(archive, maxEntries);
    } catch (const GPTPet::Failure& failure) {
        refuse(failure.what());
    }

    std::size_t total = 0;
    for (const auto& entry : entries) {
        const std::string& name = entry.name;
        if (entry.flags & 0x1) refuse("encrypted entry");
        if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || entry.offset == 0xFFFFFFFF) {
            refuse("ZIP64 is not supported");
        }
        const std::string_view bare = std::string_view(name).substr(0, name.ends_with('/') ? name.size() - 1 : name.size());
        const auto parts = safeParts(bare);
        if (parts.empty()) refuse("unsafe name: " + name);
        // The upper byte 3 marks an entry made on Unix, whose mode sits in the upper 16 bits of
        // the attributes: 0x81ED0000 gives 0100755, a regular file that is written as 0755. For
        // other systems the mode is 0, which passes as a plain file and gives 0644.
        const mode_t unixMode = entry.madeBy >> 8 == 3 ? static_cast<mode_t>(entry.externalAttributes >> 16) : 0;
        const mode_t type = unixMode & S_IFMT;
        const bool isFolder = name.ends_with('/') || type == S_IFDIR;
        if (type != 0 && type != S_IFREG && type != S_IFDIR) refuse("not a plain file: " + name);

        std::filesystem::path target = folder;
        for (const auto& part : parts) target /= part;
        std::error_code error;
        std::filesystem::create_directories(isFolder ? target : target.parent_path(), error);
        if (error) refuse("cannot make folder for " + name);
        if (isFolder) continue;

        total += entry.size;
        // Tested on the declared size before the entry is read, so the entry that crosses the
        // limit is not unpacked.
        if (total > maxBytes) refuse("too large");
        if (entry.method != 0 && entry.method != 8) refuse("unsupported compression");
        std::string data;
        try {
            data = ZipReader::read(entry, archive, entry.size);
        } catch (const GPTPet::Failure& failure) {
            refuse(failure.what() + (": " + name));
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())) != entry.crc32) {
            refuse("checksum mismatch: " + name);
        }
        writeNew(target, data, (unixMode & 0111) ? 0755 : 0644);
    }
}

}  // namespace kettlemoor
