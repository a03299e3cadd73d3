/*
 * Turns a zip archive held in a byte string into a list of entries and, on request, into the bytes
 * of one of them. Listing searches backwards for the end record, follows it to the central
 * directory and walks the records there. Reading takes an Entry from that list, goes to its local
 * header and copies or inflates what follows. Archive fields are read through Bytes, which checks
 * the range first. Nothing is kept between calls, so read needs the same archive that entries was
 * given.
 */
#include "Kettlemoor/Sprite/Packs/ZipReader.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

// The signatures as u32 gives them, low byte first: this one lies in the archive as 50 4B 05 06.
constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t centralSignature = 0x02014b50;
constexpr std::uint32_t localSignature = 0x04034b50;
// The record sizes cover the fixed parts; names, extra fields and comments come on top.
constexpr std::size_t endRecordBytes = 22;
constexpr std::size_t centralRecordBytes = 46;
constexpr std::size_t longestComment = 65'535;

[[noreturn]] void unreadable() { throw GPTPet::Failure(tessel::L("zip 파일을 읽지 못했어요.")); }

// Every read is bounds-checked, so a truncated archive or a field pointing outside it ends in
// the one general failure.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    std::uint16_t u16(std::size_t at) const {
        need(at, 2);
        return static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
    }
    // The high half is widened before the shift, as shifting it as an int could reach the sign
    // bit.
    std::uint32_t u32(std::size_t at) const { return u16(at) | std::uint32_t{u16(at + 2)} << 16; }
    std::string_view slice(std::size_t at, std::size_t length) const {
        need(at, length);
        return bytes_.substr(at, length);
    }
    std::size_t size() const { return bytes_.size(); }

private:
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    void need(std::size_t at, std::size_t length) const {
        // Comparing length with the room left avoids at + length, which could wrap round. The
        // first test keeps the subtraction from going below zero.
        if (at > bytes_.size() || length > bytes_.size() - at) unreadable();
    }
    std::string_view bytes_;
};

// An archive comment may follow the end record, so the search starts at the last place the record
// fits and moves towards the front. With 100 bytes that is 78 down to 0.
std::size_t findEndRecord(const Bytes& zip) {
    if (zip.size() < endRecordBytes) unreadable();
    const std::size_t last = zip.size() - endRecordBytes;
    const std::size_t first = last > longestComment ? last - longestComment : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (zip.u32(at) == endSignature) return at;
    }
    unreadable();
}

// The name counts as UTF-8 when decoding it to code points and encoding those again gives back the
// same bytes.
bool isUTF8(std::string_view bytes) { return tessel::text::encodeUTF8(tessel::text::codePoints(bytes)) == bytes; }

// One raw deflate stream over the compressed bytes.
class Inflater {
public:
    explicit Inflater(std::string_view compressed) {
        // Negative window bits tell zlib to expect bare deflate data, without a zlib header or
        // checksum.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) unreadable();
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
        stream_.avail_in = static_cast<uInt>(compressed.size());
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    int into(char* out, std::size_t room, int flush) {
        stream_.next_out = reinterpret_cast<Bytef*>(out);
        stream_.avail_out = static_cast<uInt>(room);
        return inflate(&stream_, flush);
    }
    std::size_t produced() const { return stream_.total_out; }

private:
    z_stream stream_{};
};

// How many bytes the data unfolds into, counted without keeping them, up to one past most.
std::size_t unfoldedBytes(std::string_view compressed, std::size_t most) {
    Inflater stream(compressed);
    std::string scratch(64 * 1024, '\0');
    int result = Z_OK;
    while (result == Z_OK && stream.produced() <= most) result = stream.into(scratch.data(), scratch.size(), Z_NO_FLUSH);
    // Data that is damaged, cut short or still running past the limit leaves the loop with another
    // result and is refused here.
    if (result != Z_STREAM_END) unreadable();
    return stream.produced();
}

// The data is unfolded once without keeping it, and the room for it is made only once it has
// given exactly the declared size: a few bytes that claim gigabytes take no memory for them.
std::string inflated(std::string_view compressed, std::size_t size) {
    // zlib counts its input and output in uInt, so a larger size would be cut off by the casts in
    // Inflater.
    if (compressed.size() > std::numeric_limits<uInt>::max() || size > std::numeric_limits<uInt>::max()) unreadable();
    if (unfoldedBytes(compressed, size) != size) unreadable();
    std::string out(size, '\0');
    // Counting used up the first stream, so the data is inflated again from its start, now in one
    // call into a buffer of the exact size.
    Inflater stream(compressed);
    if (stream.into(out.data(), out.size(), Z_FINISH) != Z_STREAM_END || stream.produced() != size) unreadable();
    return out;
}

}  // namespace

std::vector<ZipReader::Entry> ZipReader::entries(std::string_view archive, std::size_t mostEntries) {
    const Bytes zip(archive);
    const std::size_t end = findEndRecord(zip);
    const std::size_t count = zip.u16(end + 10);
    if (count > mostEntries) throw GPTPet::Failure(tessel::L("zip 안에 파일이 너무 많아요."));
    std::size_t at = zip.u32(end + 16);
    // The central directory lies before the end record: a count of more records than that room
    // holds is refused before anything is set aside for them.
    if (at > end || count > (end - at) / centralRecordBytes) unreadable();

    std::vector<Entry> listed;
    listed.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        if (zip.u32(at) != centralSignature) unreadable();
        const std::size_t nameLength = zip.u16(at + 28);
        const std::size_t extraLength = zip.u16(at + 30);
        const std::size_t commentLength = zip.u16(at + 32);
        const std::string_view name = zip.slice(at + centralRecordBytes, nameLength);
        if (!isUTF8(name)) unreadable();
        if (!isSafe(name)) throw GPTPet::Failure(tessel::L("zip 안에 폴더 밖을 가리키는 경로가 있어서 열지 않았어요."));
        Entry entry;
        entry.name = std::string(name);
        entry.madeBy = zip.u16(at + 4);
        entry.flags = zip.u16(at + 8);
        entry.method = zip.u16(at + 10);
        entry.crc32 = zip.u32(at + 16);
        entry.compressedSize = zip.u32(at + 20);
        entry.size = zip.u32(at + 24);
        entry.externalAttributes = zip.u32(at + 38);
        entry.offset = zip.u32(at + 42);
        listed.push_back(std::move(entry));
        // The three variable parts follow the fixed 46 bytes: with a name of 10 bytes and no extra
        // field or comment, the next record begins 56 bytes on.
        at += centralRecordBytes + nameLength + extraLength + commentLength;
    }
    return listed;
}

std::string ZipReader::read(const Entry& entry, std::string_view archive, std::size_t maxBytes) {
    const Bytes zip(archive);
    if (entry.size > maxBytes || entry.compressedSize > zip.size()) unreadable();
    if (zip.u32(entry.offset) != localSignature) unreadable();
    // The local header has name and extra lengths of its own, which may differ from those in the
    // central directory, so the data is found with the local ones.
    const std::size_t dataAt = entry.offset + 30 + zip.u16(entry.offset + 26) + zip.u16(entry.offset + 28);
    const std::string_view data = zip.slice(dataAt, entry.compressedSize);
    switch (entry.method) {
        // An entry declared empty gives an empty string without starting zlib.
        case 8: return entry.size < 1 ? std::string() : inflated(data, entry.size);
        case 0:
            if (data.size() != entry.size) unreadable();
            return std::string(data);
        default: unreadable();
    }
}

bool ZipReader::isSafe(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find_first_of("\\:") != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view piece = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // Whole pieces are compared, so "a/../b" is refused while "a..b/c" passes.
        if (piece == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace kettlemoor
