/*
 * Runs a settings export from the command line and prints one line of counts. The short overload
 * supplies the app's own store, folders, clock and standard output to the full one, which takes
 * them as parameters.
 */
#include "Kettlemoor/App/SettingsFile/SetupExportCommand.hpp"

#include <iostream>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

void exportSetupCommand(const std::filesystem::path& folder) {
    exportSetupCommand(folder, *AppDefaults::store(), SetupFile::Dirs::app(), platform::SystemClock::shared().now(),
                       std::cout);
}

SetupFile::ExportResult exportSetupCommand(const std::filesystem::path& folder, const platform::SettingsStore& store,
                                           const SetupFile::Dirs& dirs, double now, std::ostream& out) {
    // If exportTo throws, the exception passes on and no counts are printed.
    const auto result = SetupFile::exportTo(folder / setupExportFileName, store, dirs, now, SetupFile::maxBytes);
    out << "팩 " << result.packs << " · 캐릭터 " << result.characters << " · 설정 " << result.settings
        << " · 못 담은 것 " << result.skipped << "\n";
    return result;
}

}  // namespace kettlemoor
