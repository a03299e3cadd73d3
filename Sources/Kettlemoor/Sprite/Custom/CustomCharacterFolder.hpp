#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Custom/CustomCharacterMeta.hpp"
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The files of one character folder, <root>/<UUID>/. Reading never follows a link and never
// throws: what cannot be read is absent.
namespace CustomCharacterFolder {

inline constexpr const char* recordFile = "character.json";
inline constexpr const char* artFile = "frames.json";
inline constexpr const char* sheetFile = "sheet.png";
std::string inputFile(CustomSlot slot);  // "input-rest.png", ...

// A descriptor of the folder name inside the open folder parentFd, or -1 when it is a link or
// no folder.
int openAt(int parentFd, const std::string& name);

std::optional<CustomCharacterMeta> readMeta(int folderFd);
std::optional<tessel::FrameArt> readArt(int folderFd);
// The frames cut from the sheet by the record's counts; none when a count is below 1, the
// counts are not seven, or the sheet is missing, unreadable or of another size.
std::optional<tessel::PoseFrames> readSheet(int folderFd, const std::vector<std::int64_t>& frameCounts);
// The pictures by slot, each at most 1024 pixels on its longer side.
std::map<CustomSlot, tessel::RGBAImage> readInputs(int folderFd);

// The encoded contents of a save.
struct Contents {
    std::optional<std::string> art;  // frames.json; absent removes it
    std::string sheet;
    std::map<CustomSlot, std::string> inputs;  // absent slots are removed
    std::string record;
};

// Writes the contents into the existing folder. Every file is first written in full under a
// temporary name; only then do they replace the old files, in the order frames.json, sheet.png,
// input-rest/normal/busy.png, character.json. A write that fails leaves the folder as it was,
// so the old record never meets a sheet it does not describe. Throws CharacterFileError.
void write(const std::filesystem::path& folder, const Contents& contents);

}  // namespace CustomCharacterFolder

}  // namespace kettlemoor
