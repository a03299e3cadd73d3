#include "Kettlemoor/Drift/DriftAppName.hpp"

#include <algorithm>

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Cleaner/LoginItems/DesktopEntry.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

std::string driftAppName(const std::string& windowClass, const std::vector<std::string>& dataDirs) {
    std::vector<std::string> ids;
    for (std::string id : {windowClass, AppNames::tableId(windowClass), tessel::text::lowered(windowClass)}) {
        // Only a bare file name can name an entry.
        if (id.empty() || id.front() == '.' || id.find('/') != std::string::npos) continue;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
    for (const auto& id : ids) {
        for (const auto& folder : dataDirs) {
            const auto entry = DesktopEntry::read(folder + "/applications/" + id + ".desktop");
            if (!entry) continue;
            if (auto name = entry->localized("Name"); name && !name->empty()) return *name;
        }
    }
    return windowClass;
}

}  // namespace kettlemoor
