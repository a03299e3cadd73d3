/*
 * Runs an Updater against fakes, so that a test can drive a whole check and install without a
 * network, a real bundle swap or a real restart. A test sets the offered manifest and the
 * installer's errors, starts a check or an install, calls settle(), and then reads the recorded
 * counts, statuses and opened addresses.
 */
#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace updatertest {

using namespace kettlemoor;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The defaults are newer than the harness's running 3.9.0 build 5 and need less than its glibc
// 2.36, so release() alone can be installed. Passing build 5 or system "99" turns it into a
// release that is not offered.
inline ReleaseManifest release(std::string version = "4.0.0", std::int64_t build = 6, std::string minSystem = "2.17") {
    return {std::move(version), build, "https://updates.bramblewick.app/Kettlemoor.zip", std::string(64, 'a'),
            std::move(minSystem), "고친 점"};
}

// Each step records that it ran and fails with the error set for it.
struct FakeInstaller final : ReleaseInstaller {
    // A step whose pointer is null succeeds. An exception_ptr holds any type, so a
    // std::system_error can be injected as well as an UpdateError.
    std::exception_ptr planError, workError, prepareError, replaceError;
    bool relaunchWorks = true;
    fs::path parent = fs::temp_directory_path();
    fs::path work;
    int prepared = 0, replaced = 0, relaunched = 0, terminated = 0;

    UpdateInstall::Swap plan() override {
        if (planError) std::rethrow_exception(planError);
        return {"/opt/Kettlemoor.app", "/opt/.Kettlemoor-old-1A2B3C4D.app", "/opt/.Kettlemoor-new-1A2B3C4D.app"};
    }
    fs::path makeWorkFolder() override {
        if (workError) std::rethrow_exception(workError);
        // mkdtemp writes the final name over the six X characters, so it needs a writable string.
        // The folder is real, and work keeps its path for checking the removal later.
        std::string pattern = (parent / "bw-updater-XXXXXX").string();
        return work = ::mkdtemp(pattern.data());
    }
    fs::path prepare(const ReleaseManifest& offered, const fs::path& folder,
                     const std::function<void(std::string)>& progress) override {
        ++prepared;
        progress("새 버전 " + offered.version + " 받는 중…");
        progress("받은 파일을 확인하는 중…");
        if (prepareError) std::rethrow_exception(prepareError);
        return folder / "unzipped/Kettlemoor.app";
    }
    void replace(const UpdateInstall::Swap&, const fs::path&) override {
        ++replaced;
        if (replaceError) std::rethrow_exception(replaceError);
    }
    bool relaunch(const UpdateInstall::Swap&) override {
        ++relaunched;
        return relaunchWorks;
    }
    void terminate() override { ++terminated; }
};

template <class Error>
std::exception_ptr failure(Error error) {
    return std::make_exception_ptr(error);
}

// An updater over a memory store and a manual queue, on a running program of 3.9.0 build 5 and
// a system with glibc 2.36. Records every status text it shows ("-" for none).
struct Harness {
    // Order of declaration matters: members are destroyed in reverse, so the recording ends first
    // and the updater goes before the queue, pool, store and installer it was given.
    platform::ManualQueue queue;
    platform::WorkerPool pool{1};
    platform::MemorySettingsStore store;
    FakeInstaller installer;
    std::function<ReleaseManifest()> offered = [] { return release(); };
    std::vector<std::string> opened;
    std::unique_ptr<Updater> updater;
    std::vector<std::string> statuses;
    platform::Subscription recording;

    explicit Harness(std::optional<platform::SettingsValue> stored = std::nullopt) {
        if (stored) store.set(Updater::autoUpdateKey, *stored);
        updater = std::make_unique<Updater>(
            store, Updater::Environment{queue, pool, [this] { return offered(); },
                                        [] { return RunningProgram{"3.9.0", 5, "/opt/Kettlemoor.app"}; },
                                        [] { return std::string("2.36"); }, installer,
                                        [this](const std::string& url) { opened.push_back(url); }});
        recording = updater->status.didChange.connect(
            [this] { statuses.push_back(updater->status.get().value_or("-")); });
    }

    // Serves the main queue until the work under way has ended (or the program was told to end).
    void settle() {
        // The sleep gives the pool time to finish, and runPending then serves its results on this
        // thread. After a successful install busy stays true, hence the second condition. The
        // limit of 60 seconds turns a hang into a failed assertion.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        do {
            std::this_thread::sleep_for(1ms);
            queue.runPending();
        } while (updater->busy.get() && installer.terminated == 0 && std::chrono::steady_clock::now() < deadline);
        ASSERT_TRUE(!updater->busy.get() || installer.terminated > 0);
    }
};

}  // namespace updatertest
