#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"
#include "Platform/Net/SelfUpdateFetch.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateManifest.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

// The cursor friend keeps itself up to date from its own site, silently: 15 s after start and
// then every six hours it fetches the signed "version.json"; when the build it names is newer
// than the running one, it downloads "NubbinCursor.zip", checks its SHA-256 against the
// manifest, unpacks it into a private staging folder, checks that the staged program is ours,
// swaps it in and restarts. A scheduled run while automatic updates are switched off asks the
// site nothing. Every failure ends the attempt without a word and leaves the
// installed program as it was; the next scheduled run starts again from the manifest.
class NubbinUpdate {
public:
    struct Site {
        std::string base;       // https, ends in "/"
        std::string publicKey;  // Base64 of the 32-byte Ed25519 key that signs the manifest

        // The values this build was made with.
        static const Site& build();
        std::string host() const;
    };

    struct Environment {
        platform::MainQueue& queue;
        platform::WorkerPool& pool;
        UpdateFetcher& fetcher;
        std::function<std::optional<ProgramBundle>()> installed;  // the running program
        std::filesystem::path stagingParent;                      // a private folder of ours
        // Arranges for the new program to start once this process has ended; false when that
        // could not be arranged, and the process then keeps running until the user quits.
        std::function<bool(const ProgramBundle&)> relaunch;
        std::function<void()> terminate;
        // Whether automatic updates are switched on, read at every scheduled run.
        std::function<bool()> automatic;
    };

    // The test run's stand-in for the site: the build's host reached at another address
    // ("HOST:PORT:TO-HOST:TO-PORT"), with a certificate bundle to trust. Set before shared().
    struct Route {
        std::string connectTo;
        std::string caFile;
    };
    static inline std::optional<Route> testRoute;

    static constexpr double firstCheck = 15;
    static constexpr double interval = 21'600;
    static constexpr FetchLimits manifestLimits{15, 64 * 1024};
    static constexpr FetchLimits archiveLimits{600, 512u * 1024 * 1024};
    static constexpr std::size_t maxUnpackedBytes = 1024u * 1024 * 1024;

    NubbinUpdate(Site site, Environment environment);
    NubbinUpdate(const NubbinUpdate&) = delete;
    NubbinUpdate& operator=(const NubbinUpdate&) = delete;

    static NubbinUpdate& shared();

    // Once, on the main thread: the first check after 15 s, then one every six hours, each while
    // automatic updates are on.
    void start();
    // Starts one check in the background; returns at once. Main thread.
    void check();
    bool busy() const { return busy_; }
    // Whether a copy can replace itself: one the package manager installed is updated by it, and
    // one whose folders this user may not write (or not found where a copy lives) by nobody.
    enum class InstallKind { replaceable, packaged, fixed };
    static InstallKind kindOf(const ProgramBundle& installed);
    InstallKind installKind() const;  // the running copy's
    // Why a copy of that kind gets no new version by itself, as the tray and the settings say it;
    // none for a copy that replaces itself.
    static std::optional<std::string> whyNotBySelf(InstallKind kind);

    static std::string sha256(std::string_view bytes);

private:
    void scheduledRun();
    // Background: the manifest when it is signed and well formed.
    std::optional<UpdateManifest> fetchManifest();
    // Main thread: installs the manifest's build when it is newer than the running one.
    void compare(const std::optional<UpdateManifest>& manifest);
    // Background: unpacks and swaps in the build; the bundle to start when that worked.
    std::optional<ProgramBundle> install(const UpdateManifest& manifest);
    void finish();

    Site site_;
    Environment env_;
    bool busy_ = false;
    platform::Cancellable first_;
    platform::Cancellable repeating_;
    platform::Cancellable task_;
};

}  // namespace kettlemoor
