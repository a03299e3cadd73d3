/*
 * Unpacks a ZIP held in memory into a folder, throwing UpdateArchiveError at the first thing it
 * does not accept. extractZip finds the end record, walks the central directory it points to, and
 * for each entry checks the name and type, unpacks the data, compares the checksum and only then
 * creates the file. All reads of the archive's fields go through Reader, which checks bounds.
 * Entries are written one at a time, so a refusal midway leaves the earlier ones in the folder.
 */
#include "Kettlemoor/App/SelfUpdateArchive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kettlemoor {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;

[[noreturn]] void refuse(const std::string& why) { throw UpdateArchiveError("update archive: " + why); }

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // Little-endian: the bytes 50 4B 05 06 read as 0x06054b50.
    std::uint32_t u32(std::size_t at) const { return u16(at) | std::uint32_t{u16(at + 2)} << 16; }
    std::uint16_t u16(std::size_t at) const {
        need(at, 2);
        return static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
    }
    // The result is a view into the archive, not a copy, so the archive must outlive it.
    std::string_view slice(std::size_t at, std::size_t length) const {
        need(at, length);
        return bytes_.substr(at, length);
    }
    std::size_t size() const { return bytes_.size(); }

private:
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    void need(std::size_t at, std::size_t length) const {
        // Subtracting after the first test avoids the wrap-around that at + length could have with
        // a huge length.
        if (at > bytes_.size() || length > bytes_.size() - at) refuse("truncated");
    }
    std::string_view bytes_;
};

// Searches backwards, because a comment of up to 0xFFFF bytes may follow the end record. The
// signature could also occur by chance, so the comment length must reach exactly to the end of the
// archive. With 122 bytes and no comment, the match is at 100: 100 + 22 + 0 = 122.
std::size_t findEnd(const Reader& zip) {
    if (zip.size() < kEndSize) refuse("no end record");
    const std::size_t last = zip.size() - kEndSize;
    const std::size_t first = last > 0xFFFF ? last - 0xFFFF : 0;
    // The decrement happens after the comparison and before the body, so the body sees last down
    // to first, including 0, without the unsigned index wrapping inside it.
    for (std::size_t at = last + 1; at-- > first;) {
        if (zip.u32(at) == kEndSignature && at + kEndSize + zip.u16(at + 20) == zip.size()) return at;
    }
    refuse("no end record");
}

// The parts of a safe relative name; empty when the name may not be used.
std::vector<std::string> safeParts(std::string_view name) {
    std::vector<std::string> parts;
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return {};
    }
    std::size_t start = 0;
    while (start < name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        // "a/b" gives two parts, while "a//b", "./a" and "a/../b" give none. One bad part rejects
        // the whole name rather than being dropped from it.
        if (part.empty() || part == "." || part == "..") return {};
        parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

// Expects the data to unpack to exactly size bytes. The buffer is fixed at that length, so a
// longer stream cannot reach Z_STREAM_END and a shorter one fails the count.
std::string inflated(std::string_view compressed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate, as ZIP entries carry no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) refuse("inflate");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != size) refuse("bad compressed data");
    return out;
}

void writeNew(const std::filesystem::path& path, std::string_view data, mode_t mode) {
    // O_EXCL makes an existing path an error, even a link, so a name that occurs twice in the
    // archive is refused instead of overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) refuse(std::string(std::strerror(errno)) + ": " + path.string());
    std::size_t written = 0;
    // write may take only part of the data, and a signal may interrupt it; both cases continue
    // from the bytes already written.
    while (written < data.size()) {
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
    const Reader zip(archive);
    const std::size_t end = findEnd(zip);
    const std::size_t entries = zip.u16(end + 10);
    std::size_t at = zip.u32(end + 16);
    // These all-ones values mark fields whose real value is in a ZIP64 record.
    if (entries == 0xFFFF || at == 0xFFFFFFFF) refuse("ZIP64 is not supported");
    if (entries > maxEntries) refuse("too many entries");

    std::size_t total = 0;
    for (std::size_t index = 0; index < entries; ++index) {
        if (zip.u32(at) != kCentralSignature) refuse("bad central directory");
        const unsigned madeBy = zip.u16(at + 4) >> 8;
        const unsigned flags = zip.u16(at + 8);
        const unsigned method = zip.u16(at + 10);
        const std::uint32_t crc = zip.u32(at + 16);
        const std::size_t compressedSize = zip.u32(at + 20);
        const std::size_t size = zip.u32(at + 24);
        const std::size_t nameLength = zip.u16(at + 28);
        const std::size_t extraLength = zip.u16(at + 30);
        const std::size_t commentLength = zip.u16(at + 32);
        const std::uint32_t external = zip.u32(at + 38);
        const std::size_t localAt = zip.u32(at + 42);
        const std::string_view name = zip.slice(at + 46, nameLength);
        // Moves to the next record before any check, so the continue for folders below needs no
        // step of its own.
        at += 46 + nameLength + extraLength + commentLength;

        if (flags & 0x1) refuse("encrypted entry");
        if (compressedSize == 0xFFFFFFFF || size == 0xFFFFFFFF || localAt == 0xFFFFFFFF) {
            refuse("ZIP64 is not supported");
        }
        const auto parts = safeParts(name.ends_with('/') ? name.substr(0, name.size() - 1) : name);
        if (parts.empty()) refuse("unsafe name: " + std::string(name));
        // Only entries made on Unix (3) carry a file mode, in the top 16 bits. 0x81ED0000 gives
        // 0100755, a regular executable file. Other systems give 0, which counts as a plain file
        // unless the name ends in a slash.
        const mode_t unixMode = madeBy == 3 ? static_cast<mode_t>(external >> 16) : 0;
        const mode_t type = unixMode & S_IFMT;
        const bool isFolder = name.ends_with('/') || type == S_IFDIR;
        // Links are refused here, so no entry can plant one that a later entry's path would pass
        // through.
        if (type != 0 && type != S_IFREG && type != S_IFDIR) refuse("not a plain file: " + std::string(name));

        std::filesystem::path target = folder;
        for (const auto& part : parts) target /= part;
        std::error_code error;
        std::filesystem::create_directories(isFolder ? target : target.parent_path(), error);
        if (error) refuse("cannot make folder for " + std::string(name));
        if (isFolder) continue;

        // The declared size is counted before unpacking, because inflated allocates that much at
        // once.
        total += size;
        if (total > maxBytes) refuse("too large");
        if (zip.u32(localAt) != kLocalSignature) refuse("bad local header");
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the central one, so the data offset must use these. An entry at 0 with lengths 5 and 28
        // starts its data at 63.
        const std::size_t dataAt = localAt + 30 + zip.u16(localAt + 26) + zip.u16(localAt + 28);
        const std::string_view stored = zip.slice(dataAt, compressedSize);
        std::string data;
        if (method == 0) {
            if (compressedSize != size) refuse("bad stored entry");
            data.assign(stored);
        } else if (method == 8) {
            data = inflated(stored, size);
        } else {
            refuse("unsupported compression");
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())) != crc) {
            refuse("checksum mismatch: " + std::string(name));
        }
        // Of the archive's mode only the execute bits matter: any of them gives 0755, otherwise
        // 0644. Set-user-ID and similar bits are dropped.
        writeNew(target, data, (unixMode & 0111) ? 0755 : 0644);
    }
}

}  // namespace kettlemoor
