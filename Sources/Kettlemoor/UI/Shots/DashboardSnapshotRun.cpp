/*
 * Serves dashboard picture requests by building a DashboardRenderRun program over an AppSettings
 * and passing the target path on. The plain render brings its own monitor, while the update and
 * page pictures draw the caller's.
 */
#include <cstdlib>

#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

void DashboardSnapshot::render(const std::filesystem::path& to) {
    SystemMonitor monitor(1.0, platform::MainQueue::shared());
    DashboardRenderRun::program(AppSettings::shared()).render(monitor, to);
}

// QA_PHOTO wins whenever it is set, even to an empty string; only a null from getenv falls through
// to the bundled path.
std::optional<std::string> DashboardSnapshot::qaPhoto() {
    if (const char* photo = std::getenv("QA_PHOTO")) return std::string(photo);
    return AppSettings::bundledPhotoPath();
}

void DashboardSnapshot::renderUpdate(SystemMonitor& monitor, AppSettings& settings,
                                     const std::filesystem::path& to) {
    DashboardRenderRun::program(settings).renderUpdate(monitor, to);
}

void DashboardSnapshot::renderPages(SystemMonitor& monitor, AppSettings& settings,
                                    const std::filesystem::path& to) {
    DashboardRenderRun::program(settings).renderPages(monitor, to);
}

}  // namespace kettlemoor
