#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Models/SystemSnapshot.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace platform {
class Clock;
}

namespace viewkit {
class ViewHost;
}

namespace kettlemoor {

class AppOpener;
class AppSettings;
class CleanerModel;
class CustomCharacterStore;
class DriftCenter;
class PetModel;
class SecurityCenter;
class SettingsView;
class SpeedTest;
class SystemMonitor;
class Updater;
struct ReleaseManifest;

// The dashboard: the machine's load around the character on its main page, and the other pages
// it switches to. It only reads: it never starts the monitor, scans or checks for updates by
// itself. Main thread.
class DashboardView {
public:
    // What the page reaches besides its observed objects: the program's own, or a test's.
    struct Services {
        SpeedTest& speed;
        const platform::Clock& clock;  // today's date for the day row, the speed reading's age
        AppOpener& opener;
        // Makes the settings page; none: the page over the program's shared instances.
        std::function<std::shared_ptr<SettingsView>(std::set<tessel::ExtraMotion> available,
                                                    std::function<void()> onBack)>
            settingsPage = {};
        // Makes the cleaner page's model; none: the page makes its own over this machine.
        std::function<std::shared_ptr<CleanerModel>()> cleanerModel = {};
        // The characters and the pet the pages show; none: the program's shared ones.
        CustomCharacterStore* customs = nullptr;
        PetModel* pet = nullptr;
        // The security check whose report the alert line and the security page show; none: the
        // program's shared one.
        SecurityCenter* security = nullptr;
        // Keeps the runaway-process tracker sampling while what it returns is held, from the
        // dashboard's making to its end: the cleaner page lists what it found and the assistant
        // names the busiest programs. None: nothing is tracked.
        std::function<std::shared_ptr<void>()> trackRunaways = {};
    };

    // A statistics section as text: its symbol, its title and its detail lines in order.
    struct SectionText {
        std::string symbol;
        std::string title;
        std::vector<std::string> lines;
        friend bool operator==(const SectionText&, const SectionText&) = default;
    };

    DashboardView(SystemMonitor& monitor, AppSettings& settings, std::function<void()> onQuit, DashboardPage first,
                  Updater& updater, DriftCenter& drift);
    DashboardView(SystemMonitor& monitor, AppSettings& settings, std::function<void()> onQuit, DashboardPage first,
                  Updater& updater, DriftCenter& drift, Services services);
    DashboardView(const DashboardView&) = delete;
    DashboardView& operator=(const DashboardView&) = delete;

    // The view of the current page, 400 wide. A page that cannot be built or drawn (a damaged
    // store it reads) shows why in its place, with the way back to the main page.
    viewkit::View body();

    // The host the pages draw in: pages that animate or watch stores of their own through it are
    // given it. The host must outlive the dashboard's use of it.
    void attach(viewkit::ViewHost& host);

    const DashboardPage& page() const { return page_; }
    // Shows another page: stores it, remembers it for the next opening and asks for a rebuild.
    void setPage(DashboardPage page);

    // The main page and its parts.
    viewkit::View dashboard();
    viewkit::View header();
    viewkit::View updateLine(const ReleaseManifest& update);
    viewkit::View securityLine();
    viewkit::View busyBanner();
    bool isBusy() const;
    viewkit::View statsPanel();
    viewkit::View cpuSection(const CPUStats& cpu);
    viewkit::View memorySection(const MemoryStats& memory);
    viewkit::View diskSection(const DiskStats& disk);
    viewkit::View batterySection(const BatteryStats& battery);
    viewkit::View networkSection(const NetworkStats& network);

    // The tile column beside the statistics, and what its tiles and the more menu run.
    viewkit::View buttons();
    void openActivityMonitor();
    // Starts the first system monitor installed; what was looked for when none is.
    std::optional<std::string> startSystemMonitor();
    // The settings page, scrolled to the update card, then the check.
    void checkUpdate();

    // The derivations the main page draws, over readings alone.
    static bool isBusy(const SystemMonitor& monitor);
    // Whether the status row warns of tight memory: memory dominates a load the pose shows.
    static bool memoryTight(const SystemMonitor& monitor);
    static std::optional<std::string> thermalText(ThermalState state);
    static std::optional<std::string> batteryStatus(const BatteryStats& battery);
    static std::string batterySymbol(const BatteryStats& battery);
    // The battery's level in per cent: the precise one when the battery gives it.
    static double batteryLevel(const BatteryStats& battery);
    // Share of the memory in use, 0 to 1; 0 for a total of 0.
    static double memoryUsed(const MemoryStats& memory);
    // Used bytes of the disk, never below 0, and their share of the total, 0 to 1.
    static std::uint64_t diskUsedBytes(const DiskStats& disk);
    static double diskFraction(const DiskStats& disk);
    static viewkit::Color pressureColor(MemoryPressureLevel level);
    static viewkit::Color diskBarColor(double fraction);
    // The sections' symbols, titles and lines (the processor's sparkline, the disk's bar and
    // the speed row are drawn beside these).
    static SectionText cpuText(const CPUStats& cpu);
    static SectionText memoryText(const MemoryStats& memory);
    static SectionText diskText(const DiskStats& disk);
    static SectionText batteryText(const BatteryStats& battery);
    static SectionText networkText(const NetworkStats& network);

    // After every publish of an observed object and every change of page; hosts rebuild on it.
    platform::Signal<> changed;
    // Whether the pointer is over the window that shows the dashboard. The busy banner's room is
    // kept while it is away, so the tiles never move for it; while the pointer is over the window
    // the banner neither comes nor goes under it either, and catches up at the first rebuild after
    // the pointer left.
    std::function<bool()> pointerOver;

private:
    viewkit::View titleLine();
    viewkit::View statusRow(const SystemSnapshot& snapshot);
    viewkit::View dayRow();
    void observe(platform::Signal<>& signal);
    // Builds the page on show when another one was chosen since the last draw.
    void swapPage();
    // Chooses the page and builds it anew even while it is on show (it then opens at its anchor).
    void setPageAnew(DashboardPage page);
    viewkit::View failedPage(const std::string& why);

    // The page on show with its own object (a cleaner model, a customize question), kept while
    // the page stays; defined in DashboardPages.cpp.
    struct ShownPage;

    SystemMonitor& monitor_;
    AppSettings& settings_;
    std::function<void()> onQuit_;
    DashboardPage page_;
    SpriteHolder sprites_;
    Updater& updater_;
    DriftCenter& drift_;
    Services services_;
    SecurityCenter& security_;
    // Which system monitors were tried when the tile found none.
    std::optional<std::string> monitorNote_;
    bool bannerShown_ = false;
    std::shared_ptr<void> runaways_;
    std::vector<platform::Subscription> watch_;
    std::shared_ptr<ShownPage> shown_;
    viewkit::ViewHost* host_ = nullptr;
};

}  // namespace kettlemoor
