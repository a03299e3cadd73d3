#pragma once

#include <filesystem>
#include <string>

namespace kettlemoor {

// The user's road to the settings file: where to save it, what to open, the confirmation of an
// import, every failure in an alert, and the relaunch after an import. Runs on the main thread and
// blocks in modal dialogs; an import reads its file on a worker meanwhile (SetupImports).
namespace SetupFlow {

// The three buttons of the settings page.
void exportPicked();
void importPicked();
void showBackups();

// Inspects the file in the background, then asks the user, installs it and relaunches the program.
// A file handed over while an import is under way waits its turn.
void confirmAndImport(const std::filesystem::path& file);

// Starts a new instance of the program and ends this one.
void relaunch();

// The character's line after an export that carried this many packs and characters.
std::string exportedLine(int characters);

}  // namespace SetupFlow
}  // namespace kettlemoor
