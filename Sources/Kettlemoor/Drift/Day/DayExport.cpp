#include "Kettlemoor/Drift/Day/DayExport.hpp"

#include "Platform/Files.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string DayExport::suggestedName() { return tessel::L("하루 기록") + ".csv"; }

void DayExport::write(const std::filesystem::path& path, const DayLog& log, const icu::Calendar& calendar) {
    platform::files::writeFileAtomically(path, "\xEF\xBB\xBF" + log.csv(calendar));
}

}  // namespace kettlemoor
