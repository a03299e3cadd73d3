// Sprite/PetSheets holds the pet-sheet format: import, export, PNG.
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>
#include <webp/decode.h>

#include "Kettlemoor/Sprite/Packs/ZipReader.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Packs/PackArtPNG.hpp"
#include "TesselCore/Files/SafeFile.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

constexpr int drawnAlpha = 16;  // a pixel is drawn when its alpha is above this
// A cell with fewer drawn pixels than this counts as empty, so stray specks do not become frames.
constexpr int leastDrawnPixels = 8;
constexpr std::size_t longestName = 40;

// The text is the key for the translation lookup, so callers pass the Korean source and not a
// translated string. Being noreturn, it can end a switch case without a break.
[[noreturn]] void fail(std::string_view text) { throw GPTPet::Failure(tessel::L(text)); }
[[noreturn]] void notAPicture() { fail("그림을 읽지 못했어요. PNG 나 WebP 파일인지 확인해 주세요."); }
[[noreturn]] void notASheet() {
    fail("ChatGPT 펫 시트가 아니에요. 가로 8칸, 세로 11칸(1536x2288)이나 9칸(1536x1872)으로 나뉜 투명 PNG나 WebP 를 넣어 주세요.");
}

std::string lowercased(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which the
    // bytes of a Korean name can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "Sheet.PNG" gives ".png", and a name without an extension gives an empty string.
std::string extensionOf(const std::string& name) { return lowercased(fs::path(name).extension().string()); }

// The pet.json keys we read; a present key that is not text makes the file unreadable.
struct Manifest {
    // An empty optional means that the key was absent or null.
    std::optional<std::string> id, displayName, spritesheetPath;
};

std::optional<Manifest> decodeManifest(std::string_view bytes) {
    // The size is checked before parsing, so an oversized manifest costs no parsing work.
    if (bytes.size() > GPTPet::maxManifestBytes) return std::nullopt;
    const auto root = tessel::jsondepth::parse(bytes).value;
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    Manifest manifest;
    // Returns false just for a value of the wrong type. An absent or null key returns true and
    // leaves the optional empty, so {"id": null} is accepted while {"id": 5} rejects the whole
    // manifest.
    const auto text = [&](const char* key, std::optional<std::string>& into) {
        const auto found = root.find(key);
        if (found == root.end() || found->is_null()) return true;
        if (!found->is_string()) return false;
        into = found->get<std::string>();
        return true;
    };
    if (!text("id", manifest.id) || !text("displayName", manifest.displayName) ||
        !text("spritesheetPath", manifest.spritesheetPath)) {
        return std::nullopt;
    }
    return manifest;
}

// A file handed over from outside: a regular file (never a link, FIFO or device) of at most
// 50 MB, checked on the open descriptor.
std::string readOutsideFile(int folderFd, const std::string& name) {
    try {
        // AT_FDCWD marks a name that is a path of its own; with another descriptor the name is
        // looked up inside that open folder.
        return folderFd == AT_FDCWD ? tessel::readFileNoFollow(name, GPTPet::maxFileBytes)
                                    : tessel::readFileNoFollowAt(folderFd, name, GPTPet::maxFileBytes);
    } catch (const tessel::FileError& error) {
        switch (error.kind()) {
            case tessel::FileError::Kind::tooLarge: fail("파일이 너무 커요. 50MB 까지 넣을 수 있어요.");
            // A read error of the system goes on as a FileError, while the other kinds become a
            // GPTPet::Failure with a text for the user.
            case tessel::FileError::Kind::ioError: throw;
            default: fail("파일을 읽지 못했어요.");
        }
    }
}

using Loader = std::function<std::string(const std::string& entry)>;

// files maps a file name to what load takes to read it.
GPTPet::Source sourceFrom(const std::map<std::string, std::string>& files, const std::string& baseName,
                          const Loader& load) {
    // The manifest is read first because it may name the sheet. Having none is fine, but one that
    // cannot be decoded stops the import.
    std::optional<Manifest> manifest;
    if (const auto found = files.find("pet.json"); found != files.end()) {
        manifest = decodeManifest(load(found->second));
        if (!manifest) fail("pet.json 을 읽지 못했어요.");
    }
    std::optional<std::string> named;
    if (manifest && manifest->spritesheetPath) {
        const std::string& path = *manifest->spritesheetPath;
        // The manifest's path is used only when it is a bare file name. One with a slash, a
        // backslash or a leading dot is passed over without an error, and the standard names below
        // get their turn.
        if (path.find_first_of("/\\") == std::string::npos && !path.starts_with(".")) named = path;
    }
    std::vector<std::string> candidates;
    for (const auto& [name, entry] : files) {
        const std::string extension = extensionOf(name);
        if (extension == ".png" || extension == ".webp") candidates.push_back(name);
    }
    std::optional<std::string> sheet;
    // The first name that exists wins: the manifest's, then spritesheet.webp, then
    // spritesheet.png.
    for (const auto& name : {named, std::optional<std::string>("spritesheet.webp"), std::optional<std::string>("spritesheet.png")}) {
        if (name && files.contains(*name)) {
            sheet = files.at(*name);
            break;
        }
    }
    // With none of those names present, a picture is taken if it is the sole PNG or WebP. Two or
    // more would be a guess, so they end in the failure below.
    if (!sheet && candidates.size() == 1) sheet = files.at(candidates.front());
    if (!sheet) fail("펫 폴더나 zip 안에서 스프라이트 시트(spritesheet.webp 나 .png)를 찾지 못했어요.");

    // The file or folder name serves as the id until the manifest gives one.
    GPTPet::Source source{GPTPet::image(load(*sheet)), baseName, std::nullopt};
    if (manifest) {
        if (manifest->id) source.id = manifest->id;
        source.displayName = manifest->displayName;
    }
    return source;
}

GPTPet::Source readFolder(const fs::path& path, const std::string& baseName) {
    // O_NOFOLLOW refuses a link in the last part of the path and O_DIRECTORY anything but a
    // folder. Files are later opened relative to this descriptor, so listing and reading use the
    // same folder even if its path is renamed in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const tessel::FileDescriptor folder(fd);
    std::map<std::string, std::string> files;
    if (fd >= 0) {
        // closedir also closes the descriptor it was given, so the listing gets a duplicate and fd
        // stays open for the reads.
        if (DIR* listing = ::fdopendir(::dup(fd))) {
            while (const dirent* entry = ::readdir(listing)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") files.emplace(name, name);
            }
            ::closedir(listing);
        }
    }
    return sourceFrom(files, baseName, [&](const std::string& name) {
        if (fd < 0) fail("파일을 읽지 못했어요.");
        return readOutsideFile(fd, name);
    });
}

// Splits at slashes and drops empty pieces: "pet//a.png" gives "pet" and "a.png", and "/" gives
// nothing.
std::vector<std::string> pieces(std::string_view name) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Without another slash, find gives npos and min turns that into the end of the name. The
        // last piece is then taken, and start moves past the end, which stops the loop.
        const std::size_t slash = std::min(name.find('/', start), name.size());
        if (slash > start) found.emplace_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    return found;
}

GPTPet::Source readZip(const std::string& archive, const std::string& baseName) {
    const auto entries = ZipReader::entries(archive);
    std::map<std::string, std::string> files;
    for (const auto& entry : entries) {
        const auto parts = pieces(entry.name);
        // Files at the top or one folder down are considered, so "pet/spritesheet.png" counts and
        // "a/b/c.png" does not. Names with "._" are skipped, as macOS puts such companion files
        // into its archives.
        if (parts.size() >= 3 || entry.name.ends_with('/') || entry.name.find("._") != std::string::npos) continue;
        // The key is the bare file name and the value the full entry name. emplace keeps an
        // existing key, so of "a/pet.json" and "b/pet.json" the one listed first is used.
        files.emplace(parts.empty() ? entry.name : parts.back(), entry.name);
    }
    return sourceFrom(files, baseName, [&](const std::string& name) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.name == name; });
        if (found == entries.end()) notASheet();
        return ZipReader::read(*found, archive, GPTPet::maxFileBytes);
    });
}

// The caller must make sure that four bytes exist from at on. The bytes 00 00 06 00 give 1536.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

unsigned littleEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    unsigned value = 0;
    // Runs from the last byte to the first, so 00 06 gives 1536. The caller checks the range, and
    // count may be at most 4 for the result to fit.
    for (std::size_t i = count; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

enum class PictureType { png, webp };

struct PictureHeader {
    PictureType type;
    std::uint32_t width = 0, height = 0;
};

// The type and the pixel size as the file's header states them, read before anything is decoded.
std::optional<PictureHeader> pictureHeader(std::string_view bytes) {
    constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.starts_with(pngSignature)) {
        // A PNG that is cut short or does not begin with IHDR keeps the size 0 x 0, which image()
        // refuses.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return PictureHeader{PictureType::png};
        return PictureHeader{PictureType::png, bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
    }
    if (bytes.size() < 16 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WEBP") return std::nullopt;
    PictureHeader header{PictureType::webp};
    const std::string_view chunk = bytes.substr(12, 4);
    if (chunk == "VP8 " && bytes.size() >= 30 && bytes.substr(23, 3) == "\x9d\x01\x2a") {
        // Lossy WebP keeps each side in the low 14 bits of two bytes; the upper two bits are a
        // scaling hint and are masked off.
        header.width = littleEndian(bytes, 26, 2) & 0x3FFF;
        header.height = littleEndian(bytes, 28, 2) & 0x3FFF;
    } else if (chunk == "VP8L" && bytes.size() >= 25 && static_cast<unsigned char>(bytes[20]) == 0x2F) {
        // Lossless WebP packs both sides into one 32-bit value, 14 bits each and one less than the
        // real size: 1536 x 2288 is stored as 1535 and 2287.
        const unsigned bits = littleEndian(bytes, 21, 4);
        header.width = (bits & 0x3FFF) + 1;
        header.height = (bits >> 14 & 0x3FFF) + 1;
    } else if (chunk == "VP8X" && bytes.size() >= 30) {
        // The extended form gives the canvas in three bytes per side, again one less than the real
        // size.
        header.width = littleEndian(bytes, 24, 3) + 1;
        header.height = littleEndian(bytes, 27, 3) + 1;
    }
    // A WebP whose first chunk matched none of these still has the size 0 x 0.
    return header;
}

// Straight RGBA of a WebP picture whose bitstream agrees with the size its header stated. A file
// shorter than its RIFF header says is refused before its pixels are set aside.
bool decodeWebP(std::string_view bytes, int width, int height, tessel::Frame& rgba) {
    // The RIFF length leaves out its own first 8 bytes. pictureHeader has already required 16
    // bytes, so the subtraction cannot go below zero.
    if (littleEndian(bytes, 4, 4) > bytes.size() - 8) return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int streamWidth = 0, streamHeight = 0;
    // The buffer is sized from the header's numbers, so the size libwebp finds has to be the same
    // before anything is allocated.
    if (!WebPGetInfo(data, bytes.size(), &streamWidth, &streamHeight) || streamWidth != width || streamHeight != height)
        return false;
    const std::size_t stride = 4 * static_cast<std::size_t>(width);
    rgba.assign(stride * static_cast<std::size_t>(height), 0);
    return WebPDecodeRGBAInto(data, bytes.size(), rgba.data(), rgba.size(), static_cast<int>(stride)) != nullptr;
}

void premultiply(tessel::Frame& rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 255) continue;
        // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes (25600 + 127) / 255 =
        // 100. At alpha 0 the colours become 0.
        for (std::size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
    }
}

// The rectangle must lie inside the image, as nothing here checks it; cells() does so before
// calling.
tessel::RGBAImage crop(const tessel::RGBAImage& image, int left, int top, int width, int height) {
    tessel::RGBAImage out{width, height, tessel::Frame(static_cast<std::size_t>(width) * height * 4, 0), true};
    for (int y = 0; y < height; ++y) {
        const auto from = image.bytes.begin() + (static_cast<std::ptrdiff_t>(top + y) * image.width + left) * 4;
        std::copy(from, from + width * 4, out.bytes.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    }
    return out;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

fs::path homeFolder() {
    // An empty HOME counts as unset. The user database is asked next, and the root folder is the
    // last resort.
    if (const auto home = environment("HOME"); home && !home->empty()) return *home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? fs::path(user->pw_dir) : fs::path("/");
}

}  // namespace

const std::vector<GPTPet::PoseRows>& GPTPet::poseRows() {
    static const std::vector<PoseRows> rows{
        {"lying", {0, 1}},         {"slowWalk", {1, -2, 0}},  {"walk", {1, -2, 0}},    {"fastWalk", {1, -2, 0}},
        {"run", {1, -2, 0}},       {"sprint", {7, 1, -2, 0}}, {"exhausted", {5, 0}},  {"hungry", {6}},
    };
    return rows;
}

// The map is built anew on each call, so the names are looked up each time and not fixed at the
// first use. None of these numbers appears in poseRows().
std::map<int, std::string> GPTPet::specialNames() {
    return {{3, tessel::L("인사")}, {4, tessel::L("점프")}, {8, tessel::L("생각")}};
}

GPTPet::Source GPTPet::read(const fs::path& path) {
    std::error_code error;
    // symlink_status describes the link itself, where status would follow it and hide that it is
    // one.
    const auto status = fs::symlink_status(path, error);
    if (!error && fs::is_symlink(status)) fail("바로가기(링크)는 읽지 않아요. 원래 파일을 넣어 주세요.");
    const std::string baseName = path.stem().string();
    if (!error && fs::is_directory(status)) return readFolder(path, baseName);

    // A path whose status could not be read also gets here, and the read then reports the failure.
    const std::string bytes = readOutsideFile(AT_FDCWD, path.string());
    // Only the ending decides that a file is a zip; other files are judged by their first bytes in
    // image().
    if (extensionOf(path.filename().string()) == ".zip") return readZip(bytes, baseName);
    return Source{image(bytes), baseName, std::nullopt};
}

std::optional<GPTPet::Grid> GPTPet::grid(int width, int height) {
    if (width < 8 || height < 1) return std::nullopt;
    const double cellWidth = width * 0.125;
    // A cell has to keep the proportion 192 to 208, within one pixel of height. A sheet of 1536 x
    // 1872 has cells 192 wide, so 208 is expected: 1872 / 11 is about 170 and fails, 1872 / 9 is
    // 208 and fits. At half size, 768 x 1144 gives 96 and 104 and passes with 11 rows.
    const double expected = 208 * cellWidth / 192;
    for (const int rows : {11, 9}) {
        const double cellHeight = static_cast<double>(height) / rows;
        if (std::abs(cellHeight - expected) <= 1) return Grid{rows, cellWidth, cellHeight};
    }
    return std::nullopt;
}

tessel::RGBAImage GPTPet::image(std::string_view bytes) {
    const auto header = pictureHeader(bytes);
    if (!header || header->width == 0 || header->height == 0) notAPicture();
    // The limit is tested while the sizes are still unsigned, before the casts to int below.
    if (header->width > maxSide || header->height > maxSide) notASheet();
    const int width = static_cast<int>(header->width);
    const int height = static_cast<int>(header->height);
    // The shape is checked from the header alone, so a picture that cannot be a sheet is refused
    // without being decoded.
    if (!grid(width, height)) notASheet();
    tessel::RGBAImage sheet{width, height, {}, true};
    const bool decoded = header->type == PictureType::png
                             ? tessel::decodePNG(bytes, width, height, sheet.bytes) == tessel::PNGResult::ok
                             : decodeWebP(bytes, width, height, sheet.bytes);
    if (!decoded) notAPicture();
    // Both decoders have to deliver straight alpha, since the colours are multiplied here, once.
    premultiply(sheet.bytes);
    return sheet;
}

// Works in two passes. The first finds the drawn cells and one box that encloses the drawings of
// all of them, measured from each cell's corner. The second cuts that same box out of each drawn
// cell, so the frames share one size and the figure keeps its place from frame to frame. Drawings
// at x 40 to 150 and 30 to 140 give a box from 30 to 150, 121 wide.
std::vector<std::vector<tessel::RGBAImage>> GPTPet::cells(const tessel::RGBAImage& sheet) {
    const auto layout = grid(sheet.width, sheet.height);
    if (!layout) notASheet();
    struct Corner {
        int row, x0, y0;
    };
    std::vector<Corner> drawn;
    int minX = sheet.width, minY = sheet.height, maxX = -1, maxY = -1;
    const int rowsRead = std::min(layout->rows, static_cast<int>(rowFrames.size()));
    for (int row = 0; row < rowsRead; ++row) {
        for (int column = 0; column < rowFrames[static_cast<std::size_t>(row)]; ++column) {
            // Cells can have fractional sizes, so each corner is rounded from its own multiple and
            // errors do not add up. A sheet 1540 wide has cells of 192.5: column 1 starts at 193,
            // is read for 192 pixels and ends where column 2 starts, at 385.
            const int x0 = static_cast<int>(std::round(column * layout->cellWidth));
            const int y0 = static_cast<int>(std::round(row * layout->cellHeight));
            const int x1 = std::min(sheet.width, x0 + static_cast<int>(std::floor(layout->cellWidth)));
            const int y1 = std::min(sheet.height, y0 + static_cast<int>(std::floor(layout->cellHeight)));
            int count = 0, cellMinX = sheet.width, cellMinY = sheet.height, cellMaxX = -1, cellMaxY = -1;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    if (sheet.bytes[(static_cast<std::size_t>(y) * sheet.width + x) * 4 + 3] <= drawnAlpha) continue;
                    ++count;
                    cellMinX = std::min(cellMinX, x - x0), cellMaxX = std::max(cellMaxX, x - x0);
                    cellMinY = std::min(cellMinY, y - y0), cellMaxY = std::max(cellMaxY, y - y0);
                }
            }
            // Tested before the shared box grows, so a speck in an otherwise empty cell cannot
            // enlarge all frames.
            if (count < leastDrawnPixels) continue;
            minX = std::min(minX, cellMinX), maxX = std::max(maxX, cellMaxX);
            minY = std::min(minY, cellMinY), maxY = std::max(maxY, cellMaxY);
            drawn.push_back({row, x0, y0});
        }
    }
    if (drawn.empty()) fail("시트에 그림이 하나도 없어요.");

    // Each row that was read keeps its index, even when nothing is drawn in it and its vector
    // stays empty. Within a row, empty cells leave no gap, so a frame's index can be lower than
    // its column.
    std::vector<std::vector<tessel::RGBAImage>> rows(static_cast<std::size_t>(rowsRead));
    const int width = maxX - minX + 1;
    const int height = maxY - minY + 1;
    for (const auto& corner : drawn) {
        const int left = corner.x0 + minX;
        const int top = corner.y0 + minY;
        // The box may come from other cells, so its fit is checked for each corner; a cell whose
        // box would pass the sheet's edge gives no frame.
        if (left + width > sheet.width || top + height > sheet.height) continue;
        rows[static_cast<std::size_t>(corner.row)].push_back(crop(sheet, left, top, width, height));
    }
    return rows;
}

fs::path GPTPet::codexPets() {
    // CODEX_HOME, when set, stands in for the .codex folder in the home folder.
    if (const auto home = environment("CODEX_HOME")) return fs::path(*home) / "pets";
    return homeFolder() / ".codex" / "pets";
}

std::vector<GPTPet::Discovered> GPTPet::discovered(const fs::path& folder) {
    std::vector<fs::path> pets;
    std::error_code error;
    // A folder that is missing or cannot be listed sets error and gives an empty result, not an
    // exception. An error midway ends the loop and keeps the pets found so far.
    for (auto entry = fs::directory_iterator(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        // A separate error code, so that a failed check of one entry skips that entry and does not
        // end the listing.
        std::error_code missing;
        if (fs::exists(entry->path() / "pet.json", missing)) pets.push_back(entry->path());
    }
    // Directory order is unspecified, so sorting before the cut makes the same pets remain each
    // time.
    std::sort(pets.begin(), pets.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    pets.resize(std::min(pets.size(), mostDiscovered));

    std::vector<Discovered> found;
    for (const auto& pet : pets) {
        std::string name = pet.filename().string();
        // A pet.json that cannot be read or decoded does not drop the pet: it stays in the list
        // under its folder name.
        try {
            const auto manifest = decodeManifest(tessel::readFileNoFollow(pet / "pet.json", maxManifestBytes));
            if (manifest && manifest->displayName) name = *manifest->displayName;
        } catch (const tessel::FileError&) {
        }
        found.push_back({pet, tessel::text::prefix(name, longestName)});
    }
    return found;
}

}  // namespace kettlemoor
