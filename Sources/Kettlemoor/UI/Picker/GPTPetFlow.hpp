#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/UI/Picker/PetSheetDialogs.hpp"
#include "Kettlemoor/Services/Pictures/DroppedFile.hpp"

namespace platform {
class MainQueue;
class WorkerPool;
}  // namespace platform

namespace kettlemoor {

class AppOpener;

// Carries characters between this program and the pets of the ChatGPT and Codex applications:
// importing a pet as a character pack, exporting a character as a pet folder, installing one
// into the Codex pets folder. An import reads and writes on a worker (a large sheet takes
// seconds) and ends on the main queue; the exports run to their end inside one user action.
class GPTPetFlow {
public:
    // What an import ends with, on the main queue: the pack's id, or none after the user was
    // told why not (or chose nothing).
    using Done = std::function<void(const std::optional<std::string>& id)>;

    GPTPetFlow(PetSheetDialogs dialogs, std::filesystem::path packsFolder, std::filesystem::path codexPets,
               AppOpener& opener, platform::WorkerPool& pool, platform::MainQueue& queue);
    // The production folders, desktop and threads: CharacterPack::userPacks(), GPTPet::codexPets(),
    // the shared worker pool and main queue.
    GPTPetFlow();

    // Imports the sheet, folder or zip and puts the pack among the original characters, in
    // place of an earlier import of the same id.
    void add(const std::filesystem::path& path, Done done) const;
    // Lets the user choose what to import; none when the user chose nothing.
    std::optional<std::filesystem::path> choose() const;
    // Adds what was dropped on the row when it is a file or folder; a refused drop gets the
    // import alert.
    void addDropped(const DroppedFile::Taken& taken, Done done) const;
    // Exports a character as a pet folder into a folder the user chooses, then shows it.
    void save(const GPTPet::Exportable& exportable) const;
    // Exports a character straight into the Codex pets folder.
    void install(const GPTPet::Exportable& exportable) const;

    const std::filesystem::path& codexPets() const { return codexPets_; }

private:
    // On the main queue: the imported pack into the catalogue, or the failure told.
    std::optional<std::string> landed(const std::shared_ptr<const CharacterPack>& pack,
                                      const std::string& failure) const;
    bool replaceOK(const std::filesystem::path& target, const std::string& title) const;

    PetSheetDialogs dialogs_;
    std::filesystem::path packsFolder_;
    std::filesystem::path codexPets_;
    AppOpener* opener_;
    platform::WorkerPool* pool_;
    platform::MainQueue* queue_;
};

}  // namespace kettlemoor
