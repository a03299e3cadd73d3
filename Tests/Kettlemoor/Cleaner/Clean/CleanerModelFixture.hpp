/*
 * Supplies made-up apps, file groups, runaways and login items, and a fixture that runs
 * CleanerModel without touching the real machine. The model's background work lands in a job list,
 * and its main-thread work in a manual queue, so a test can look at the state between two stages.
 * Tests fill the found values first, build the model with make(), then call step() once per stage.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor::testing {

// The two flags come in the opposite order to the fields they fill: recommended first here,
// isProtected first in CleanerCandidate.
inline CleanerCandidate candidate(std::int32_t pid, std::string id, std::string name, bool recommended,
                                  bool isProtected = false) {
    CleanerApp app;
    app.pid = pid;
    app.bundleID = std::move(id);
    app.name = std::move(name);
    app.memory = 100'000'000;
    return {app, isProtected, recommended};
}

// The group has no paths. A test that needs them fills them in itself or uses projects().
inline CleanTarget target(CleanTarget::Kind kind, std::optional<std::uint64_t> bytes, bool recommended,
                          std::optional<std::string> blocked = std::nullopt) {
    CleanTarget t;
    t.kind = kind;
    t.bytes = bytes;
    t.recommended = recommended;
    t.blocked = std::move(blocked);
    return t;
}

// A node_modules group of projects "/work/p<i>/node_modules", each of the given size.
inline CleanTarget projects(const std::vector<std::uint64_t>& sizes) {
    // The sizes are summed into the group's bytes, so {10, 20, 30} gives 60. Projects and paths
    // are filled in step, with the same folder at the same index.
    std::uint64_t total = 0;
    CleanTarget t = target(CleanTarget::Kind::nodeModules, 0, true);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        t.projects.push_back({"/work/p" + std::to_string(i) + "/node_modules", sizes[i], 0});
        t.paths.push_back(t.projects.back().modules);
        total += sizes[i];
    }
    t.bytes = total;
    return t;
}

// The 7 pairs with the pid to form the key that picks are made by, as in ProcKey{20, 7}.
inline RunawayCandidate runaway(std::int32_t pid, std::string name) {
    return {pid, 7, std::move(name), "/home/u/bin/" + name, 0.9, 300, true};
}

// The file path is built from the label, so two agents made with the same label share the path
// that the model reports as busy.
inline LaunchAgent agent(std::string label, bool disabled = false, std::int32_t pid = 0, bool mine = false) {
    LaunchAgent a;
    a.label = label;
    a.program = "/usr/bin/" + label;
    a.file = "/home/u/.config/autostart/" + label;
    a.disabled = disabled;
    a.pid = pid;
    a.when = "로그인할 때";
    a.mine = mine;
    return a;
}

// A model over a made-up machine whose background jobs wait until the test runs them.
struct CleanerModelFixture {
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // Jobs wait here in the order they were handed over and are taken from the front.
    std::deque<std::function<void()>> jobs;

    std::vector<RunawayCandidate> foundRunaways;
    CleanerModel::AppsFound foundApps;
    CleanerModel::FilesFound foundFiles;
    std::vector<CleanerModel::CleanPlan> plans;
    CleanerResult runResult;
    std::optional<std::string> toggleError;
    std::vector<LaunchAgent> freshAgents;
    std::vector<std::string> toggled;

    CleanerModel::Machine machine() {
        CleanerModel::Machine m;
        m.background = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
        // The found runaways are copied when the outer function is called, so a later change to
        // foundRunaways does not reach a job already prepared. The other functions read the
        // fixture when they are called.
        m.runaways = [this] { return [found = foundRunaways] { return found; }; };
        m.apps = [this] { return foundApps; };
        m.files = [this] { return foundFiles; };
        m.clean = [this](const CleanerModel::CleanPlan& plan) {
            plans.push_back(plan);
            return runResult;
        };
        m.toggleAgent = [this](const LaunchAgent& a) {
            toggled.push_back(a.label);
            return toggleError;
        };
        m.agents = [this] { return freshAgents; };
        return m;
    }

    // The machine's functions hold a pointer to this fixture, so it must stay in place and outlive
    // any job that still uses it.
    std::unique_ptr<CleanerModel> make() { return std::make_unique<CleanerModel>(machine(), store, queue); }

    // Runs the oldest background job and what it hands back to the main thread.
    void step() {
        // A failing ASSERT returns from step() alone, and the calling test goes on.
        ASSERT_FALSE(jobs.empty());
        // The job is taken off the list before it runs, because running it may append the next
        // stage to the same list.
        auto job = std::move(jobs.front());
        jobs.pop_front();
        job();
        queue.runPending();
    }
    // Also runs the jobs that earlier ones add, until none is left.
    void finish() {
        while (!jobs.empty()) step();
    }
};

}  // namespace kettlemoor::testing
