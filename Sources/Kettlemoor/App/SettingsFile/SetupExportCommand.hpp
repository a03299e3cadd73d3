#pragma once

#include <filesystem>
#include <iosfwd>

#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"

namespace kettlemoor {

// The name of the file the command line writes.
inline constexpr const char* setupExportFileName = "내 설정.bramblewick";

// --export-setup <folder>: writes the user's settings file into the folder, replacing one of the
// same name, and prints what it holds. Throws on failure, with the text to show.
void exportSetupCommand(const std::filesystem::path& folder);

// The same from a given store and layout, printing to out.
SetupFile::ExportResult exportSetupCommand(const std::filesystem::path& folder, const platform::SettingsStore& store,
                                           const SetupFile::Dirs& dirs, double now, std::ostream& out);

}  // namespace kettlemoor
