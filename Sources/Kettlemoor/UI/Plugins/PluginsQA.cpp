/*
 * Draws the plugins card in two states and then the wardrobe page, passing each through one helper
 * that writes a file per appearance.
 */
#include "Kettlemoor/UI/Plugins/PluginsQA.hpp"

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Kettlemoor/App/PluginCenter.hpp"
#include "Kettlemoor/UI/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Plugins/PluginsSection.hpp"
#include "Kettlemoor/UI/Wardrobe/WardrobeSettings.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::PluginsQA {
namespace {

constexpr double kWidth = 380;

// page is called again for each appearance, so every picture comes from a newly built view.
void draw(const std::function<viewkit::View()>& page, std::string_view screen, const std::filesystem::path& folder) {
    for (const auto& appearance : DashboardRenderRun::appearances) {
        const auto file = folder / ("social-" + std::string(screen) + "-" + std::string(appearance.word) + ".png");
        DashboardSnapshot::snapshot(page().frame(kWidth, std::nullopt).padding(), appearance.name, file);
    }
}

}  // namespace

void render(const std::filesystem::path& folder) {
    // The closed card has to be drawn first: the next step opens the plugins in the shared centre,
    // and nothing here closes them again.
    draw([] { return PluginsSection().body(); }, "plugins-closed", folder);
    const auto all = tessel::allCases<plugins::PluginID>();
    PluginCenter::shared().open.set(std::set<plugins::PluginID>(all.begin(), all.end()));
    draw([] { return PluginsSection().body(); }, "plugins-open", folder);
    draw([] { return WardrobeSettings().body(); }, "wardrobe", folder);
}

}  // namespace kettlemoor::PluginsQA
