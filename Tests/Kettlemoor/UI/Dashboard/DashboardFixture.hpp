#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftTestSupport.hpp"
#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor::dashtest {

// An installer that records when the updater starts an install and refuses it at once.
class RefusingInstaller final : public ReleaseInstaller {
public:
    // Runs inside plan() before it throws, so a test can look at the state the updater is in at
    // the moment an install begins.
    std::function<void()> onPlan;
    int plans = 0;

    UpdateInstall::Swap plan() override {
        ++plans;
        if (onPlan) onPlan();
        // Throwing here makes the install fail at its planning step, and the overrides below have
        // no effect on disk or on the process.
        throw std::runtime_error("설치할 수 없어요");
    }
    std::filesystem::path makeWorkFolder() override { return {}; }
    std::filesystem::path prepare(const ReleaseManifest&, const std::filesystem::path&,
                                  const std::function<void(std::string)>&) override {
        return {};
    }
    void replace(const UpdateInstall::Swap&, const std::filesystem::path&) override {}
    bool relaunch(const UpdateInstall::Swap&) override { return false; }
    void terminate() override {}
};

// Refuses every request to open an application or an address, so a click in a test starts nothing
// on the desktop.
class NoOpener final : public AppOpener {
public:
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view) override { return false; }
};

// A dashboard over its own monitor, settings, updater, drift centre and speed test, none of which
// reads the machine or the network, hosted 400 wide on its main page.
struct Dashboard {
    // The process id keeps test processes that run side by side apart. Two dashboards alive in one
    // process would share this folder, and the first one destroyed would delete it for both.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dashboard-" + std::to_string(::getpid()));
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // Read while the members are initialised, which is before the constructor body installs the
    // memory store, so it holds the store to put back.
    std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
    // Declared ahead of the security centre, the monitor and the speed test because they are
    // constructed with it; members are built in this order and destroyed in reverse.
    platform::ManualQueue queue;
    platform::WorkerPool pool{1};
    // Its scans never read the machine; the tests set its report.
    SecurityCenter security{[] { return SecurityReport{}; }, pool, queue};
    CustomCharacterStore customs;
    std::unique_ptr<AppSettings> settings;
    SystemMonitor monitor{1.0, queue};
    drifttest::FakeDesk desk;
    std::unique_ptr<DriftCenter> drift;
    RefusingInstaller installer;
    std::vector<std::string> sitesOpened;
    std::unique_ptr<Updater> updater;
    SpeedTest speed{store, queue, SpeedTest::Tool{"/nonexistent/speed", {}, 1}};
    NoOpener opener;
    std::unique_ptr<DashboardView> view;
    // The lambda dereferences view, which is null until late in the constructor, so the page must
    // not be built before then or after the destructor has reset it.
    viewkit::ViewHost host{[this] { return view->dashboard(); }};

    // samplePhoto: the photo the settings take for the one shipped with the program.
    explicit Dashboard(std::optional<std::string> samplePhoto = std::nullopt) {
        qtTestApp();
        // The store and the folder are switched before the settings and the drift centre are
        // created, so these start out on the test's own data.
        AppDefaults::setStore(store);
        DriftFile::setFolder(folder);
        // A fixed moment keeps text that depends on the time the same on every run.
        queue.clock().setNow(drifttest::seoul(2026, 12, 18, 14, 20));
        settings = std::make_unique<AppSettings>(store, customs, std::move(samplePhoto));
        drift = std::make_unique<DriftCenter>(store, queue, desk);
        drift->setCalendar(drifttest::seoulCalendar());
        updater = std::make_unique<Updater>(
            *store, Updater::Environment{queue, pool, [] { return ReleaseManifest{}; }, [] { return RunningProgram{}; },
                                         [] { return std::string("2.36"); }, installer,
                                         [this](const std::string& url) { sitesOpened.push_back(url); }});
        view = std::make_unique<DashboardView>(
            monitor, *settings, [] {}, DashboardPage{}, *updater, *drift,
            DashboardView::Services{speed, queue.clock(), opener, {}, {}, nullptr, nullptr, &security});
        // Connects the view's change signal to the host, once the view exists.
        host.observe(view->changed);
        host.setSize({400, 1400});
    }
    ~Dashboard() {
        // The view goes first because it refers to the updater and the drift centre. The earlier
        // store and folder come back only after these are gone, and the files are deleted last.
        view.reset();
        updater.reset();
        drift.reset();
        AppDefaults::setStore(before);
        DriftFile::setFolder({});
        std::filesystem::remove_all(folder);
    }

    // The labels of the page as assistive technology reads them, each with its value.
    std::vector<std::string> texts() {
        host.rebuild();
        std::vector<std::string> all;
        for (const auto& item : host.accessibleItems()) all.push_back(item.info.label);
        return all;
    }
    bool shows(const std::string& text) {
        const auto all = texts();
        // Part of a label is enough for a match: "2.3" is found in a label that contains "2.36".
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
    // Clicks the first view whose label contains text; false when there is none.
    bool click(const std::string& text) {
        // Rebuilding first makes the frames match the current page, since the click lands at the
        // centre of the frame.
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label.find(text) == std::string::npos) continue;
            host.pointerDown(item.frame.center());
            host.pointerUp(item.frame.center());
            return true;
        }
        return false;
    }
};

}  // namespace kettlemoor::dashtest
