#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Kettlemoor/App/SettingsFile/SetupStaged.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor::SetupFile {

// Moves a folder to a path where nothing is; throws std::filesystem::filesystem_error.
using FolderMove = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
// rename(2): the staged and the installed folders share a file system, so nothing is copied.
void renameFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// In global points with y up, as screens and window positions are stored.
struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(Point point) const;
};

// Puts the current Packs, Characters and Pictures aside in a new folder inside the root and moves
// the staged ones into their place; returns the aside folder. When a move fails, everything is
// moved back and SwapFailed says whether that worked.
std::filesystem::path swapIn(const Staged& staged, const Dirs& dirs, const FolderMove& move = renameFolder);

// Throws settingsTooBig when the staged settings, written as the install writes them, would leave
// defaults with more than it can keep. Changes nothing.
void checkRoom(const Staged& staged, const platform::SettingsStore& defaults, const Dirs& dirs,
               std::span<const Rect> screens);

// Installs a staged file: checks that its settings fit (checkRoom), backs up the current state,
// swaps the folders, keeps the newest three backups and writes the staged settings into defaults.
// Returns the backup file. On failure the folders and the settings are as they were and the
// staging folder is gone; throws Problem, or a file-system error when the backups folder or the
// aside folder cannot be made.
std::filesystem::path install(const Staged& staged, platform::SettingsStore& defaults, const Dirs& dirs,
                              std::span<const Rect> screens, double now, const FolderMove& move = renameFolder);

// The name of the backup made at a moment: "yyyy-MM-dd HH.mm.ss ±hhmm.bramblewick", local time.
std::string backupName(double now);
// The backup files of a folder, oldest first by the moment in their names.
std::vector<std::filesystem::path> backups(const std::filesystem::path& folder);

// The point moved onto the first screen when no screen holds it, at least 160 points in from
// that screen's right and top edges.
Point clamp(Point point, std::span<const Rect> screens);

// What a file brought when installed without a settings store.
struct ImportedFiles {
    int packs = 0;
    int characters = 0;
    Settings settings;
};
// Swaps the staged folders into root; the replaced ones are kept as Backups/before-import (numbered
// from the second import on, so no earlier one is lost).
ImportedFiles importStaged(const Staged& staged, const std::filesystem::path& root);
// Inspects the file, then importStaged; the staging folder is removed whatever happens.
ImportedFiles importFiles(const std::filesystem::path& file, const std::filesystem::path& root);

}  // namespace kettlemoor::SetupFile
