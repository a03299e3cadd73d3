#include "Kettlemoor/App/Shell/ProgramChoice.hpp"

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

bool ProgramChoice::open(AppOpener& opener) const {
    for (const auto& id : desktopIDs) {
        if (opener.openApplication(id)) return true;
    }
    return false;
}

std::string ProgramChoice::missing() const {
    std::string tried;
    for (const auto& id : desktopIDs) {
        std::string_view name = id;
        if (name.ends_with(".desktop")) name.remove_suffix(std::string_view(".desktop").size());
        tried += (tried.empty() ? "" : ", ") + std::string(name);
    }
    return tessel::L("이 데스크톱에서 열 %@ 프로그램을 찾지 못했어요. 찾아본 프로그램: %@", job, tried);
}

}  // namespace kettlemoor
