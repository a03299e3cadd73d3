#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Kettlemoor/App/SettingsFile/SetupInstall.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// The user's road to the settings file: where to save it, what to open, the confirmation of an
// import, every failure in an alert, and the relaunch after an import. Runs on the main thread and
// blocks in modal dialogs.
namespace SetupFlow {

// The three buttons of the settings page.
void exportPicked();
void importPicked();
void showBackups();

// Inspects the file, asks the user, installs it and relaunches the program.
void confirmAndImport(const std::filesystem::path& file);

// Starts a new instance of the program and ends this one.
void relaunch();

// What an import acts on.
struct Target {
    platform::SettingsStore& store;
    SetupFile::Dirs dirs;
    std::vector<SetupFile::Rect> screens;
    double now = 0;
};

// How the flow talks to the user.
struct Dialogs {
    // True when the user chose the accept button.
    std::function<bool(const std::string& title, const std::string& text, const std::string& accept,
                       const std::string& cancel)>
        confirm;
    // An alert with one button; an empty button text means the usual OK.
    std::function<void(const std::string& title, const std::string& text, const std::string& button)> alert;
};

enum class ImportOutcome { refused, cancelled, failed, imported };

// The import without its relaunch: inspect, confirm, install, announce. On imported the store is
// closed for writing (SetupFile::replaced). No staging folder outlives the call.
ImportOutcome runImport(const std::filesystem::path& file, const Target& target, const Dialogs& dialogs);

// The character's line after an export that carried this many packs and characters.
std::string exportedLine(int characters);

}  // namespace SetupFlow
}  // namespace kettlemoor
