#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/UI/Picker/GPTPetFlow.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class CustomCharacterStore;

// The framed block of the picker's characters tab through which pets are imported from and
// exported to the ChatGPT and Codex applications.
class GPTPetRow {
public:
    // onImported: called with the id of a pack that was imported.
    GPTPetRow(const CustomCharacterStore& store, std::function<void(const std::string& id)> onImported,
              GPTPetFlow flow = GPTPetFlow());

    viewkit::View body() const;
    // What the export menu lists: follows the store's characters.
    std::vector<GPTPet::Exportable> exportables() const;
    // The pets found in the Codex pets folder, read afresh on every call.
    std::vector<GPTPet::Discovered> found() const;

    // When an import starts, and after every import, export or install: the found pets and the
    // character lists may differ.
    platform::Signal<> changed;

private:
    // Starts one import through start, which hands the flow the row's ending; the row shows it
    // busy until then and takes no other import meanwhile.
    void importing(const std::function<void(GPTPetFlow::Done)>& start) const;
    // The file panel, then the import of what was chosen.
    void pickAndImport() const;
    void showExportMenu() const;

    const CustomCharacterStore& store_;
    std::function<void(const std::string&)> onImported_;
    GPTPetFlow flow_;
    // Whether an import is at work; also what queued work checks the row by.
    std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

}  // namespace kettlemoor
