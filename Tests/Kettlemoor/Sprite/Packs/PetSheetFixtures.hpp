/*
 * Makes the input files that sprite tests read: zip archives, drawn sheets, and PNG or WebP
 * pictures, along with plain file reading and writing. Archives and pictures are returned as byte
 * strings, so a test can alter them or pass them to writeFile. For a sheet, fullRows or a
 * hand-written list names the cells, sheetPicture draws them, and sheetPNG or webp encodes the
 * result.
 */
#pragma once

#include <stdlib.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <webp/encode.h>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Support/TempFolder.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::test {

// The text of the GPTPet::Failure that body throws, or "no failure".
inline std::string failureOf(const std::function<void()>& body) {
    // Only GPTPet::Failure is turned into text; an exception of another type passes through to the
    // test.
    try {
        body();
    } catch (const GPTPet::Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

using testsupport::TempFolder;

// Replaces a file that is already there. Binary mode keeps image bytes unchanged, and the
// temporary stream closes at the end of its statement, so the file can be read as soon as this
// returns.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// that need to tell them apart must check for the file itself.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ZipItem {
    // With the defaults an item is stored uncompressed and declares its true size.
    ZipItem(std::string name, std::string data, bool deflate = false, std::optional<std::uint32_t> declaredSize = {})
        : name(std::move(name)), data(std::move(data)), deflate(deflate), declaredSize(declaredSize) {}
    std::string name;
    std::string data;
    bool deflate;
    std::optional<std::uint32_t> declaredSize;  // what the headers claim, when not the data's size
};

// Each static function below turns one knob and leaves the others neutral, so a test changes a
// single thing about the archive.
struct ZipShape {
    std::optional<std::uint16_t> announced;  // the end record's entry count
    std::string comment;
    std::uint16_t localExtra = 0;  // extra bytes in each local header only

    static ZipShape announcing(std::uint16_t count) { return {count, {}, 0}; }
    // The end record holds the comment's length in 16 bits, so lengths up to 65535 are written
    // exactly.
    static ZipShape commented(std::size_t length) { return {{}, std::string(length, 'c'), 0}; }
    static ZipShape localExtraOf(std::uint16_t length) { return {{}, {}, length}; }
};

inline std::string rawDeflate(const std::string& data) {
    z_stream stream{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, which is
    // the form zip entries hold.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is an upper limit on the packed size, so one deflate call with Z_FINISH has
    // room to complete; the string is then cut to what was written.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A zip archive built the way archivers write them, with knobs to damage it.
inline std::string makeZip(const std::vector<ZipItem>& items, const ZipShape& shape = {{}, {}, 0}) {
    // Local entries and the central directory grow side by side in one pass and are joined at the
    // end, since the directory has to follow all the entries.
    std::string local, central;
    // Writes the low byte first and drops what is above 16 bits: 0x1234 becomes 34 12.
    auto u16 = [](std::string& out, std::uint32_t v) { out += {char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto u32 = [&](std::string& out, std::uint32_t v) { u16(out, v & 0xFFFF), u16(out, v >> 16); };
    for (const auto& item : items) {
        const std::string data = item.deflate ? rawDeflate(item.data) : item.data;
        // The checksum covers the data before compression, as zip requires, so it uses item.data
        // and not the packed bytes.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(item.data.data()), static_cast<uInt>(item.data.size())));
        // Only the unpacked size can be misstated; the packed size below stays true, so the
        // entry's bytes can still be found.
        const auto size = item.declaredSize.value_or(static_cast<std::uint32_t>(item.data.size()));
        const auto packed = static_cast<std::uint32_t>(data.size());
        const auto method = item.deflate ? 8u : 0u;
        const auto nameLength = static_cast<std::uint32_t>(item.name.size());
        // Has to be taken before this entry is appended. The local part opens the archive, so its
        // length so far is the file offset of the entry's header.
        const auto offset = static_cast<std::uint32_t>(local.size());
        u32(local, 0x04034b50), u16(local, 20), u16(local, 0), u16(local, method), u32(local, 0);
        u32(local, crc), u32(local, packed), u32(local, size), u16(local, nameLength), u16(local, shape.localExtra);
        local += item.name + std::string(shape.localExtra, 'e') + data;
        u32(central, 0x02014b50), u16(central, 3 << 8 | 20), u16(central, 20), u16(central, 0), u16(central, method);
        u32(central, 0), u32(central, crc), u32(central, packed), u32(central, size), u16(central, nameLength);
        // The directory gives an extra length of 0 even when the local header has extra bytes. A
        // reader therefore finds the data only if it takes that length from the local header. The
        // shifted value marks a regular Unix file with mode 644.
        u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0), u32(central, 0100644u << 16);
        u32(central, offset);
        central += item.name;
    }
    std::string end;
    // An announced count replaces the real one in both count fields of the end record, while the
    // directory itself stays complete.
    const auto count = shape.announced.value_or(static_cast<std::uint16_t>(items.size()));
    u32(end, 0x06054b50), u16(end, 0), u16(end, 0), u16(end, count), u16(end, count);
    // The directory's size and its offset, which equals the length of all local entries because it
    // starts right after them.
    u32(end, static_cast<std::uint32_t>(central.size())), u32(end, static_cast<std::uint32_t>(local.size()));
    u16(end, static_cast<std::uint32_t>(shape.comment.size()));
    return local + central + end + shape.comment;
}

// A sheet of the given size with the listed cells drawn: each a filled square of side pixels of
// opaque colour in its cell's top left corner, one pixel in.
struct DrawnCell {
    DrawnCell(int row, int column, int side = 4, std::uint8_t red = 200) : row(row), column(column), side(side), red(red) {}
    int row, column, side;
    std::uint8_t red;
};

inline tessel::RGBAImage sheetPicture(int width, int height, const std::vector<DrawnCell>& drawn) {
    auto sheet = *tessel::RGBAImage::blank(width, height);
    // The size must be one that GPTPet::grid accepts, since the result is used without a test.
    const auto grid = GPTPet::grid(width, height);
    for (const auto& cell : drawn) {
        // Cell edges are rounded because a cell's size need not be whole. In a 96 x 143 sheet, row
        // 2, column 3 starts at x 36, y 26, so a side of 4 fills x 37 to 40 and y 27 to 30.
        const int x0 = static_cast<int>(std::round(cell.column * grid->cellWidth));
        const int y0 = static_cast<int>(std::round(cell.row * grid->cellHeight));
        // Nothing clips the square, so side + 1 must fit the cell: at most 11 in a cell 12 wide.
        for (int y = y0 + 1; y < y0 + 1 + cell.side; ++y) {
            for (int x = x0 + 1; x < x0 + 1 + cell.side; ++x) {
                auto* pixel = &sheet.bytes[(static_cast<std::size_t>(y) * width + x) * 4];
                pixel[0] = cell.red, pixel[1] = 40, pixel[2] = 40, pixel[3] = 255;
            }
        }
    }
    return sheet;
}

// The smallest sheet shape the tests use: 8 columns of 12 x 13 pixels, 11 rows.
inline constexpr int smallWidth = 96;
inline constexpr int smallHeight = 143;

// Fills as many cells as rowFrames gives for each listed row, which must be a valid index there.
// Red rises by 10 per column, so column 3 has 130 and frames of a row can be told apart.
inline std::vector<DrawnCell> fullRows(const std::vector<int>& rows) {
    std::vector<DrawnCell> cells;
    for (const int row : rows) {
        for (int column = 0; column < GPTPet::rowFrames[static_cast<std::size_t>(row)]; ++column) {
            cells.push_back({row, column, 4, static_cast<std::uint8_t>(100 + 10 * column)});
        }
    }
    return cells;
}

// The picture as a lossless WebP file.
inline std::string webp(const tessel::RGBAImage& picture) {
    tessel::Frame straight = picture.bytes;
    // The picture's colours are multiplied by alpha, while WebP takes them straight, so they are
    // divided back on a copy. Half of alpha is added to round: 64 at alpha 128 gives (64 x 255 +
    // 64) / 128 = 128. Alpha 0 cannot be divided by and 255 changes nothing, so both are skipped.
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const unsigned alpha = straight[i + 3];
        for (std::size_t c = 0; c < 3 && alpha > 0 && alpha < 255; ++c)
            straight[i + c] = static_cast<std::uint8_t>(std::min(255u, (straight[i + c] * 255u + alpha / 2) / alpha));
    }
    std::uint8_t* out = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(straight.data(), picture.width, picture.height, 4 * picture.width, &out);
    // The encoder allocates its output, so the bytes are copied into the string before WebPFree
    // releases them.
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

inline std::string sheetPNG(const std::vector<DrawnCell>& drawn, int width = smallWidth, int height = smallHeight) {
    return GPTPet::png(sheetPicture(width, height, drawn));
}

}  // namespace kettlemoor::test
