/*
 * Draws the hot-key card to four PNG files, two scenes in each of two appearances. Two sections
 * share one Hotkeys object, whose registrar does nothing, and the second section starts out
 * recording a key. The switch and the refusals are written straight into that shared object, so
 * each scene must be set just before its own snapshot.
 */
#include "Kettlemoor/UI/HotkeysQA.hpp"

#include <string>
#include <string_view>

#include "Kettlemoor/App/HotkeyRegistrar.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/HotkeysSection.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor::HotkeysQA {
namespace {

// The scenes set the switch and the refusals by hand; the desktop is never asked.
struct NoDesktop final : HotkeyRegistrar {
    bool registerKey(int, const HotkeyCombo&) override { return false; }
    void unregisterKey(int) override {}
    void installHandler(std::function<void(int)>) override {}
    void removeHandler() override {}
};

viewkit::View card(HotkeysSection& section) { return section.body().frame(380, std::nullopt).padding(); }

}  // namespace

void renderHotkeys(const std::filesystem::path& folder) {
    // Declared before keys and so destroyed after it.
    NoDesktop desktop;
    Hotkeys keys(AppDefaults::store(), desktop, platform::MainQueue::shared(), [](HotkeyAction) {});
    HotkeysSection off(keys, AppSettings::shared());
    HotkeysSection on(keys, AppSettings::shared(), HotkeyAction::recent);

    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    for (const auto& [appearance, name] : appearances) {
        keys.on.set(false);
        // Needed on the second round, where the light pass has left quiet marked as refused.
        keys.failed.set({});
        DashboardSnapshot::snapshot(card(off), appearance, folder / ("hotkeys-off-" + std::string(name) + ".png"));
        keys.on.set(true);
        keys.failed.set({HotkeyAction::quiet});
        DashboardSnapshot::snapshot(card(on), appearance, folder / ("hotkeys-on-" + std::string(name) + ".png"));
    }
}

}  // namespace kettlemoor::HotkeysQA
