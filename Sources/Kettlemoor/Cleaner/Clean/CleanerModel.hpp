#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"
#include "Kettlemoor/Cleaner/Clean/Cleaner.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerApp.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"
#include "Kettlemoor/Models/MemoryStats.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class SystemMonitor;

// What one cleaning run did.
struct CleanerResult {
    std::vector<std::string> quit;   // apps that quit
    std::vector<std::string> asked;  // apps asked to quit that still ran when the wait ended
    std::uint64_t freed = 0;
    bool trashEmptied = false;
    std::optional<std::uint64_t> memoryBefore;  // used memory in bytes
    std::optional<std::uint64_t> memoryAfter;
    std::vector<std::string> skipped;   // picked apps not asked, then picked runaways not signalled
    std::vector<std::string> stopped;   // signalled runaways gone when the wait ended
    std::vector<std::string> stubborn;  // signalled runaways still running
    friend bool operator==(const CleanerResult&, const CleanerResult&) = default;
};

// The state behind the cleaner page: the last scan, the user's picks among it, the protected
// applications and where the page stands. Main thread only; the slow work runs in the background
// on copies and its results are put in on the main thread.
class CleanerModel {
public:
    struct Phase {
        enum class Kind { idle, scanning, ready, cleaning, done };
        Kind kind = Kind::idle;
        CleanerResult result;  // of done only

        static Phase done(CleanerResult result) { return {Kind::done, std::move(result)}; }
        friend bool operator==(const Phase&, const Phase&) = default;
    };
    // Fixed readings for the restart card in place of the live ones.
    struct RestartSample {
        double uptime = 0;        // seconds
        std::uint64_t swap = 0;   // bytes
    };
    struct AppsFound {
        std::vector<CleanerApp> apps;  // measured
        std::optional<std::string> frontmost;
    };
    struct FilesFound {
        std::vector<CleanTarget> files;
        std::vector<LaunchAgent> agents;
    };
    // What a cleaning run is to handle, worked out when it starts.
    struct CleanPlan {
        std::vector<CleanerApp> apps;               // picked and not protected, in list order
        std::vector<RunawayCandidate> runaways;     // picked, in list order
        std::vector<CleanTarget> files;             // chosenFiles
    };

    // The machine the page works on. `background` runs work off the main thread; every other
    // function but runaways runs inside it. runaways is called on the main thread as a scan
    // starts (the tracker lives there) and gives the slow part to run in the background.
    struct Machine {
        std::function<void(std::function<void()>)> background;
        std::function<std::function<std::vector<RunawayCandidate>()>()> runaways;
        std::function<AppsFound()> apps;
        std::function<FilesFound()> files;
        // Quits, signals and deletes what the plan names; memory readings are the model's.
        std::function<CleanerResult(const CleanPlan&)> clean;
        // Turns a login item off (or back on when it is disabled); an error text on failure.
        std::function<std::optional<std::string>(const LaunchAgent&)> toggleAgent;
        std::function<std::vector<LaunchAgent>()> agents;

        // This machine, with the background on the worker pool.
        static Machine live();
    };

    // The program's machine and settings, on the program's main queue.
    CleanerModel();
    CleanerModel(Machine machine, std::shared_ptr<platform::SettingsStore> store, platform::MainQueue& queue);
    ~CleanerModel();
    CleanerModel(const CleanerModel&) = delete;
    CleanerModel& operator=(const CleanerModel&) = delete;

    platform::Published<Phase> phase;
    platform::Published<std::vector<CleanerCandidate>> apps;
    platform::Published<std::optional<std::vector<CleanTarget>>> files;  // absent while measured
    platform::Published<std::set<std::int32_t>> pickedApps;
    platform::Published<std::set<CleanTarget::Kind>> pickedFiles;
    platform::Published<std::vector<RunawayCandidate>> runaways;
    platform::Published<std::unordered_set<ProcKey>> pickedRunaways;
    platform::Published<std::set<std::string>> pickedModules;  // NodeProject::modules paths
    platform::Published<bool> showModules{false};
    platform::Published<std::vector<LaunchAgent>> agents;
    platform::Published<std::optional<std::string>> agentNote;
    platform::Published<std::optional<std::string>> busyAgent;  // the item's file while toggled
    std::optional<RestartSample> restartSample;
    platform::Published<std::set<std::string>> protectedIDs;
    // The first press of the clean button arms the run; only a second press starts it.
    platform::Published<bool> armed{false};

    // After every change of a published property; hosts rebuild on it.
    platform::Signal<> changed;

    // Asks before a login item is turned off; the page sets it. Without it nothing is turned off.
    std::function<bool(const LaunchAgent&)> confirm;

    // Starts a staged scan: runaways, then the apps (phase ready), then files and login items.
    void scan();
    // Puts a ready-made scan in at once and goes to ready.
    void show(const CleanerScan& scan, std::vector<RunawayCandidate> runaways = {});
    void toggleProtection(const CleanerCandidate& candidate);
    bool hasPicks() const;
    std::vector<CleanTarget> chosenFiles() const;
    void toggleAgent(const LaunchAgent& agent);
    bool confirmDisable(const LaunchAgent& agent) const;
    std::string summary() const;
    // Starts the cleaning run: phase cleaning at once, done with its result when it ends.
    void clean(SystemMonitor& monitor);
    // The clean button's press: arms the run, or starts it when armed. The arming lapses after
    // armSeconds, and whenever what the run would handle changes.
    void pressClean(SystemMonitor& monitor);

    // The texts of the turn-off question.
    static std::string confirmMessage(const LaunchAgent& agent);
    static std::string confirmInformative(const LaunchAgent& agent, const std::string& home);

    // Used memory of one reading: app, wired and compressed.
    static std::uint64_t usedMemory(const MemoryStats& memory);

    static constexpr double settleSeconds = 3;
    static constexpr double armSeconds = 5;

private:
    void putApps(std::vector<CleanerCandidate> candidates);
    void putFiles(FilesFound found);
    void defaultPickApps();
    // Runs work in the background and its result on the main thread, unless the model is gone.
    template <class T>
    void inBackground(std::function<T()> work, std::function<void(T)> done);

    Machine machine_;
    std::shared_ptr<platform::SettingsStore> store_;
    platform::MainQueue& queue_;
    std::vector<platform::Subscription> subscriptions_;
    platform::Cancellable settle_;
    platform::Cancellable disarm_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kettlemoor
