#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Custom/CharacterFileError.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The user's own characters, one folder each under root (see CustomCharacterFolder), loaded as a
// list sorted oldest first. Main thread only.
class CustomCharacterStore {
public:
    static constexpr std::size_t limit = 5;

    struct PixelSize {
        int width = 0;
        int height = 0;
        friend bool operator==(const PixelSize&, const PixelSize&) = default;
    };

    // A store over the folder, which need not exist yet; it reads what is there at once.
    explicit CustomCharacterStore(std::filesystem::path root);
    // A store of these characters over no folder: reload keeps them, saving and deleting fail.
    explicit CustomCharacterStore(std::vector<CustomCharacter> characters = {});
    CustomCharacterStore(const CustomCharacterStore&) = delete;
    CustomCharacterStore& operator=(const CustomCharacterStore&) = delete;

    // The program's store over CharacterFolders::characters(), made on first use.
    static CustomCharacterStore& shared();

    const std::filesystem::path& root() const { return root_; }
    // Moves the store onto another folder and reads it.
    void setRoot(std::filesystem::path root);
    const std::vector<CustomCharacter>& characters() const { return characters_; }
    // Announced before every replacement of the list, also when nothing changed.
    platform::Signal<> changed;

    // The character whose UUID the text names (either case), or none for no text, a text that
    // is no UUID, or a UUID that matches no character.
    std::optional<CustomCharacter> character(const std::optional<std::string>& id) const;

    // The character's name, or for one without a name the default name numbered by its place
    // among the store's characters without a name.
    std::string shownName(const CustomCharacter& character) const;

    // Reads the whole folder again; never fails. A folder that does not read is left out and left
    // on disk.
    void reload();

    // Writes the character's folder and reloads; answers the character as saved. Throws
    // CharacterFileError: fileWriteInvalidFileName without pictures or art (or for an id that is
    // no UUID), fileWriteOutOfSpace for a new id when the store is full, fileWriteNoPermission
    // when the character's folder is a link or the store has no folder, fileWriteUnknown when a
    // picture cannot be encoded, fileSystem when the disk refuses. A failed save leaves the old
    // files as they were.
    CustomCharacter save(const std::string& id, const std::string& name, bool lightRim, bool flipped, bool chibi,
                         const PhotoLook& look, const std::map<CustomSlot, tessel::RGBAImage>& inputs,
                         const std::set<CustomSlot>& aiSlots, const std::optional<tessel::FrameArt>& art,
                         double created, std::optional<tessel::PersonaStyle> voice,
                         const std::vector<std::string>& cries);

    // The slots recorded on disk as drawn by an AI; empty on any failure.
    std::set<CustomSlot> aiSlots(const std::string& id) const;

    // Adds AI-drawn cut-outs for the slots without the user's own picture and saves, when the
    // user's pictures still have the sizes they had when the AI job began. Whether it saved.
    bool mergeAI(const std::string& id, const std::map<CustomSlot, tessel::RGBAImage>& cuts,
                 const std::map<CustomSlot, PixelSize>& basis);

    // Removes the character's folder and reloads. Throws CharacterFileError: fileWriteNoPermission
    // for a link, a non-folder or a folder outside root; fileSystem when it cannot be read or removed.
    void remove(const std::string& id);

    // The pictures kept in a character folder, by slot.
    static std::map<CustomSlot, tessel::RGBAImage> inputs(const std::filesystem::path& folder);
    // Every frame in a grid of 68 x 40 cells, one row per pose; 34 x 20 frames doubled.
    static tessel::RGBAImage sheetImage(const std::vector<std::vector<tessel::Frame>>& frames);
    // The picture as PNG bytes (straight alpha). Throws CharacterFileError (fileWriteUnknown).
    static std::string png(const tessel::RGBAImage& image);

private:
    std::filesystem::path folder(const std::string& uuid) const { return root_ / uuid; }
    // The character's folder, made when missing and checked to be a real folder directly in root.
    std::filesystem::path madeFolder(const std::string& uuid) const;

    std::filesystem::path root_;
    std::vector<CustomCharacter> characters_;
};

}  // namespace kettlemoor
