/*
 * Reads and writes the files of one character folder. Readers work relative to an open folder
 * descriptor, pass through one size-limited text reader and turn failures into empty results, so a
 * caller reads the record first and then picks the art, sheet or pictures it calls for. Writing
 * takes contents already encoded, stages them beside their targets and renames them into place
 * with the record last.
 */
#include "Kettlemoor/Sprite/Custom/CustomCharacterFolder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Custom/CharacterFileError.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"
#include "TesselCore/Packs/PackArtPNG.hpp"
#include "TesselCore/RawEnum.hpp"
#include "TesselCore/Files/SafeFile.hpp"

namespace kettlemoor {
namespace {

constexpr int cellWidth = CustomSprite::canvasWidth;
constexpr int cellHeight = CustomSprite::canvasHeight;
// The sheet has one row per pose, so its height is fixed at 7 x 40 = 280 pixels.
constexpr std::size_t poseCount = 7;
// A record asking for a wider sheet than this describes no character; the bound keeps a
// hostile record from making us decode a huge picture.
constexpr std::int64_t maxFramesPerPose = 64;
// Byte limits passed to the file reader: 1 MiB for the record, 16 MiB for the sheet and 64 MiB for
// each input picture.
constexpr std::size_t maxRecordBytes = 1 << 20;
constexpr std::size_t maxSheetBytes = 16 << 20;
constexpr std::size_t maxInputBytes = 64 << 20;
constexpr int inputMaxPixel = 1024;

// Gives the whole file or nothing; a FileError of whatever cause ends here, which lets the readers
// below treat it as absence.
std::optional<std::string> readText(int folderFd, const std::string& name, std::size_t maxBytes) {
    try {
        return tessel::readFileNoFollowAt(folderFd, name, maxBytes);
    } catch (const tessel::FileError&) {
        return std::nullopt;
    }
}

// The staged file sits in the same folder as its target, so the later rename stays on one file
// system. For example, "sheet.png" is staged as ".sheet.png.staged".
std::filesystem::path stagedName(const std::string& name) { return "." + name + ".staged"; }

}  // namespace

namespace CustomCharacterFolder {

std::string inputFile(CustomSlot slot) { return "input-" + std::string(rawValue(slot)) + ".png"; }

// O_NOFOLLOW refuses a link as the last component and O_DIRECTORY refuses a plain file. The caller
// owns the returned descriptor and must close it.
int openAt(int parentFd, const std::string& name) {
    return ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::optional<CustomCharacterMeta> readMeta(int folderFd) {
    const auto text = readText(folderFd, recordFile, maxRecordBytes);
    return text ? CustomCharacterMeta::decoded(*text) : std::nullopt;
}

std::optional<tessel::FrameArt> readArt(int folderFd) {
    const auto text = readText(folderFd, artFile, tessel::FrameArt::maxInputBytes);
    if (!text) return std::nullopt;
    try {
        return tessel::FrameArt::parse(*text);
    } catch (const tessel::ArtFailure&) {
        return std::nullopt;
    }
}

std::optional<tessel::PoseFrames> readSheet(int folderFd, const std::vector<std::int64_t>& frameCounts) {
    if (frameCounts.size() != poseCount) return std::nullopt;
    std::int64_t columns = 0;
    for (const auto count : frameCounts) {
        // Checked before anything is multiplied: at most 64 columns keeps the width at 4352 pixels
        // or less, which fits an int.
        if (count < 1 || count > maxFramesPerPose) return std::nullopt;
        columns = std::max(columns, count);
    }
    const auto bytes = readText(folderFd, sheetFile, maxSheetBytes);
    if (!bytes) return std::nullopt;
    const int width = cellWidth * static_cast<int>(columns);
    const int height = cellHeight * static_cast<int>(poseCount);
    tessel::Frame straight;
    if (tessel::decodePNG(*bytes, width, height, straight) != tessel::PNGResult::ok) return std::nullopt;

    const std::size_t sheetRow = static_cast<std::size_t>(width) * 4;
    const std::size_t cellRow = cellWidth * 4;
    tessel::PoseFrames poses(poseCount);
    Bitmap cell(cellWidth, cellHeight);
    for (std::size_t pose = 0; pose < poseCount; ++pose) {
        for (std::int64_t column = 0; column < frameCounts[pose]; ++column) {
            for (int y = 0; y < cellHeight; ++y) {
                const auto from = straight.begin() +
                                  static_cast<std::ptrdiff_t>((pose * cellHeight + y) * sheetRow + column * cellRow);
                std::copy(from, from + static_cast<std::ptrdiff_t>(cellRow),
                          cell.px.begin() + static_cast<std::ptrdiff_t>(y * cellRow));
            }
            // The one cell is reused for each frame; the loop above overwrites all 40 of its rows,
            // so no pixels carry over from the frame before.
            poses[pose].push_back(cell.cgReady());
        }
    }
    return poses;
}

std::map<CustomSlot, tessel::RGBAImage> readInputs(int folderFd) {
    std::map<CustomSlot, tessel::RGBAImage> pictures;
    for (const CustomSlot slot : tessel::allCases<CustomSlot>()) {
        const auto bytes = readText(folderFd, inputFile(slot), maxInputBytes);
        // A slot without a readable file is skipped and the others still load.
        if (!bytes) continue;
        if (auto picture = CustomSprite::load(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), inputMaxPixel)) {
            pictures.emplace(slot, std::move(*picture));
        }
    }
    return pictures;
}

void write(const std::filesystem::path& folder, const Contents& contents) {
    // Each entry: the file's name and its bytes, or none to remove it; in the order they land.
    std::vector<std::pair<std::string, const std::string*>> files;
    files.emplace_back(artFile, contents.art ? &*contents.art : nullptr);
    files.emplace_back(sheetFile, &contents.sheet);
    for (const CustomSlot slot : tessel::allCases<CustomSlot>()) {
        const auto found = contents.inputs.find(slot);
        files.emplace_back(inputFile(slot), found == contents.inputs.end() ? nullptr : &found->second);
    }
    // The record goes last, so a new record appears only after the files it describes have landed.
    files.emplace_back(recordFile, &contents.record);

    std::vector<std::filesystem::path> staged;
    // Staged files that were already renamed no longer exist under these names; unlink then just
    // fails, and its result is ignored.
    const auto dropStaged = [&] {
        for (const auto& path : staged) ::unlink(path.c_str());
    };
    try {
        for (const auto& [name, bytes] : files) {
            if (!bytes) continue;
            // Noted before the write, so that a file whose write fails is also among those
            // dropped.
            staged.push_back(folder / stagedName(name));
            platform::files::writeFileAtomically(staged.back(), *bytes);
        }
    } catch (const std::exception& error) {
        dropStaged();
        throw CharacterFileError(CharacterFileError::Kind::fileSystem, error.what());
    }

    for (const auto& [name, bytes] : files) {
        const auto target = folder / name;
        if (!bytes) {
            ::unlink(target.c_str());
            continue;
        }
        const auto from = folder / stagedName(name);
        if (::rename(from.c_str(), target.c_str()) != 0) {
            // errno is captured first because the unlink calls in dropStaged may change it.
            const std::error_code code(errno, std::generic_category());
            dropStaged();
            throw CharacterFileError(CharacterFileError::Kind::fileSystem,
                                     "cannot replace " + target.string() + ": " + code.message());
        }
    }
    // Syncing the folder itself asks the system to store the renames and removals, which are
    // changes to the directory and not to the files.
    if (const tessel::FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
}

}  // namespace CustomCharacterFolder

}  // namespace kettlemoor
