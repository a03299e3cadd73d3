#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class CustomCharacterStore;
class DriftCenter;
class PetModel;
class SystemMonitor;
class Updater;

// The dashboard render run behind DashboardSnapshot::render, over the objects the pages are drawn
// from and the waits and pictures it goes through: the program's own, or a test's. Main thread.
class DashboardRenderRun {
public:
    // The groups QA_ONLY can name, in the order they are compared.
    enum class Group { agent, extras, desktop, social, sponsor, breath, weather, pages, picker };

    struct Hooks {
        std::function<void(double seconds)> sleep;         // blocks the thread
        std::function<void(double seconds)> turnMainLoop;  // timers and posted work run meanwhile
        std::function<void(const viewkit::View&, std::string_view appearance, const std::filesystem::path&)> snapshot;
        std::function<void(SystemMonitor&, const std::filesystem::path&)> renderCleaner;
        std::function<double()> now;  // seconds since 1970
        // The group QA_ONLY names, when it is neither pages nor picker; none draws nothing.
        std::function<void(Group, const std::filesystem::path&)> renderGroup;
        // The security page from a scan of the machine, after the cleaner; none skips it.
        std::function<void(DashboardRenderRun&, SystemMonitor&, const std::filesystem::path&)> renderSecurity;
    };
    // What every dashboard page image is built over besides the monitor; no services: the
    // dashboard's own defaults. The services' custom characters must be the store the settings
    // look them up in.
    struct Shared {
        AppSettings& settings;
        Updater& updater;
        DriftCenter& drift;
        std::optional<DashboardView::Services> services;
    };


    DashboardRenderRun(Shared shared, Hooks hooks);
    // The settings with Updater::shared() and DriftCenter::shared(), real waits, real pictures.
    static DashboardRenderRun program(AppSettings& settings);

    // The first group whose name QA_ONLY equals exactly; none for an absent or other value.
    static std::optional<Group> onlyGroup();

    // The whole run with a monitor that is not running: the photo path, the sampling, then the
    // group QA_ONLY names or the full sequence.
    void render(SystemMonitor& monitor, const std::filesystem::path& to);
    // Two direct samples a second apart, 4.5 s of the monitor's own ticks, a last sample; the
    // monitor is stopped afterwards.
    void sample(SystemMonitor& monitor);
    // The settings, dog and customize pages.
    void renderDashboardPages(SystemMonitor& monitor, const std::filesystem::path& to);
    void renderUpdate(SystemMonitor& monitor, const std::filesystem::path& to);
    // The main, pet and assistant pages, then renderPet and renderAssistant.
    void renderPages(SystemMonitor& monitor, const std::filesystem::path& to);
    void renderPicker(SystemMonitor& monitor, const std::filesystem::path& to);
    void renderCustom(SystemMonitor& monitor, const std::filesystem::path& to);
    void renderPet(SystemMonitor& monitor, const std::filesystem::path& to);
    void renderAssistant(SystemMonitor& monitor, const std::filesystem::path& to);

    // The appearances every screen is drawn in, light first, with their file-name words.
    struct Appearance {
        std::string_view name;
        std::string_view word;
    };
    static const Appearance appearances[2];

    // The dashboard built for one page, drawn in one appearance into "<screen>-<word>.png".
    void snapshotPage(SystemMonitor& monitor, DashboardPage page, std::string_view screen,
                      const Appearance& appearance, const std::filesystem::path& to);
    // The same with the page at its whole height.
    void snapshotWholePage(SystemMonitor& monitor, DashboardPage page, std::string_view screen,
                           const Appearance& appearance, const std::filesystem::path& to);
    // Any view, 400 wide, in one appearance into "<screen>-<word>.png".
    void snapshotView(const viewkit::View& view, std::string_view screen, const Appearance& appearance,
                      const std::filesystem::path& to);

private:
    // The services' ones, else the program's shared ones.
    CustomCharacterStore& customs() const;
    PetModel& pet() const;

    Shared shared_;
    Hooks hooks_;
};

}  // namespace kettlemoor
