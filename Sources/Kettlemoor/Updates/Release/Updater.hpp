#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Updates/Release/ReleaseInstaller.hpp"
#include "Kettlemoor/Updates/Release/ReleaseManifest.hpp"
#include "Kettlemoor/Services/Apps/RunningProgram.hpp"
#include "Kettlemoor/Updates/Release/UpdateInstall.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

// The one observable object through which the pages check for and install the program's own
// updates. It schedules nothing: a check runs only when a caller asks for one. Main thread only;
// the network and unpacking run on the worker pool and their results come back on the queue.
class Updater {
public:
    static constexpr const char* autoUpdateKey = "autoUpdate";

    struct Environment {
        platform::MainQueue& queue;
        platform::WorkerPool& pool;
        // Background: the verified release offered by the maker; throws.
        std::function<ReleaseManifest()> fetchManifest;
        std::function<RunningProgram()> running;
        std::function<std::string()> system;  // see UpdateCheck::systemVersion
        ReleaseInstaller& installer;
        // After a failed manual install: closes a popover holding the page and opens the update
        // site in the user's browser.
        std::function<void(const std::string& url)> openSite;
    };

    Updater(platform::SettingsStore& store, Environment environment);
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Made on first use over AppDefaults::store(); lives until the process ends.
    static Updater& shared();

    // The verified release that is newer than the running program and runs on this system.
    platform::Published<std::optional<ReleaseManifest>> available;
    // The one line shown under the update row; none: nothing to say.
    platform::Published<std::optional<std::string>> status;
    // A check or an install is under way.
    platform::Published<bool> busy;
    // Whether an update found by an unattended check is installed without asking. Stored under
    // autoUpdateKey at every assignment.
    platform::Published<bool> autoUpdate;
    // Emitted after any of the four above changed: what a page rebuilds on.
    platform::Signal<> changed;

    // Both return at once; manual is true when the user asked, and decides whether the outcome
    // is shown in status and whether a failed install opens the update site. Ignored while busy.
    void check(bool manual);
    void install(bool manual);

private:
    void checked(const ReleaseManifest& release, bool manual);
    void checkFailed(const std::exception_ptr& error, bool manual);
    void prepared(const UpdateInstall::Swap& plan, const std::filesystem::path& work,
                  const std::filesystem::path& newBundle, bool manual);
    void installFailed(const std::exception_ptr& error, const std::filesystem::path& work, bool manual);

    platform::SettingsStore& store_;
    Environment env_;
    std::vector<platform::Subscription> subscriptions_;
    platform::Cancellable task_;
    // Shared with progress texts that arrive from the worker, so that none lands after the
    // updater is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kettlemoor
