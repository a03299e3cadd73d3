/*
 * Drives CleanerModel through scanning, picking, summing up, cleaning and switching login items,
 * with the fixture standing in for the machine. Most tests put a ready scan in with show(), change
 * the picks and read the outcome, while the scan and clean tests run the background jobs one by
 * one to see each phase. Picks are set after show(), because show() replaces them with the
 * defaults.
 */
#include <gtest/gtest.h>

#include "CleanerModelFixture.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Models/PetSignals.hpp"

using namespace kettlemoor;
using namespace kettlemoor::testing;
using Kind = CleanTarget::Kind;
using PhaseKind = CleanerModel::Phase::Kind;
using platform::SettingsValue;

namespace {

// The tests rely on positions and flags here: files[3] is the node_modules group and apps[2] is
// Gamma. The caches are recommended yet blocked, and the pip cache is free but not recommended, so
// the two reasons for not picking a group can be told apart. The projects add up to 600 MB.
CleanerScan sampleScan() {
    CleanerScan scan;
    scan.apps = {candidate(10, "org.a", "Alpha", true), candidate(11, "org.b", "Beta", false),
                 candidate(12, "org.c", "Gamma", true)};
    scan.files = {target(Kind::logs, 100'000'000, true), target(Kind::caches, 50'000'000, true, "앱이 쓰는 중"),
                  target(Kind::pipCache, 20'000'000, false), projects({300'000'000, 200'000'000, 100'000'000}),
                  target(Kind::trash, 400'000'000, true)};
    scan.agents = {agent("a.desktop")};
    return scan;
}

}  // namespace

TEST(CleanerModel, ReadsTheProtectedSetFromTheSettings) {
    struct Case {
        const char* name;
        std::optional<SettingsValue> stored;
        std::set<std::string> expected;
    };
    // A stored empty list is a choice to protect nothing and differs from nothing stored, which
    // gives the defaults. One element that is not a text discards the whole list, so "x.y" beside
    // a number also ends in the defaults.
    const Case cases[] = {
        {"nothing stored", std::nullopt, CleanerRules::defaultProtected()},
        {"empty list", SettingsValue(SettingsValue::Array{}), {}},
        {"list of texts", SettingsValue(SettingsValue::Array{std::string("x.y")}), {"x.y"}},
        {"list holding a number", SettingsValue(SettingsValue::Array{std::string("x.y"), std::int64_t(3)}),
         CleanerRules::defaultProtected()},
        {"not a list", SettingsValue(std::string("x.y")), CleanerRules::defaultProtected()},
    };
    for (const auto& c : cases) {
        CleanerModelFixture f;
        // The setting must be stored before make(), as the set is read from the new model with no
        // call in between.
        if (c.stored) f.store->set("cleanerProtected", *c.stored);
        EXPECT_EQ(f.make()->protectedIDs.get(), c.expected) << c.name;
    }
}

TEST(CleanerModel, ProtectingUnpicksAndSavesTheWholeSortedSet) {
    CleanerModelFixture f;
    f.store->set("cleanerProtected", SettingsValue::Array{std::string("z.z")});
    auto model = f.make();
    model->show(sampleScan());
    ASSERT_TRUE(model->pickedApps.get().contains(10));

    model->toggleProtection(model->apps.get()[0]);
    EXPECT_FALSE(model->pickedApps.get().contains(10));
    EXPECT_TRUE(model->apps.get()[0].isProtected);
    EXPECT_FALSE(model->apps.get()[0].recommended) << "a protected app is never recommended";
    // "org.a" was added last but is saved first, and the id stored earlier is kept.
    EXPECT_EQ(f.store->value("cleanerProtected"),
              SettingsValue(SettingsValue::Array{std::string("org.a"), std::string("z.z")}));

    model->toggleProtection(model->apps.get()[0]);
    EXPECT_FALSE(model->apps.get()[0].isProtected);
    EXPECT_FALSE(model->pickedApps.get().contains(10)) << "unprotecting does not pick again";
    EXPECT_FALSE(model->apps.get()[0].recommended) << "nor recommended again";
    EXPECT_EQ(f.store->value("cleanerProtected"), SettingsValue(SettingsValue::Array{std::string("z.z")}));
}

TEST(CleanerModel, ShowPutsTheScanInWithTheDefaultPicks) {
    CleanerModelFixture f;
    auto model = f.make();
    // These picks belong to no row of the new scan and show that old choices do not survive
    // show().
    model->pickedModules.set({"/old"});
    model->pickedRunaways.set({ProcKey{5, 1}});
    model->show(sampleScan(), {runaway(20, "node")});

    EXPECT_EQ(model->phase.get().kind, PhaseKind::ready);
    // Alpha and Gamma are recommended and Beta is not, hence pids 10 and 12.
    EXPECT_EQ(model->pickedApps.get(), (std::set<std::int32_t>{10, 12}));
    // The blocked caches and the unrecommended pip cache are not picked.
    EXPECT_EQ(model->pickedFiles.get(), (std::set<Kind>{Kind::logs, Kind::nodeModules, Kind::trash}));
    EXPECT_TRUE(model->pickedModules.get().empty());
    EXPECT_TRUE(model->pickedRunaways.get().empty());
    EXPECT_EQ(model->runaways.get().size(), 1u);
    EXPECT_EQ(model->agents.get().size(), 1u);
}

TEST(CleanerModel, ScanFillsThePageInStages) {
    CleanerModelFixture f;
    f.foundRunaways = {runaway(20, "node")};
    f.foundApps.apps = {sampleScan().apps[0].app};
    // The app stage delivers apps without a recommendation, so the model has to work it out. An
    // hour idle is enough to have Alpha picked below.
    f.foundApps.apps[0].idle = 3600;
    f.foundFiles = {sampleScan().files, {agent("b.desktop")}};
    auto model = f.make();
    model->show(sampleScan());
    // The same process is found again by the scan, yet its pick must still go when the scan
    // starts.
    model->pickedRunaways.set({ProcKey{20, 7}});

    model->scan();
    EXPECT_EQ(model->phase.get().kind, PhaseKind::scanning);
    EXPECT_FALSE(model->files.get());
    EXPECT_TRUE(model->runaways.get().empty());
    EXPECT_TRUE(model->pickedRunaways.get().empty());
    EXPECT_EQ(model->apps.get().size(), 3u) << "the apps stay until their stage lands";

    // Each step runs one stage, and that stage queues the next: runaways, then apps, then files
    // with login items.
    f.step();  // runaways
    EXPECT_EQ(model->runaways.get(), f.foundRunaways);
    EXPECT_EQ(model->phase.get().kind, PhaseKind::scanning);

    f.step();  // apps
    // The page is ready once the apps are in, although the files are still missing.
    EXPECT_EQ(model->phase.get().kind, PhaseKind::ready);
    ASSERT_EQ(model->apps.get().size(), 1u);
    EXPECT_EQ(model->pickedApps.get(), (std::set<std::int32_t>{10}));
    EXPECT_FALSE(model->files.get());
    // Without files there is no size to add up, so the summary says that counting is under way
    // instead of showing 0 MB.
    EXPECT_EQ(model->summary(), "앱 1개 종료 · 파일 크기를 세는 중");
    EXPECT_EQ(model->agents.get()[0].label, "a.desktop") << "the items stay until the file stage";

    // Set between two stages to show that the file stage clears project picks made against the old
    // list.
    model->pickedModules.set({"/work/p0/node_modules"});
    f.step();  // files and login items
    ASSERT_TRUE(model->files.get());
    EXPECT_EQ(model->files.get()->size(), 5u);
    EXPECT_EQ(model->pickedFiles.get(), (std::set<Kind>{Kind::logs, Kind::nodeModules, Kind::trash}));
    EXPECT_TRUE(model->pickedModules.get().empty());
    EXPECT_EQ(model->agents.get()[0].label, "b.desktop");
    EXPECT_TRUE(f.jobs.empty());
}

TEST(CleanerModel, AStageLandingAfterTheModelIsGoneDoesNothing) {
    CleanerModelFixture f;
    auto model = f.make();
    model->scan();
    // The queued job outlives the model, so it must notice that the model is gone before writing
    // its result.
    model.reset();
    f.step();  // would write into the dropped model
    // The stage that found no model did not queue a following one either.
    EXPECT_TRUE(f.jobs.empty());
}

TEST(CleanerModel, ChosenFilesLeaveOutBlockedAndUnpickedGroupsAndNarrowTheProjects) {
    CleanerModelFixture f;
    auto model = f.make();
    CleanerScan scan = sampleScan();
    scan.files[3] = projects({10, 20, 30, 40, 50});
    scan.files[3].root = "/work";
    model->show(scan);
    // Three picks, each with a different fate: the caches are blocked, the pip cache is taken
    // although not recommended, and node_modules has no project picked.
    model->pickedFiles.set({Kind::caches, Kind::pipCache, Kind::nodeModules});

    auto chosen = model->chosenFiles();
    ASSERT_EQ(chosen.size(), 1u) << "blocked caches never chosen; node_modules without projects left out";
    EXPECT_EQ(chosen[0].kind, Kind::pipCache);

    model->pickedModules.set({"/work/p3/node_modules", "/work/p1/node_modules"});
    // With no kind picked at all, the two projects above are still chosen.
    model->pickedFiles.set({});
    chosen = model->chosenFiles();
    ASSERT_EQ(chosen.size(), 1u) << "the kind's pick plays no part for node_modules";
    EXPECT_EQ(chosen[0].paths, (std::vector<std::string>{"/work/p1/node_modules", "/work/p3/node_modules"}));
    EXPECT_EQ(chosen[0].projects.size(), 2u);
    // The bytes are summed again over the picked projects: p1 with 20 and p3 with 40 give 60, not
    // the 150 of the whole group. The root is carried over unchanged.
    EXPECT_EQ(chosen[0].bytes, 60u);
    EXPECT_EQ(chosen[0].root, "/work");
}

TEST(CleanerModel, SummaryCountsWhatARunWouldDo) {
    struct Case {
        const char* name;
        std::set<std::int32_t> apps;
        std::set<Kind> files;
        std::set<std::string> modules;
        std::unordered_set<ProcKey> runaways;
        bool protectAlpha;
        std::string summary;
        bool hasPicks;
    };
    // The sizes come from sampleScan(): logs 100 MB, logs with the trash 500 MB, and project p1
    // alone 200 MB. Apps and files are named even at zero, while runaways and the trash appear
    // only when picked.
    const Case cases[] = {
        {"nothing picked", {}, {}, {}, {}, false, "앱 0개 종료 · 파일 0 MB 정리", false},
        {"apps and logs", {10, 11}, {Kind::logs}, {}, {}, false, "앱 2개 종료 · 파일 100 MB 정리", true},
        {"a protected pick is not counted", {10, 11}, {}, {}, {}, true, "앱 1개 종료 · 파일 0 MB 정리", true},
        {"runaways second, trash last", {}, {Kind::trash, Kind::logs}, {}, {{20, 7}, {21, 7}}, false,
         "앱 0개 종료 · 프로세스 2개 멈춤 · 파일 500 MB 정리 · 휴지통 비움", true},
        {"one project", {}, {}, {"/work/p1/node_modules"}, {}, false, "앱 0개 종료 · 파일 200 MB 정리", true},
    };
    for (const auto& c : cases) {
        CleanerModelFixture f;
        auto model = f.make();
        model->show(sampleScan(), {runaway(20, "a"), runaway(21, "b")});
        // Protecting Alpha also unpicks it, so it comes before the picks are set. Pid 10 is then
        // picked and protected at once, and the summary itself has to leave it out.
        if (c.protectAlpha) model->toggleProtection(model->apps.get()[0]);
        model->pickedApps.set(c.apps);
        model->pickedFiles.set(c.files);
        model->pickedModules.set(c.modules);
        model->pickedRunaways.set(c.runaways);
        EXPECT_EQ(model->summary(), c.summary) << c.name;
        EXPECT_EQ(model->hasPicks(), c.hasPicks) << c.name;
    }
}

TEST(CleanerModel, TogglesOneLoginItemAtATimeAfterAskingBeforeTurningOff) {
    CleanerModelFixture f;
    f.freshAgents = {agent("fresh.desktop")};
    auto model = f.make();
    std::vector<std::string> asked;
    bool answer = false;
    // The answer is captured by reference, so changing the variable later changes what the next
    // question returns.
    model->confirm = [&](const LaunchAgent& a) {
        asked.push_back(a.label);
        return answer;
    };

    model->toggleAgent(agent("on.desktop"));
    EXPECT_EQ(asked, std::vector<std::string>{"on.desktop"});
    EXPECT_FALSE(model->busyAgent.get()) << "a no changes nothing";
    EXPECT_TRUE(f.jobs.empty());

    answer = true;
    f.toggleError = "지금 실행 중이라 끝난 뒤에 끌 수 있어요";
    model->toggleAgent(agent("on.desktop"));
    // The busy item is known by its file path, not its label.
    EXPECT_EQ(model->busyAgent.get(), agent("on.desktop").file);
    // This item is off and would need no confirmation, so the busy state is the one thing that
    // holds it back.
    model->toggleAgent(agent("other.desktop", true));
    EXPECT_EQ(f.jobs.size(), 1u) << "ignored while another item is busy";
    f.step();
    // A failed switch shows the machine's message, and the list is still replaced with the freshly
    // read one.
    EXPECT_EQ(model->agentNote.get(), f.toggleError);
    EXPECT_EQ(model->agents.get(), f.freshAgents);
    EXPECT_FALSE(model->busyAgent.get());

    f.toggleError = std::nullopt;
    model->toggleAgent(agent("off.desktop", true));
    // The two questions so far both concerned on.desktop: one refused, one accepted.
    EXPECT_EQ(asked.size(), 2u) << "turning an item back on asks nothing";
    f.step();
    // A switch that succeeds clears the message left by the failed one.
    EXPECT_FALSE(model->agentNote.get());
    // Neither the refused request nor the one made while busy reached the machine.
    EXPECT_EQ(f.toggled, (std::vector<std::string>{"on.desktop", "off.desktop"}));
}

TEST(CleanerModel, WithoutAnAnswerNoItemIsTurnedOff) {
    CleanerModelFixture f;
    auto model = f.make();
    // A missing callback counts as a no, so nothing is turned off unasked.
    model->confirm = nullptr;
    model->toggleAgent(agent("on.desktop"));
    EXPECT_TRUE(f.jobs.empty());
}

TEST(CleanerModel, TheTurnOffQuestionNamesWhatTheItemRuns) {
    struct Case {
        const char* name;
        LaunchAgent agent;
        std::string informative;
    };
    const std::string first = "로그인할 때 /usr/bin/x를 실행하는 항목이에요.";
    const std::string last = " 끄면 보관 폴더에 옮겨 두어서 다시 켜기로 되돌릴 수 있어요.";
    // The parts come in a fixed order: what runs and when, that the user made it, that it is
    // running now, and last how to undo it. The two middle parts depend on mine and on a pid other
    // than 0.
    const Case cases[] = {
        {"plain", agent("x"), first + last},
        {"mine and running", agent("x", false, 42, true),
         first + " 내가 만든 항목이에요. 이 작업이 멈춰도 괜찮은지 확인해 주세요." + " 지금 실행 중이라 끝난 뒤에 끌 수 있어요." + last},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanerModel::confirmMessage(c.agent), "x를 끌까요?") << c.name;
        EXPECT_EQ(CleanerModel::confirmInformative(c.agent, "/home/u"), c.informative) << c.name;
    }
}

TEST(CleanerModel, CleanRunsWhatIsPickedAndEndsDoneWithTheMemoryReadings) {
    CleanerModelFixture f;
    MetricsSources sources;
    // Runs the monitor's background work at once on the calling thread, so no real thread takes
    // part.
    sources.background = [](std::function<void()> work) { work(); };
    SystemMonitor monitor(1.0, f.queue, sources);
    // App, wired and compressed memory add up to 3 + 2 + 1 = 6, the memoryBefore expected at the
    // end.
    MemoryStats memory;
    memory.app = 3;
    memory.wired = 2;
    memory.compressed = 1;
    monitor.memory.set(memory);

    f.runResult.quit = {"Alpha"};
    f.runResult.freed = 1234;
    std::vector<std::uint64_t> told;
    // Signals of other kinds are passed over, so the list holds the byte counts of finished
    // cleanings.
    auto listening = PetSignals::shared().events.connect([&](const PetSignal& s) {
        if (const auto* cleaned = std::get_if<PetSignal::Cleaned>(&s.value)) told.push_back(cleaned->bytes);
    });

    auto model = f.make();
    CleanerScan scan = sampleScan();
    model->show(scan, {runaway(20, "a"), runaway(21, "b")});
    model->toggleProtection(model->apps.get()[2]);  // Gamma: picked, then protected
    // Protecting Gamma had unpicked it, and setting pid 12 again makes the plan itself refuse a
    // protected app.
    model->pickedApps.set({10, 12});
    model->pickedRunaways.set({ProcKey{21, 7}});

    model->clean(monitor);
    EXPECT_EQ(model->phase.get().kind, PhaseKind::cleaning);
    f.step();
    ASSERT_EQ(f.plans.size(), 1u);
    ASSERT_EQ(f.plans[0].apps.size(), 1u) << "a protected app is never quit";
    EXPECT_EQ(f.plans[0].apps[0].name, "Alpha");
    ASSERT_EQ(f.plans[0].runaways.size(), 1u);
    EXPECT_EQ(f.plans[0].runaways[0].pid, 21);
    // The default picks also include node_modules, but with no project picked that group drops
    // out.
    EXPECT_EQ(f.plans[0].files.size(), 2u);  // logs and trash

    // Stops a tenth of a second short of the settling time, and the next advance passes it by the
    // same amount.
    f.queue.advance(std::chrono::duration<double>(CleanerModel::settleSeconds - 0.1));
    EXPECT_EQ(model->phase.get().kind, PhaseKind::cleaning) << "memory is read after the system settles";
    f.queue.advance(std::chrono::duration<double>(0.2));
    ASSERT_EQ(model->phase.get().kind, PhaseKind::done);
    const CleanerResult& result = model->phase.get().result;
    EXPECT_EQ(result.quit, f.runResult.quit);
    EXPECT_EQ(result.memoryBefore, 6u);
    // The later reading is checked for being there, not for a value.
    EXPECT_TRUE(result.memoryAfter.has_value());
    // One cleaning sends one signal, carrying the freed bytes from the run's result.
    EXPECT_EQ(told, std::vector<std::uint64_t>{1234});
}

