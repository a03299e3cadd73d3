/*
 * Renders the cleaner page to PNG files, one for each pairing of five page states with an
 * appearance. A single live scan feeds the states, and samples fill in what a machine may not have
 * at that moment: a runaway process, a blocked developer group, a finished run, a restart advice.
 * Each picture gets its own model, which is filled and adjusted before the page's body is built
 * and handed to snapshot().
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/Cleaner.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using Kind = CleanTarget::Kind;

RunawayCandidate sampleRunaway(const std::string& home) {
    return RunawayCandidate{99999, 0, "node", home + "/.npm/_npx/1a2b/node_modules/.bin/vite", 0.97, 720, true};
}

// Has entries for quit and asked and both memory readings, so resultCard() shows those lines. The
// readings are 18 and 16 times 2^30 bytes, a visible drop.
CleanerResult sampleResult() {
    CleanerResult result;
    result.quit = {"이미지 보기", "VLC 미디어 플레이어"};
    result.asked = {"LibreOffice Impress"};
    result.freed = 1'240'000'000;
    result.memoryBefore = 19'327'352'832;
    result.memoryAfter = 17'179'869'184;
    return result;
}

bool isDeveloperKind(Kind kind) {
    return kind == Kind::npmCache || kind == Kind::brewCache || kind == Kind::pipCache || kind == Kind::yarnCache ||
           kind == Kind::nodeModules;
}

// The developer groups, one of them shown as blocked when none is, so the screen shows a blocked row.
std::vector<CleanTarget> developerTargets(const std::vector<CleanTarget>& files) {
    // Works on copies, so the example block never reaches the scan that the other states share.
    std::vector<CleanTarget> targets;
    for (const auto& target : files) {
        if (isDeveloperKind(target.kind)) targets.push_back(target);
    }
    const bool anyBlocked = std::any_of(targets.begin(), targets.end(), [](const auto& t) { return t.blocked.has_value(); });
    if (anyBlocked) return targets;
    for (auto& target : targets) {
        // The example goes to the first group that is not node_modules. If there are only
        // node_modules groups, none gets blocked.
        if (target.kind == Kind::nodeModules) continue;
        const std::string tool = target.kind == Kind::npmCache ? "npm" : tessel::L("설치 도구");
        target.blocked = tool + tessel::L(" 실행 중이라 이번엔 건너뛰어요 (미리보기 예시)");
        break;
    }
    return targets;
}

// Switches the shared full-height flag for one scope. The destructor sets it to false and not to
// its earlier value, so two of these must not be nested.
struct FullHeight {
    explicit FullHeight(bool on) { QARender::fullHeight = on; }
    ~FullHeight() { QARender::fullHeight = false; }
};

}  // namespace

void DashboardSnapshot::renderCleaner(SystemMonitor& monitor, const std::filesystem::path& to) {
    auto store = AppDefaults::store();
    const std::string home = CleanerPlaces::fromEnvironment().home;
    const CleanerScan scan = Cleaner::scanNow(Cleaner::protectedIDs(*store), Cleaner::Machine::live());
    std::vector<RunawayCandidate> runaways = CleanerModel::Machine::live().runaways()();
    // The sample appears only when the live machine has no runaway, so the section has a row in
    // the states that show runaways.
    if (runaways.empty()) runaways.push_back(sampleRunaway(home));

    // A copy cut to three apps moves the file section up the page, as lists() puts it after the
    // apps.
    CleanerScan firstApps = scan;
    if (firstApps.apps.size() > 3) firstApps.apps.resize(3);
    const CleanerScan developer{{}, developerTargets(scan.files), {}};
    const CleanerScan agentsOnly{{}, {}, scan.agents};

    struct State {
        const char* name;
        // Refers to the scans declared above and copies nothing, so those locals must stay alive
        // until the loops end.
        const CleanerScan& scan;
        bool withRunaways;
    };
    const std::array<State, 5> states{{
        {"cleaner", scan, true},
        {"cleaner-files", firstApps, true},
        {"cleaner-dev", developer, false},
        {"cleaner-agents", agentsOnly, false},
        {"cleaner-result", scan, true},
    }};

    for (const auto& appearance : DashboardRenderRun::appearances) {
        for (const auto& state : states) {
            const std::string name = state.name;
            // A new model per picture keeps picks, phase and samples of one state out of the next.
            auto model = std::make_shared<CleanerModel>(CleanerModel::Machine::live(), store, platform::MainQueue::shared());
            model->show(state.scan, state.withRunaways ? runaways : std::vector<RunawayCandidate>{});
            // With the done phase, body() shows the result card and footer() the button to scan
            // again.
            if (name == "cleaner-result") model->phase.set(CleanerModel::Phase::done(sampleResult()));
            // Replaces uptime and swap in restartCard(): 781,200 s is 9 days and 1 hour, and the
            // swap is 3 × 2^30 bytes. The memory pressure still comes from the monitor, and
            // without a memory reading there is no card.
            if (name == "cleaner") model->restartSample = CleanerModel::RestartSample{781'200, 3'221'225'472};
            if (name == "cleaner-dev") {
                model->showModules.set(true);
                for (const auto& target : state.scan.files) {
                    if (target.kind != Kind::nodeModules) continue;
                    // Ticks one project, the first of the first node_modules group, so the picture
                    // has both a ticked and unticked rows when there are several.
                    if (!target.projects.empty()) model->pickedModules.set({target.projects.front().modules});
                    break;
                }
            }
            CleanerView page(monitor, model, [] {});
            // Needs a name: an unnamed temporary would reset the flag before snapshot() runs.
            const FullHeight fullHeight(name == "cleaner-dev" || name == "cleaner-agents");
            snapshot(page.body().frame(400, std::nullopt), appearance.name,
                     to / (name + "-" + std::string(appearance.word) + ".png"));
        }
    }
}

}  // namespace kettlemoor
