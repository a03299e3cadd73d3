#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/UI/Picker/PetSheetDialogs.hpp"
#include "Kettlemoor/Services/Pictures/DroppedFile.hpp"

namespace kettlemoor {

class AppOpener;

// Carries characters between this program and the pets of the ChatGPT and Codex applications:
// importing a pet as a character pack, exporting a character as a pet folder, installing one
// into the Codex pets folder. Each flow runs to its end inside one user action.
class GPTPetFlow {
public:
    GPTPetFlow(PetSheetDialogs dialogs, std::filesystem::path packsFolder, std::filesystem::path codexPets,
               AppOpener& opener);
    // The production folders and desktop: CharacterPack::userPacks() and GPTPet::codexPets().
    GPTPetFlow();

    // Imports the sheet, folder or zip and puts the pack among the original characters, in
    // place of an earlier import of the same id; its id, or none after telling the user why not.
    std::optional<std::string> add(const std::filesystem::path& path) const;
    // Lets the user choose what to import, then adds it.
    std::optional<std::string> pick() const;
    // Adds what was dropped on the row when it is a file or folder; a refused drop gets the
    // import alert.
    std::optional<std::string> addDropped(const DroppedFile::Taken& taken) const;
    // Exports a character as a pet folder into a folder the user chooses, then shows it.
    void save(const GPTPet::Exportable& exportable) const;
    // Exports a character straight into the Codex pets folder.
    void install(const GPTPet::Exportable& exportable) const;

    const std::filesystem::path& codexPets() const { return codexPets_; }

private:
    bool replaceOK(const std::filesystem::path& target, const std::string& title) const;

    PetSheetDialogs dialogs_;
    std::filesystem::path packsFolder_;
    std::filesystem::path codexPets_;
    AppOpener* opener_;
};

}  // namespace kettlemoor
