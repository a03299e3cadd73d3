/*
 * Tries the listed programs in order until one starts, and words the message for when none did.
 */
#include "Kettlemoor/App/Shell/ProgramChoice.hpp"

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "TesselCore/Text/Localization.hpp"

#include <algorithm>

namespace kettlemoor {

bool ProgramChoice::open(AppOpener& opener) const {
    for (const auto& program : programs) {
        if (opener.openApplication(program.desktopID)) return true;
    }
    return false;
}

std::string ProgramChoice::missing() const {
    std::vector<std::string_view> names;
    for (const auto& program : programs) {
        // A program listed under several ids is named once: entries named X, X and Y read "X, Y".
        // The list's order is kept.
        if (std::find(names.begin(), names.end(), program.name) == names.end()) names.push_back(program.name);
    }
    std::string tried;
    for (const auto name : names) tried += (tried.empty() ? "" : ", ") + std::string(name);
    return tessel::L("이 데스크톱에서 열 %@ 프로그램을 찾지 못했어요. 찾아본 프로그램: %@", job, tried);
}

}  // namespace kettlemoor
