/*
 * Samples the processes on a timer and keeps a history of processor use for each of the user's
 * own. need counts its holders and calls start and stop; start sets the timer, and each tick runs
 * sample, which passes the result of read to update. context then gathers what the exclusion rules
 * need about the processes in the last reading. Histories and rows are shared without a lock, so
 * all calls belong on one thread.
 */
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"

#include <unistd.h>

#include <chrono>

#include "Kettlemoor/Metrics/Samplers/Processes.hpp"

namespace kettlemoor {

namespace {

// "…/user@1000.service/app.slice/app-gnome-firefox-4242.scope" -> its last piece.
std::string_view leaf(std::string_view group) {
    const auto slash = group.rfind('/');
    return slash == std::string_view::npos ? group : group.substr(slash + 1);
}

// Both "app-gnome-firefox-4242.scope" and an "app-….service" count, since desktops start
// applications as either kind of unit.
bool isApplicationGroup(std::string_view group) {
    const auto name = leaf(group);
    return name.starts_with("app-") && (name.ends_with(".scope") || name.ends_with(".service"));
}

bool isServiceGroup(std::string_view group, std::uint32_t uid) {
    const std::string manager = "/user@" + std::to_string(uid) + ".service/";
    return group.find(manager) != std::string_view::npos && leaf(group).ends_with(".service") && !isApplicationGroup(group);
}

// The user's service manager runs in an init.scope beneath its user@ group. The system's init
// process has an init.scope too, but without that parent. The caller checks whose manager it is.
bool isServiceManager(std::string_view group) { return leaf(group) == "init.scope" && group.find("/user@") != std::string_view::npos; }

}  // namespace

RunawayTracker::RunawayTracker(platform::MainQueue& queue, std::string root) : queue_(queue), root_(std::move(root)) {}

RunawayTracker& RunawayTracker::shared() {
    static RunawayTracker tracker(platform::MainQueue::shared());
    return tracker;
}

void RunawayTracker::start() {
    // A second timer would add extra samples and shorten the span that a given number of points
    // covers.
    if (timer_.pending()) return;
    sample();
    timer_ = queue_.every(interval, tolerance, [this] { sample(); });
}

void RunawayTracker::stop() {
    timer_.cancel();
    // Kept histories would join the points before and after the pause, and the average would then
    // include time nobody watched.
    histories_.clear();
}

std::shared_ptr<void> RunawayTracker::need() {
    if (needs_++ == 0) start();
    // A shared_ptr runs its deleter even for a null pointer, once the last copy is gone. needs_
    // therefore counts calls of need, not copies of a handle. The deleter uses this, so the
    // tracker has to outlive every handle.
    return std::shared_ptr<void>(nullptr, [this](void*) {
        if (--needs_ == 0) stop();
    });
}

double RunawayTracker::sample() {
    const auto began = std::chrono::steady_clock::now();
    // One time is taken before reading and used for all processes, so their points line up.
    const double now = queue_.clock().uptime();
    auto reading = read(root_);
    update(std::move(reading.rows), reading.cpu, now);
    lastCost_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return lastCost_;
}

void RunawayTracker::update(Rows rows, const CPUSeconds& cpu, double now) {
    // Building a new map drops processes that have ended. The key includes the start time, so a
    // reused process id begins with an empty history instead of continuing the old one.
    Histories fresh;
    fresh.reserve(cpu.size());
    for (const auto& [key, seconds] : cpu) {
        auto found = histories_.find(key);
        CPUHistory history = found != histories_.end() ? std::move(found->second) : CPUHistory{};
        history.add(now, seconds);
        fresh.emplace(key, std::move(history));
    }
    histories_ = std::move(fresh);
    rows_ = std::move(rows);
}

RunawayTracker::Reading RunawayTracker::read(const std::string& root) {
    const std::uint32_t uid = ::getuid();
    Reading reading;
    Processes::forEach(root, [&](Processes::Reading&& process) {
        // Has to run before the next line moves the row away. Other users' processes get a row,
        // which the ancestor walk needs, but no history.
        if (process.row.uid == uid) reading.cpu.emplace(ProcKey{process.row.pid, process.row.start}, process.cpuSeconds);
        reading.rows.emplace(process.row.pid, std::move(process.row));
    });
    return reading;
}

std::optional<ProcRow> RunawayTracker::row(std::int32_t pid, const std::string& root) {
    auto process = Processes::read(pid, root);
    if (!process) return std::nullopt;
    return std::move(process->row);
}

RunawayRules::Context RunawayTracker::context() const {
    RunawayRules::Context ctx;
    ctx.own = static_cast<std::int32_t>(::getpid());
    ctx.uid = ::getuid();
    ctx.rows = rows_;
    std::unordered_map<std::int32_t, std::string> groups;
    // Paths and groups are looked up now, not when the rows were read. A process that has ended
    // since, or that may not be inspected, simply gets no entry.
    for (const auto& [pid, row] : rows_) {
        if (auto path = Processes::executablePath(pid, root_)) ctx.paths.emplace(pid, std::move(*path));
        if (auto group = Processes::controlGroup(pid, root_)) groups.emplace(pid, std::move(*group));
    }
    for (const auto& [pid, group] : groups) {
        if (isApplicationGroup(group)) {
            // The application is the process whose parent runs outside its group.
            const auto parent = groups.find(rows_.at(pid).ppid);
            // An unknown parent group also makes a process the leader. For example, process 100
            // with parent 1 leads its scope, and its child 101 in the same scope is a part. The
            // row lookup cannot fail, because groups was filled from rows_.
            const bool leads = parent == groups.end() || parent->second != group;
            (leads ? ctx.apps : ctx.appParts).insert(pid);
        } else if (isServiceGroup(group, ctx.uid)) {
            ctx.services.insert(pid);
        } else if (isServiceManager(group) && rows_.at(pid).uid == ctx.uid) {
            ctx.reapers.insert(pid);
        }
    }
    // The root is copied into the function, so the context stays usable after the tracker is gone.
    // Arguments are read only when a rule asks for them.
    ctx.args = [root = root_](std::int32_t pid) { return Processes::arguments(pid, root); };
    ctx.isSystemProgram = [](const std::string& path) { return RunawayRules::isSystemProgram(path); };
    return ctx;
}

}  // namespace kettlemoor
