/*
 * Drives the cleaner page from scan to result. scan chains three background stages and publishes
 * each result as it lands, along with default picks taken from the recommendations. pressClean
 * arms and then starts clean, which freezes the current picks into a CleanPlan, runs it in the
 * background and publishes the result after a settling delay. The published properties feed one
 * changed signal, and a narrower set of them also cancels the arming. Work off the main thread
 * uses copies, and alive_ keeps late results from touching a destroyed model.
 */
#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerFiles.hpp"
#include "Kettlemoor/Cleaner/Clean/CleaningRun.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Cleaner/Apps/AppActivity.hpp"
#include "Kettlemoor/Cleaner/Apps/KeepAwake.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Cleaner/Apps/ToolProc.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/PetSignals.hpp"
#include "Platform/WorkerPool.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

constexpr std::string_view protectedKey = "cleanerProtected";

// Seconds on the wall clock, so that they can be compared with file modification times.
double wallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string joined(const std::vector<std::string>& segments, std::string_view separator) {
    std::string text;
    for (const auto& segment : segments) {
        if (!text.empty()) text += separator;
        text += segment;
    }
    return text;
}

}  // namespace

// The functions share one CleanerPlaces through the shared_ptr, so scanning, cleaning and toggling
// work on the same folders, and it lives as long as any of them does.
CleanerModel::Machine CleanerModel::Machine::live() {
    auto places = std::make_shared<const CleanerPlaces>(CleanerPlaces::fromEnvironment());
    Machine machine;
    machine.background = [](std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); };
    // The outer function reads the tracker on the main thread and captures its context and
    // histories by value. The inner one works on those in the background without going back to the
    // tracker.
    machine.runaways = [] {
        const auto& tracker = RunawayTracker::shared();
        return [context = tracker.context(), histories = tracker.histories()] {
            return RunawayRules::candidates(histories, Sysctl::uptime(), context);
        };
    };
    machine.apps = [places] {
        const auto groups = RunningApps::list(places->dataDirs);
        const auto awake = groups.empty() ? std::set<std::int32_t>{} : KeepAwake::pids(Shell::standard());
        const auto& activity = AppActivity::shared();
        const auto front = activity.front();
        // When no listed group matches the front control group, frontmost stays absent.
        const auto inFront = std::find_if(groups.begin(), groups.end(),
                                          [&](const RunningApps::Group& g) { return g.controlGroup == front; });
        return AppsFound{RunningApps::measure(groups, 1.0, activity.use(wallClock()), awake),
                         inFront == groups.end() ? std::nullopt : std::optional(inFront->id)};
    };
    machine.files = [places] {
        std::vector<std::string> runningIDs;
        // Called for the IDs it writes into runningIDs; the returned groups are not used. The
        // program's own ID is added next, so its cache is judged like that of a running app.
        RunningApps::list(places->dataDirs, &runningIDs);
        runningIDs.emplace_back(AppNames::own);
        // One reading of the clock serves both the files and the login items, so their ages are
        // measured from the same moment.
        const double now = wallClock();
        FilesFound found;
        found.files = CleanerFiles::scan(*places, {.runningIDs = runningIDs,
                                                   .processPaths = Cleaner::processPaths(),
                                                   .tools = ToolProc::running(),
                                                   .now = now,
                                                   .nodeBudget = 15});
        found.agents = LoginItems::scan(*places, Shell::standard(), now);
        return found;
    };
    machine.clean = [places](const CleanPlan& plan) { return CleaningRun::run(plan, CleaningRun::Machine::live(*places)); };
    machine.toggleAgent = [places](const LaunchAgent& agent) {
        return agent.disabled ? LoginItems::enable(agent, *places, Shell::standard())
                              : LoginItems::disable(agent, *places, Shell::standard());
    };
    machine.agents = [places] { return LoginItems::scan(*places, Shell::standard(), wallClock()); };
    return machine;
}

CleanerModel::CleanerModel() : CleanerModel(Machine::live(), AppDefaults::store(), platform::MainQueue::shared()) {}

// The queue is held by reference and must outlive the model.
CleanerModel::CleanerModel(Machine machine, std::shared_ptr<platform::SettingsStore> store, platform::MainQueue& queue)
    : machine_(std::move(machine)), store_(std::move(store)), queue_(queue) {
    // Set before the signals are connected, so loading the saved IDs does not emit changed.
    protectedIDs.set(Cleaner::protectedIDs(*store_));
    for (auto* signal : {&phase.didChange, &apps.didChange, &files.didChange, &pickedApps.didChange,
                         &pickedFiles.didChange, &runaways.didChange, &pickedRunaways.didChange,
                         &pickedModules.didChange, &showModules.didChange, &agents.didChange, &agentNote.didChange,
                         &busyAgent.didChange, &protectedIDs.didChange, &armed.didChange}) {
        subscriptions_.push_back(signal->connect([this] { changed.emit(); }));
    }
    // These properties decide what a run would handle. armed must stay out of this list, or arming
    // would undo itself at once. A protection change gets here through apps, which
    // toggleProtection sets again.
    for (auto* signal : {&phase.didChange, &apps.didChange, &files.didChange, &pickedApps.didChange,
                         &pickedFiles.didChange, &pickedRunaways.didChange, &pickedModules.didChange}) {
        subscriptions_.push_back(signal->connect([this] {
            disarm_.cancel();
            if (armed.get()) armed.set(false);
        }));
    }
}

// Members go in reverse order of declaration: alive_ first, which expires the weak pointers held
// by queued results, and subscriptions_ before the signals they are connected to.
CleanerModel::~CleanerModel() = default;

// work may run after the model is gone, so it must rely on its own captures and not on this. done
// may use the model: it runs on the main queue, where alive is checked first. The queue is
// captured as a pointer because queue_ itself belongs to the model. The shared_ptr lets the result
// cross threads without being copied.
template <class T>
void CleanerModel::inBackground(std::function<T()> work, std::function<void(T)> done) {
    std::weak_ptr<int> alive = alive_;
    platform::MainQueue* queue = &queue_;
    machine_.background([alive, queue, work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<T>(work());
        queue->post([alive, result, done = std::move(done)] {
            if (alive.lock()) done(std::move(*result));
        });
    });
}

void CleanerModel::scan() {
    phase.set({Phase::Kind::scanning, {}});
    // Absent files make summary say that sizes are still being counted. The old apps and their
    // picks stay until the apps stage replaces them.
    files.set(std::nullopt);
    runaways.set({});
    pickedRunaways.set({});

    // The stages run one after the other; each lands on the main thread before the next starts.
    auto measureFiles = [this] {
        inBackground<FilesFound>(machine_.files, [this](FilesFound found) { putFiles(std::move(found)); });
    };
    // The stages are captured by value because scan returns long before they run.
    auto measureApps = [this, measureFiles] {
        inBackground<AppsFound>(machine_.apps, [this, measureFiles](AppsFound found) {
            // The protected set is read when the result lands, so a toggle made during the
            // measuring still counts.
            putApps(CleanerRules::candidates(found.apps, protectedIDs.get(), found.frontmost, std::string(AppNames::own)));
            // Ready comes before the files are measured, so the page can be used while files is
            // still absent.
            phase.set({Phase::Kind::ready, {}});
            measureFiles();
        });
    };
    // machine_.runaways() is called right here on the main thread; only the function it returns
    // goes to the background.
    inBackground<std::vector<RunawayCandidate>>(machine_.runaways(),
                                                [this, measureApps](std::vector<RunawayCandidate> found) {
                                                    runaways.set(std::move(found));
                                                    measureApps();
                                                });
}

void CleanerModel::show(const CleanerScan& scan, std::vector<RunawayCandidate> found) {
    apps.set(scan.apps);
    files.set(scan.files);
    defaultPickApps();
    std::set<CleanTarget::Kind> kinds;
    for (const auto& target : scan.files) {
        // File picks are by kind, so targets of the same kind are picked or dropped together.
        if (target.recommended && !target.blocked) kinds.insert(target.kind);
    }
    pickedFiles.set(std::move(kinds));
    // No project is picked by default, and chosenFiles goes by this set for node_modules even if
    // that kind is in pickedFiles.
    pickedModules.set({});
    agents.set(scan.agents);
    runaways.set(std::move(found));
    pickedRunaways.set({});
    phase.set({Phase::Kind::ready, {}});
}

void CleanerModel::putApps(std::vector<CleanerCandidate> candidates) {
    apps.set(std::move(candidates));
    defaultPickApps();
}

// Replaces the earlier picks entirely, so apps picked by hand before a new scan are not carried
// over.
void CleanerModel::defaultPickApps() {
    std::set<std::int32_t> ids;
    for (const auto& candidate : apps.get()) {
        if (candidate.recommended) ids.insert(candidate.app.pid);
    }
    pickedApps.set(std::move(ids));
}

void CleanerModel::putFiles(FilesFound found) {
    // The kinds are collected first because the next step moves found.files away.
    std::set<CleanTarget::Kind> kinds;
    for (const auto& target : found.files) {
        if (target.recommended && !target.blocked) kinds.insert(target.kind);
    }
    files.set(std::move(found.files));
    pickedFiles.set(std::move(kinds));
    pickedModules.set({});
    agents.set(std::move(found.agents));
}

void CleanerModel::toggleProtection(const CleanerCandidate& candidate) {
    const std::string& id = candidate.app.bundleID;
    auto ids = protectedIDs.get();
    // erase returning 0 means the app was not protected yet, so this call protects it and also
    // drops its pick. Otherwise the erase itself has already lifted the protection.
    if (ids.erase(id) == 0) {
        ids.insert(id);
        auto picked = pickedApps.get();
        if (picked.erase(candidate.app.pid) > 0) pickedApps.set(std::move(picked));
    }
    platform::SettingsValue::Array saved(ids.begin(), ids.end());
    store_->set(protectedKey, std::move(saved));

    auto rebuilt = apps.get();
    for (auto& c : rebuilt) {
        c.isProtected = ids.contains(c.app.bundleID);
        // A recommendation can only be lost here. Protecting a recommended app and then
        // unprotecting it leaves it not recommended until the next scan judges it again.
        c.recommended = c.recommended && !c.isProtected;
    }
    protectedIDs.set(std::move(ids));
    // candidate may be an element of the old list, so it must not be read once apps has been
    // replaced.
    apps.set(std::move(rebuilt));
}

bool CleanerModel::hasPicks() const {
    return !pickedApps.get().empty() || !pickedFiles.get().empty() || !pickedRunaways.get().empty() ||
           !pickedModules.get().empty();
}

// Gives copies that both summary and clean use, so the size shown and the files handled follow the
// same picks. While files is absent the result is empty.
std::vector<CleanTarget> CleanerModel::chosenFiles() const {
    std::vector<CleanTarget> chosen;
    if (!files.get()) return chosen;
    for (const auto& target : *files.get()) {
        if (target.blocked) continue;
        if (target.kind != CleanTarget::Kind::nodeModules) {
            if (pickedFiles.get().contains(target.kind)) chosen.push_back(target);
            continue;
        }
        // Paths, projects and size are rebuilt together so that they agree. Projects of 200, 50
        // and 30 MB with the first and last picked give two paths and 230 MB.
        CleanTarget narrowed = target;
        narrowed.projects.clear();
        narrowed.paths.clear();
        std::uint64_t bytes = 0;
        for (const auto& project : target.projects) {
            if (!pickedModules.get().contains(project.modules)) continue;
            narrowed.projects.push_back(project);
            narrowed.paths.push_back(project.modules);
            bytes += project.bytes;
        }
        // With no project picked the target is dropped, so the plan holds no node_modules entry
        // without paths.
        if (narrowed.projects.empty()) continue;
        narrowed.bytes = bytes;
        chosen.push_back(std::move(narrowed));
    }
    return chosen;
}

std::string CleanerModel::confirmMessage(const LaunchAgent& agent) { return L("%@%@ 끌까요?", agent.label, koreanPiece(particle(agent.label, "을", "를"))); }

std::string CleanerModel::confirmInformative(const LaunchAgent& agent, const std::string& home) {
    const std::string program = RunawayRules::pathHint(agent.program, home);
    // The particle is chosen for the shortened program text, because that is the word it follows
    // in the sentence.
    std::string text = L("%@ %@%@ 실행하는 항목이에요.", agent.when, program, koreanPiece(particle(program, "을", "를")));
    if (agent.mine) text += L(" 내가 만든 항목이에요. 이 작업이 멈춰도 괜찮은지 확인해 주세요.");
    if (agent.pid >= 1) text += L(" 지금 실행 중이라 끝난 뒤에 끌 수 있어요.");
    text += L(" 끄면 보관 폴더에 옮겨 두어서 다시 켜기로 되돌릴 수 있어요.");
    return text;
}

// Tests confirm before calling it, since calling an empty std::function throws.
bool CleanerModel::confirmDisable(const LaunchAgent& agent) const { return confirm && confirm(agent); }

void CleanerModel::toggleAgent(const LaunchAgent& agent) {
    // One toggle at a time: busyAgent is set before the work starts and cleared once its result is
    // in. Only turning an item off asks first.
    if (busyAgent.get()) return;
    if (!agent.disabled && !confirmDisable(agent)) return;
    busyAgent.set(agent.file);
    struct Outcome {
        std::optional<std::string> note;
        std::vector<LaunchAgent> agents;
    };
    inBackground<Outcome>(
        [toggle = machine_.toggleAgent, list = machine_.agents, agent] { return Outcome{toggle(agent), list()}; },
        [this](Outcome outcome) {
            // Set on success too, where the absent note clears the error of an earlier toggle.
            // busyAgent goes last, so the new list is in place before another toggle can begin.
            agentNote.set(std::move(outcome.note));
            agents.set(std::move(outcome.agents));
            busyAgent.set(std::nullopt);
        });
}

std::string CleanerModel::summary() const {
    std::size_t quitting = 0;
    for (const auto& candidate : apps.get()) {
        // The same test as in clean, so a protected app that is still picked is neither counted
        // nor quit.
        if (pickedApps.get().contains(candidate.app.pid) && !candidate.isProtected) ++quitting;
    }
    const auto appsSegment = L("앱 %lld개 종료", static_cast<long long>(quitting));
    if (!files.get()) return L("앱 %lld개 종료 · 파일 크기를 세는 중", static_cast<long long>(quitting));

    std::vector<std::string> segments{appsSegment};
    if (!pickedRunaways.get().empty()) {
        // Counts the listed runaways that are picked, not the size of the pick set, so a pick no
        // longer in the list is left out.
        const auto stopping = std::count_if(runaways.get().begin(), runaways.get().end(), [this](const auto& r) {
            return pickedRunaways.get().contains(r.id());
        });
        segments.push_back(L("프로세스 %lld개 멈춤", static_cast<long long>(stopping)));
    }
    std::uint64_t bytes = 0;
    bool trash = false;
    for (const auto& target : chosenFiles()) {
        // A target of unknown size counts as 0 here but is still cleaned, which is why the Trash
        // gets a segment of its own.
        bytes += target.bytes.value_or(0);
        trash = trash || target.kind == CleanTarget::Kind::trash;
    }
    segments.push_back(L("파일 %@ 정리", Fmt::size(bytes)));
    if (trash) segments.push_back(L("휴지통 비움"));
    return joined(segments, " · ");
}

std::uint64_t CleanerModel::usedMemory(const MemoryStats& memory) {
    return memory.app + memory.wired + memory.compressed;
}

void CleanerModel::pressClean(SystemMonitor& monitor) {
    // The second press needs no reset here: clean changes the phase, and the subscription to it
    // cancels the timer and clears armed.
    if (armed.get()) {
        clean(monitor);
        return;
    }
    armed.set(true);
    disarm_ = queue_.after(armSeconds, [this] {
        if (armed.get()) armed.set(false);
    });
}

void CleanerModel::clean(SystemMonitor& monitor) {
    // The plan is built from copies before the phase changes, so picks altered during the run do
    // not reach it.
    CleanPlan plan;
    for (const auto& candidate : apps.get()) {
        if (pickedApps.get().contains(candidate.app.pid) && !candidate.isProtected) plan.apps.push_back(candidate.app);
    }
    for (const auto& runaway : runaways.get()) {
        if (pickedRunaways.get().contains(runaway.id())) plan.runaways.push_back(runaway);
    }
    plan.files = chosenFiles();
    std::optional<std::uint64_t> before;
    // Prefers the live memory reading, falls back to the last snapshot, and leaves the value
    // absent when there is neither.
    if (monitor.memory.get()) {
        before = usedMemory(*monitor.memory.get());
    } else if (monitor.snapshot.get()) {
        before = usedMemory(monitor.snapshot.get()->memory);
    }
    phase.set({Phase::Kind::cleaning, {}});

    // monitor is captured by reference and read again after the delay, so it must outlive the run.
    inBackground<CleanerResult>([run = machine_.clean, plan = std::move(plan)] { return run(plan); },
                                [this, &monitor, before](CleanerResult result) {
                                    result.memoryBefore = before;
                                    // Memory freed by quitting shows only after the system has settled.
                                    std::weak_ptr<int> alive = alive_;
                                    // alive is checked a second time because the model may be
                                    // destroyed during these 3 seconds. The lambda is mutable so
                                    // that it can complete and move its own copy of result.
                                    settle_ = queue_.after(settleSeconds, [this, alive, &monitor, result]() mutable {
                                        if (!alive.lock()) return;
                                        result.memoryAfter = usedMemory(monitor.sampleNow().memory);
                                        // Copied out first, because result is moved into the phase
                                        // before the signal is sent.
                                        const auto freed = result.freed;
                                        phase.set(Phase::done(std::move(result)));
                                        PetSignals::shared().events.emit(PetSignal::cleaned(freed));
                                    });
                                });
}

}  // namespace kettlemoor
