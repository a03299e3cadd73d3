#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "Kettlemoor/Updates/Release/ReleaseManifest.hpp"
#include "Kettlemoor/Updates/Release/UpdateInstall.hpp"

namespace kettlemoor {

// The steps of putting a verified release in place of the running program, in the order the
// updater calls them. Every failure is thrown; an UpdateError carries the user's text.
class ReleaseInstaller {
public:
    virtual ~ReleaseInstaller() = default;

    // Main thread: the plan for the running program (notBundled, notWritable).
    virtual UpdateInstall::Swap plan() = 0;
    // Main thread: a new, private, empty work folder for one attempt.
    virtual std::filesystem::path makeWorkFolder() = 0;
    // Background: downloads, checks and unpacks the release inside work; the new bundle's root.
    // progress may be called from that thread.
    virtual std::filesystem::path prepare(const ReleaseManifest& release, const std::filesystem::path& work,
                                          const std::function<void(std::string)>& progress) = 0;
    // Main thread: puts newBundle in place of plan.target (swap); the old program stays whole
    // and runnable when this throws.
    virtual void replace(const UpdateInstall::Swap& plan, const std::filesystem::path& newBundle) = 0;
    // Main thread: arranges for the program at plan.target to start once this process has ended;
    // false when that could not be arranged.
    virtual bool relaunch(const UpdateInstall::Swap& plan) = 0;
    // Main thread: ends this process in order (settings are flushed).
    virtual void terminate() = 0;

    // The real steps for the running program.
    static ReleaseInstaller& system();
};

}  // namespace kettlemoor
