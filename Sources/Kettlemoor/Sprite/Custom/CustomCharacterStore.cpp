/*
 * Keeps the list of custom characters in step with the folders under one root. Loading walks the
 * root, reads each record and builds frames from art, pictures or the sheet. Saving checks, draws
 * and encodes everything, writes the folder and loads the list again; removing deletes a folder
 * and does the same. Merging AI pictures goes through saving. An empty root means a store living
 * in memory only, which refuses to save or remove.
 */
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Kettlemoor/Sprite/Custom/CharacterFolders.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterFolder.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "TesselCore/Files/SafeFile.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {
namespace {

using Kind = CharacterFileError::Kind;

constexpr int cellWidth = CustomSprite::canvasWidth;
constexpr int cellHeight = CustomSprite::canvasHeight;
// A double-resolution frame is 68 x 40 x 4 = 10880 bytes and a single one a quarter of that, 2720.
// The sheet code tells the two apart by these sizes alone.
constexpr std::size_t doubleFrameBytes = cellWidth * cellHeight * 4;
constexpr std::size_t singleFrameBytes = doubleFrameBytes / 4;

std::filesystem::path sharedRoot() {
    try {
        return CharacterFolders::characters();
    } catch (const tessel::FileError&) {
        return {};  // no home folder: a store that holds nothing and saves nowhere
    }
}

// The error number is a parameter because callers get it from different places, errno or a
// std::error_code.
CharacterFileError systemError(const std::string& doing, const std::filesystem::path& path, int error) {
    return {Kind::fileSystem, "cannot " + doing + " " + path.string() + ": " + std::strerror(error)};
}

// A real folder directly inside root, reached without following a link.
void requireOwnFolder(const std::filesystem::path& folder, const std::filesystem::path& root) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) throw systemError("read", folder, errno);
    const CharacterFileError refused(Kind::fileWriteNoPermission, "not a character folder: " + folder.string());
    // lstat describes the link itself, so a link to a folder fails here even though its target is
    // a directory.
    if (!S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode)) throw refused;
    std::error_code error;
    // Both paths are resolved before they are compared, so a root that is itself reached through a
    // link still matches.
    const auto parent = std::filesystem::canonical(folder, error).parent_path();
    if (error) throw systemError("read", folder, error.value());
    const auto base = std::filesystem::canonical(root, error);
    if (error) throw systemError("read", root, error.value());
    if (parent.string() != base.string()) throw refused;
}

std::optional<tessel::PersonaStyle> voiceOf(const std::optional<std::string>& persona) {
    if (!persona) return std::nullopt;
    const auto style = tessel::fromRawValue<tessel::PersonaStyle>(*persona);
    // Keeps the rule that a character's voice is never auto: a record that names it reads as
    // having no voice.
    if (style == tessel::PersonaStyle::auto_) return std::nullopt;
    return style;
}

// The character a folder describes, without its voice and cries; none when it cannot be built.
std::optional<CustomCharacter> drawn(int folderFd, const CustomCharacterMeta& meta) {
    CustomCharacter character;
    // The dereference relies on decoded() having refused a record whose id has no canonical form.
    character.id = *platform::canonicalUUID(meta.id);
    character.name = meta.name;
    character.lightRim = meta.lightRim;
    character.flipped = meta.flipped;
    character.chibi = meta.chibi.value_or(true);
    character.created = meta.created;
    // Frame art is drawn from its own file; of the settings only flipped affects its frames, and
    // the look keeps its default.
    if (meta.isFrameArt()) {
        auto art = CustomCharacterFolder::readArt(folderFd);
        if (!art) return std::nullopt;
        character.frames = art->frames(meta.flipped);
        character.art = std::move(art);
        return character;
    }
    character.look = meta.look.value_or(PhotoLook{});
    // The sheet holds plain cells of 68 x 40 and cannot bring back a RealSprite, so the photo
    // look, or a record with another canvas size, is drawn again from the pictures.
    if (character.look.style == PhotoLook::Style::real || meta.canvasWidth != cellWidth ||
        meta.canvasHeight != cellHeight) {
        const auto inputs = CustomCharacterFolder::readInputs(folderFd);
        if (inputs.empty()) return std::nullopt;
        auto rendered = CustomCharacter::render(inputs, character.look, character.chibi, character.lightRim,
                                                character.flipped);
        character.frames = std::move(rendered.frames);
        character.real = std::move(rendered.real);
        return character;
    }
    // The remaining pixel characters take their frames straight from the sheet. Rim, flip and size
    // are already in those pixels because save() wrote the rendered frames, so they must not be
    // applied again.
    auto sheet = CustomCharacterFolder::readSheet(folderFd, meta.frameCounts);
    if (!sheet) return std::nullopt;
    character.frames = std::move(*sheet);
    return character;
}

}  // namespace

CustomCharacterStore::CustomCharacterStore(std::filesystem::path root) : root_(std::move(root)) { reload(); }

// Leaves the root empty, so the given list is the whole store: reload() keeps it, while save() and
// remove() throw.
CustomCharacterStore::CustomCharacterStore(std::vector<CustomCharacter> characters)
    : characters_(std::move(characters)) {}

CustomCharacterStore& CustomCharacterStore::shared() {
    static CustomCharacterStore store(sharedRoot());
    return store;
}

// Accepts the id in either case by canonicalising it before the search. The result is a copy, so a
// later reload does not change it.
std::optional<CustomCharacter> CustomCharacterStore::character(const std::optional<std::string>& id) const {
    if (!id) return std::nullopt;
    const auto uuid = platform::canonicalUUID(*id);
    if (!uuid) return std::nullopt;
    const auto found = std::find_if(characters_.begin(), characters_.end(),
                                    [&](const CustomCharacter& character) { return character.id == *uuid; });
    if (found == characters_.end()) return std::nullopt;
    return *found;
}

std::string CustomCharacterStore::shownName(const CustomCharacter& character) const {
    if (!character.name.empty()) return character.name;
    std::size_t number = 1;
    for (const CustomCharacter& other : characters_) {
        // Tested before the count goes up, so only unnamed characters ahead of this one count. In
        // a list named "", "Bo", "" the third is reached with number 2, while the first keeps
        // number 1 and shows no number.
        if (other.id == character.id) return CustomCharacter::defaultName(number);
        if (other.name.empty()) ++number;
    }
    // A character that is not in the list gets the name without a number.
    return CustomCharacter::defaultName();
}

void CustomCharacterStore::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    reload();
}

void CustomCharacterStore::reload() {
    if (root_.empty()) {
        changed.emit();
        return;
    }
    std::vector<CustomCharacter> found;
    // Held open for the whole walk, so that each subfolder is opened relative to this same
    // directory and not by looking up the path again.
    const tessel::FileDescriptor rootFd(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // fdopendir takes over the descriptor it is given and closedir closes it. The duplicate leaves
    // rootFd open for openAt.
    DIR* listing = rootFd.get() >= 0 ? ::fdopendir(::dup(rootFd.get())) : nullptr;
    if (listing) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            // Folders are named by upper-case UUID texts only; anything else is not ours.
            if (platform::canonicalUUID(name) != name) continue;
            const tessel::FileDescriptor folderFd(CustomCharacterFolder::openAt(rootFd.get(), name));
            if (folderFd.get() < 0) continue;
            const auto meta = CustomCharacterFolder::readMeta(folderFd.get());
            // The record's id must match its folder name; otherwise a folder copied under a new
            // UUID would list the same id twice.
            if (!meta || platform::canonicalUUID(meta->id) != name) continue;
            auto character = drawn(folderFd.get(), *meta);
            // A character that cannot be built is left out of the list; its folder stays on disk.
            if (!character) continue;
            character->voice = voiceOf(meta->persona);
            character->cries = tessel::Persona::cleanCries(meta->cries);
            found.push_back(std::move(*character));
        }
        ::closedir(listing);
    }
    // Records store whole seconds, so characters created at 10.2 and 10.9 both read back as 10.
    // The id settles such ties, and the order does not depend on how readdir lists the folders.
    std::stable_sort(found.begin(), found.end(), [](const CustomCharacter& a, const CustomCharacter& b) {
        return a.created != b.created ? a.created < b.created : a.id < b.id;
    });
    changed.emit();
    characters_ = std::move(found);
}

// Checks come first, then drawing, then encoding, and only then is the folder touched. The id
// decides between adding and replacing: a folder that already exists for it is overwritten.
CustomCharacter CustomCharacterStore::save(const std::string& id, const std::string& name, bool lightRim, bool flipped,
                                           bool chibi, const PhotoLook& look,
                                           const std::map<CustomSlot, tessel::RGBAImage>& inputs,
                                           const std::set<CustomSlot>& aiSlots,
                                           const std::optional<tessel::FrameArt>& art, double created,
                                           std::optional<tessel::PersonaStyle> voice,
                                           const std::vector<std::string>& cries) {
    const auto uuid = platform::canonicalUUID(id);
    if (!uuid) throw CharacterFileError(Kind::fileWriteInvalidFileName, "not a character id: " + id);
    if (root_.empty()) throw CharacterFileError(Kind::fileWriteNoPermission, "this store keeps no folder");
    if (voice == tessel::PersonaStyle::auto_) voice.reset();
    const auto cleanCries = tessel::Persona::cleanCries(cries);
    if (!art && inputs.empty()) {
        throw CharacterFileError(Kind::fileWriteInvalidFileName, "a character needs a picture or a drawing");
    }
    std::map<CustomSlot, tessel::RGBAImage> prepared;
    for (const auto& [slot, picture] : inputs) {
        // The prepared pictures are used both for drawing and for storing, so the stored files
        // match what the frames were drawn from.
        prepared.emplace(slot, CustomCharacter::exceedsCanvas(picture) ? RealSprite::source(picture) : picture);
    }
    // Replacing a listed character does not add to the count, so it stays possible when the store
    // is full.
    const bool known = std::any_of(characters_.begin(), characters_.end(),
                                   [&](const CustomCharacter& character) { return character.id == *uuid; });
    if (!known && characters_.size() >= limit) {
        throw CharacterFileError(Kind::fileWriteOutOfSpace,
                                 "there are already " + std::to_string(limit) + " custom characters");
    }
    // Art takes precedence over pictures for the frames; pictures passed along with it are still
    // stored.
    const auto rendered =
        art ? CustomCharacter::Rendered{art->frames(flipped), std::nullopt}
            : CustomCharacter::render(prepared, look, chibi, lightRim, flipped);

    CustomCharacterMeta meta;
    meta.id = *uuid;
    meta.name = name;
    meta.lightRim = lightRim;
    meta.flipped = flipped;
    meta.chibi = chibi;
    meta.created = created;
    // These counts must come from the same frames as the sheet below, because readSheet uses them
    // to find its width and cells.
    for (const auto& pose : rendered.frames) meta.frameCounts.push_back(static_cast<std::int64_t>(pose.size()));
    for (const auto& entry : prepared) meta.slots.push_back(entry.first);
    if (art) {
        meta.kind = "frames";
    } else {
        meta.look = look;
        std::set<CustomSlot> drawnByAI;
        for (const CustomSlot slot : aiSlots) {
            // A slot marked as drawn by AI but without a picture is dropped, so the record names
            // only slots it has files for.
            if (prepared.count(slot)) drawnByAI.insert(slot);
        }
        if (!drawnByAI.empty()) meta.aiSlots = std::vector(drawnByAI.begin(), drawnByAI.end());
    }
    if (voice) meta.persona = std::string(rawValue(*voice));
    if (!cleanCries.empty()) meta.cries = cleanCries;

    // Everything is encoded before the first byte is written, so a picture or text that cannot
    // be encoded writes nothing.
    CustomCharacterFolder::Contents contents;
    if (art) {
        contents.art = art->json();
        if (contents.art->empty()) throw CharacterFileError(Kind::fileWriteUnknown, "cannot encode the drawing");
    }
    contents.sheet = png(sheetImage(rendered.frames));
    for (const auto& [slot, picture] : prepared) contents.inputs.emplace(slot, png(picture));
    contents.record = meta.encoded();

    // madeFolder runs only now, after the encoding, so an earlier failure does not leave a new
    // empty folder behind.
    CustomCharacterFolder::write(madeFolder(*uuid), contents);
    reload();

    // Built from the values at hand and not from the reloaded list. Its created time therefore
    // keeps a fraction of a second that the record drops.
    CustomCharacter saved(*uuid, name, voice, cleanCries);
    saved.lightRim = lightRim;
    saved.flipped = flipped;
    saved.chibi = chibi;
    saved.created = created;
    saved.frames = rendered.frames;
    saved.art = art;
    // Matches what loading gives: drawn() leaves the look at its default for frame art.
    saved.look = art ? PhotoLook{} : look;
    saved.real = rendered.real;
    return saved;
}

// Reads the record from disk on each call, since CustomCharacter does not carry these marks. An
// unknown id, an unreadable record or one without marks gives an empty set.
std::set<CustomSlot> CustomCharacterStore::aiSlots(const std::string& id) const {
    const auto uuid = platform::canonicalUUID(id);
    if (!uuid || root_.empty()) return {};
    const tessel::FileDescriptor rootFd(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0) return {};
    const tessel::FileDescriptor folderFd(CustomCharacterFolder::openAt(rootFd.get(), *uuid));
    if (folderFd.get() < 0) return {};
    const auto meta = CustomCharacterFolder::readMeta(folderFd.get());
    if (!meta || platform::canonicalUUID(meta->id) != *uuid || !meta->aiSlots) return {};
    return {meta->aiSlots->begin(), meta->aiSlots->end()};
}

// Adds pictures drawn by AI to a stored character. The basis holds the slots and sizes of the
// user's own pictures when drawing began; the merge goes ahead only if the stored ones still match
// it. False means that nothing was merged.
bool CustomCharacterStore::mergeAI(const std::string& id, const std::map<CustomSlot, tessel::RGBAImage>& cuts,
                                   const std::map<CustomSlot, PixelSize>& basis) {
    if (cuts.empty()) return false;
    const auto character = this->character(id);
    if (!character || character->art) return false;
    auto pictures = inputs(folder(character->id));
    auto drawnByAI = aiSlots(character->id);

    // Pictures not marked as AI-drawn count as the user's own. If the basis was normal at 300 x
    // 200 and the stored one is now 310 x 200, or a rest picture was added, the maps differ.
    std::map<CustomSlot, PixelSize> own;
    for (const auto& [slot, picture] : pictures) {
        if (!drawnByAI.count(slot)) own.emplace(slot, PixelSize{picture.width, picture.height});
    }
    if (own != basis) return false;  // the user changed the pictures while the AI drew

    for (const auto& [slot, cut] : cuts) {
        // A picture of the user's own is kept over an AI one for the same slot, while an earlier
        // AI picture is replaced.
        if (own.count(slot)) continue;
        pictures[slot] = cut;
        drawnByAI.insert(slot);
    }
    try {
        // Passing on the old created time keeps the character's place in the sorted list. No art
        // is passed, as characters with art were turned away above.
        save(character->id, character->name, character->lightRim, character->flipped, character->chibi,
             character->look, pictures, drawnByAI, std::nullopt, character->created, character->voice,
             character->cries);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CustomCharacterStore::remove(const std::string& id) {
    const auto uuid = platform::canonicalUUID(id);
    if (!uuid || root_.empty()) {
        throw CharacterFileError(Kind::fileWriteNoPermission, "not a character folder: " + id);
    }
    const auto target = folder(*uuid);
    // Must come before remove_all, which deletes everything below the path: the target has to be a
    // real folder directly inside the root.
    requireOwnFolder(target, root_);
    std::error_code error;
    std::filesystem::remove_all(target, error);
    if (error) throw systemError("remove", target, error.value());
    reload();
}

// Needs no store, only a folder path. A path that is missing, is a link or is no folder gives an
// empty map, which callers read as having no pictures.
std::map<CustomSlot, tessel::RGBAImage> CustomCharacterStore::inputs(const std::filesystem::path& folder) {
    const tessel::FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folderFd.get() < 0) return {};
    return CustomCharacterFolder::readInputs(folderFd.get());
}

// Lays out one row per pose and as many columns as the longest pose has frames. Poses of 3 and 1
// frames give a sheet of 204 x 80 pixels, with the two unused cells left transparent. readSheet
// cuts the same grid.
tessel::RGBAImage CustomCharacterStore::sheetImage(const std::vector<std::vector<tessel::Frame>>& frames) {
    std::size_t columns = 1;
    for (const auto& pose : frames) columns = std::max(columns, pose.size());
    tessel::RGBAImage sheet;
    sheet.width = cellWidth * static_cast<int>(columns);
    sheet.height = cellHeight * static_cast<int>(frames.size());
    sheet.smooth = false;
    sheet.bytes.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
    const std::size_t sheetRow = static_cast<std::size_t>(sheet.width) * 4;
    for (std::size_t pose = 0; pose < frames.size(); ++pose) {
        for (std::size_t column = 0; column < frames[pose].size(); ++column) {
            const auto& frame = frames[pose][column];
            // A 34 x 20 frame fills its cell at twice its size, each pixel a 2 x 2 block.
            const int step = frame.size() == doubleFrameBytes ? 1 : frame.size() == singleFrameBytes ? 2 : 0;
            // A frame of neither known size is not copied, so its cell stays transparent and the
            // reads below never run past its bytes.
            if (step == 0) continue;
            const std::size_t frameRow = static_cast<std::size_t>(cellWidth / step) * 4;
            for (int y = 0; y < cellHeight; ++y) {
                std::uint8_t* out = sheet.bytes.data() + (pose * cellHeight + static_cast<std::size_t>(y)) * sheetRow +
                                    column * cellWidth * 4;
                const std::uint8_t* in = frame.data() + static_cast<std::size_t>(y / step) * frameRow;
                for (int x = 0; x < cellWidth; ++x) std::copy_n(in + (x / step) * 4, 4, out + x * 4);
            }
        }
    }
    return sheet;
}

// Turns an encoding failure into the store's own error type, so callers of save() see the same
// kind as for a record that cannot be encoded.
std::string CustomCharacterStore::png(const tessel::RGBAImage& image) {
    try {
        return GPTPet::png(image);
    } catch (const std::exception& error) {
        throw CharacterFileError(Kind::fileWriteUnknown, error.what());
    }
}

std::filesystem::path CustomCharacterStore::madeFolder(const std::string& uuid) const {
    const auto made = folder(uuid);
    std::error_code error;
    std::filesystem::create_directories(made, error);
    if (error) throw systemError("create the folder", made, error.value());
    // Checked after creation because create_directories also succeeds when the path already exists
    // as a link to a folder.
    requireOwnFolder(made, root_);
    return made;
}

}  // namespace kettlemoor
