/*
 * Drives the cleaner page from both ends: a test sets the model's phase, picks or scan, then reads
 * the page's labels, or presses a label and looks at the model. Work the model starts waits in the
 * fixture's jobs until a step runs it, so an empty list proves that nothing was started. A press
 * succeeds when the label is found, even if its control is disabled, so the tests check the model
 * after it as well.
 */
#include <gtest/gtest.h>

#include "CleanerViewFixture.hpp"

using namespace kettlemoor;
using namespace kettlemoor::testing;
using Kind = CleanTarget::Kind;
using PhaseKind = CleanerModel::Phase::Kind;

namespace {

// Taken from the target itself, so the tests follow the title if its wording changes.
const std::string nodeTitle = target(Kind::nodeModules, 0, false).title();

// A scan with the same apps and login items each time, so that cases differ only in their files.
// Alpha comes picked, which means the model has something to clean even when the files are empty.
CleanerScan scanWith(std::vector<CleanTarget> files) {
    CleanerScan scan;
    scan.apps = {candidate(10, "org.a", "Alpha", true), candidate(11, "org.b", "Beta", false, true)};
    scan.files = std::move(files);
    // One item for each state a row can have: running, turned off, and idle.
    scan.agents = {agent("run.desktop", false, 42), agent("off.desktop", true, 43), agent("idle.desktop")};
    return scan;
}

// Wants the whole label to be equal, unlike the fixture's shows(), which accepts a part of it.
bool contains(const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace

TEST(CleanerView, AnIdlePageScansOnceWhenItComesOnScreen) {
    CleanerViewFixture f;
    // Building and hosting the page does not scan yet. The first reading of its labels, in the
    // next check, sets the scan off.
    EXPECT_EQ(f.model->phase.get().kind, PhaseKind::idle);
    EXPECT_TRUE(f.shows("컴퓨터를 살펴보는 중이에요"));
    EXPECT_EQ(f.model->phase.get().kind, PhaseKind::scanning);
    f.texts();
    EXPECT_EQ(f.jobs.size(), 1u) << "one scan, however often the page is drawn";

    CleanerViewFixture ready;
    ready.model->show(scanWith({}));
    ready.texts();
    ready.texts();
    EXPECT_TRUE(ready.jobs.empty()) << "a ready model is not scanned again";
}

TEST(CleanerView, ShowsWhatThePhaseGives) {
    struct Case {
        const char* name;
        std::function<void(CleanerModel&)> set;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"scanning", [](CleanerModel& m) { m.phase.set({PhaseKind::scanning, {}}); }, {"컴퓨터를 살펴보는 중이에요"}, {"안 쓰는 앱 종료"}},
        {"cleaning", [](CleanerModel& m) { m.phase.set({PhaseKind::cleaning, {}}); },
         {"정리하는 중이에요. 앱이 저장을 물으면 답해 주세요"}, {"컴퓨터를 살펴보는 중이에요"}},
        {"ready, files still measured",
         [](CleanerModel& m) {
             m.show(scanWith({}));
             // Has to follow show(), which fills the files in. Having no value means they are
             // still being measured, while an empty list means there are none, and the page words
             // the two differently.
             m.files.set(std::nullopt);
         },
         {"안 쓰는 앱 종료", "크기를 세는 중이에요"},
         {"로그인·백그라운드 항목", "정리할 파일이 없어요"}},
        {"ready, no files", [](CleanerModel& m) { m.show(scanWith({})); },
         {"정리할 파일이 없어요", "로그인·백그라운드 항목", "CPU를 붙잡고 도는 백그라운드 프로세스가 없어요"},
         {"크기를 세는 중이에요"}},
        {"done", [](CleanerModel& m) { m.phase.set(CleanerModel::Phase::done({})); }, {"정리했어요", "다시 검사"},
         {"정리하기"}},
    };
    for (const auto& c : cases) {
        CleanerViewFixture f;
        // Comes before the first reading of the page, because an idle page would begin a scan and
        // change the phase.
        c.set(*f.model);
        for (const auto& text : c.shown) EXPECT_TRUE(f.shows(text)) << c.name << ": " << text;
        for (const auto& text : c.hidden) EXPECT_FALSE(f.shows(text)) << c.name << ": " << text;
    }
}

TEST(CleanerView, HeadingsCountThePicksAndTheFileHeadingCountsProjectsApart) {
    CleanerViewFixture f;
    f.model->show(scanWith({projects({1, 2, 3}), target(Kind::logs, 5, false)}));
    f.model->pickedApps.set({});
    f.model->pickedFiles.set({Kind::nodeModules});
    f.model->pickedModules.set({"/work/p0/node_modules", "/work/p1/node_modules", "/work/p2/node_modules"});
    const auto all = f.texts();
    // The picked group counts 1 and its three picked projects 3, which makes 4.
    EXPECT_TRUE(contains(all, "4개 선택"));
    // Counts whole labels, so a heading such as "10개 선택" would not pass for a zero.
    EXPECT_EQ(std::count(all.begin(), all.end(), "0개 선택"), 2) << "apps and runaways show the count 0";
}

TEST(CleanerView, SizeLabelShowsThePickedPartOfTheProjects) {
    CleanerViewFixture f;
    // The parts add up to 1,200,000,000 bytes, the total handed to sizeLabel() below. With one
    // project picked the label reads part / total; with none or all picked it is the total alone.
    const CleanTarget group = projects({300'000'000, 450'000'000, 450'000'000});
    struct Case {
        std::set<std::string> picked;
        std::string label;
    };
    const Case cases[] = {
        {{}, "1.2 GB"},
        {{"/work/p0/node_modules"}, "300 MB / 1.2 GB"},
        {{"/work/p0/node_modules", "/work/p1/node_modules", "/work/p2/node_modules"}, "1.2 GB"},
    };
    for (const auto& c : cases) {
        f.model->pickedModules.set(c.picked);
        EXPECT_EQ(f.page->sizeLabel(group, 1'200'000'000), c.label) << c.picked.size() << " picked";
    }
    f.model->pickedModules.set({"/work/p0/node_modules"});
    // The project picked above must not leak into the label of another kind.
    EXPECT_EQ(f.page->sizeLabel(target(Kind::logs, 0, true), 1'200'000'000), "1.2 GB");
}

TEST(CleanerView, TheProjectsBoxIsMixedUntilAllOrNoneArePickedAndSetsThemAll) {
    CleanerViewFixture f;
    f.model->show(scanWith({projects({1, 2, 3})}));
    EXPECT_EQ(f.valueOf(nodeTitle), "off");
    f.model->pickedModules.set({"/work/p1/node_modules"});
    EXPECT_EQ(f.valueOf(nodeTitle), "mixed");

    // From mixed, a press picks the remaining projects too instead of clearing the one. Only the
    // next press, from on, clears them.
    ASSERT_TRUE(f.press(nodeTitle));
    EXPECT_EQ(f.model->pickedModules.get().size(), 3u);
    EXPECT_EQ(f.valueOf(nodeTitle), "on");
    ASSERT_TRUE(f.press(nodeTitle));
    EXPECT_TRUE(f.model->pickedModules.get().empty());
}

TEST(CleanerView, TheProjectListCountsAndListsEveryProject) {
    CleanerViewFixture f;
    CleanTarget group = projects(std::vector<std::uint64_t>(12, 1'000'000));
    // Gives the first project a folder name of its own. The row is labelled by the folder that
    // holds node_modules, here "shop".
    group.projects[0].modules = "/home/u/work/shop/node_modules";
    f.model->show(scanWith({group}));
    EXPECT_TRUE(f.shows("프로젝트 12개 보기 · 하나씩 고를 수 있어요"));
    // The list is folded at first, so no project's name is on the page yet.
    EXPECT_FALSE(f.shows("shop"));

    ASSERT_TRUE(f.press("프로젝트 12개 보기 · 하나씩 고를 수 있어요"));
    EXPECT_TRUE(f.model->showModules.get());
    const auto all = f.texts();
    EXPECT_TRUE(contains(all, "shop"));
    // Projects are numbered from p0, so p11 is the twelfth and last: the list is not cut short.
    EXPECT_TRUE(contains(all, "p11"));
    EXPECT_EQ(CleanerView::projectFolder(group.projects[0]), "/home/u/work/shop");

    ASSERT_TRUE(f.press("shop"));  // the project's own box
    // A pick is kept by the path of the modules folder, not of the project, and the other eleven
    // stay out.
    EXPECT_EQ(f.model->pickedModules.get(), (std::set<std::string>{"/home/u/work/shop/node_modules"}));
}

TEST(CleanerView, ABlockedGroupCannotBePickedAndShowsWhyAndAnUnmeasuredOneNoSize) {
    CleanerViewFixture f;
    CleanTarget blocked = target(Kind::npmCache, 7'000'000, true, "npm 실행 중이라 이번엔 건너뛰어요");
    f.model->show(scanWith({blocked, target(Kind::logs, std::nullopt, false)}));
    const auto all = f.texts();
    // The reason takes the place of the usual detail, while the measured size stays.
    EXPECT_TRUE(contains(all, *blocked.blocked));
    EXPECT_FALSE(contains(all, blocked.detail()));
    EXPECT_TRUE(contains(all, "7 MB"));
    EXPECT_TRUE(contains(all, target(Kind::logs, 0, false).detail()));

    // The press finds the box, so it returns true; that the box is disabled shows only in the
    // picks, which stay without this kind.
    ASSERT_TRUE(f.press(blocked.title()));
    EXPECT_FALSE(f.model->pickedFiles.get().contains(Kind::npmCache));
    ASSERT_TRUE(f.press(target(Kind::logs, 0, false).title()));
    EXPECT_TRUE(f.model->pickedFiles.get().contains(Kind::logs));
}

TEST(CleanerView, AppRowsPickAndProtect) {
    CleanerViewFixture f;
    f.model->protectedIDs.set({"org.b"});
    f.model->show(scanWith({}));
    // Alpha starts out picked, so one press takes it out.
    ASSERT_TRUE(f.press("Alpha"));
    EXPECT_FALSE(f.model->pickedApps.get().contains(10));
    ASSERT_TRUE(f.press("Beta"));
    EXPECT_FALSE(f.model->pickedApps.get().contains(11)) << "a protected app's box is disabled";

    ASSERT_TRUE(f.press("Beta 보호 풀기"));
    EXPECT_FALSE(f.model->protectedIDs.get().contains("org.b"));
    ASSERT_TRUE(f.press("Alpha 보호하기"));
    EXPECT_TRUE(f.model->protectedIDs.get().contains("org.a"));
}

TEST(CleanerView, LoginItemRowsOfferWhatCanBeDone) {
    CleanerViewFixture f;
    f.model->show(scanWith({}));
    EXPECT_TRUE(f.shows("꺼 둠"));
    ASSERT_TRUE(f.press("run.desktop 끄기"));
    EXPECT_TRUE(f.asked.empty()) << "a running item cannot be turned off";
    EXPECT_TRUE(f.jobs.empty());

    // Turning an item off asks first, and the fixture answers yes. The job then waits, which keeps
    // the item busy for the checks that follow.
    ASSERT_TRUE(f.press("idle.desktop 끄기"));
    EXPECT_EQ(f.asked, std::vector<std::string>{"idle.desktop"});
    EXPECT_EQ(f.model->busyAgent.get(), agent("idle.desktop").file);
    EXPECT_FALSE(f.press("idle.desktop 끄기")) << "a spinner in place of the busy item's button";
    ASSERT_TRUE(f.press("off.desktop 다시 켜기"));
    // Still the one job from turning idle.desktop off, so this press added nothing.
    EXPECT_EQ(f.jobs.size(), 1u) << "every other button is disabled while one item is busy";

    // Both are set before step(), which finishes the waiting job with this error and this list.
    // The buttons then work again, as the next press shows.
    f.toggleError = "다시 해 보세요";
    f.freshAgents = scanWith({}).agents;
    f.step();
    EXPECT_TRUE(f.shows("다시 해 보세요"));
    ASSERT_TRUE(f.press("off.desktop 다시 켜기"));
    EXPECT_EQ(f.asked.size(), 1u) << "turning back on asks nothing";
}

TEST(CleanerView, TheRestartCardFollowsTheReadings) {
    struct Case {
        const char* name;
        double days;
        std::uint64_t swap;
        MemoryPressureLevel pressure;
        bool reading;
        bool shown;
    };
    // At 14 days the card shows on the time alone. At 10 days it needs swap of at least
    // 2,147,483,648 bytes, and one byte less hides it. At 6.9 days even critical pressure is not
    // enough.
    const Case cases[] = {
        {"13.9 days, much swap", 13.9, 3'000'000'000, MemoryPressureLevel::normal, true, true},
        {"6.9 days, critical", 6.9, 0, MemoryPressureLevel::critical, true, false},
        {"14 days", 14, 0, MemoryPressureLevel::normal, true, true},
        {"10 days, swap at the limit", 10, 2'147'483'647, MemoryPressureLevel::normal, true, false},
        {"10 days, one byte more", 10, 2'147'483'648, MemoryPressureLevel::normal, true, true},
        {"no reading at all", 20, 3'000'000'000, MemoryPressureLevel::critical, false, false},
    };
    for (const auto& c : cases) {
        CleanerViewFixture f;
        f.model->show(scanWith({}));
        // The sample holds seconds: 10 days become 864,000.
        f.model->restartSample = CleanerModel::RestartSample{c.days * 86400, c.swap};
        if (c.reading) {
            MemoryStats memory;
            memory.pressureLevel = c.pressure;
            // Without this the monitor has no memory reading, and the card stays away even after
            // 20 days.
            f.monitor.memory.set(memory);
        }
        EXPECT_EQ(f.shows("재시동…"), c.shown) << c.name;
    }
}

TEST(CleanerView, TheResultCardListsWhatTheRunDid) {
    struct Case {
        const char* name;
        CleanerResult result;
        std::vector<std::string> lines;
    };
    CleanerResult full;
    full.quit = {"Alpha", "Beta"};
    full.asked = {"Keynote"};
    full.stopped = {"node"};
    full.stubborn = {"ruby", "java"};
    full.skipped = {"Gamma"};
    // Freed space is counted in powers of 1000, so this reads 1.2 GB. Memory is counted in powers
    // of 1024: 6,979,321,856 / 1,073,741,824 is exactly 6.5.
    full.freed = 1'234'567'890;
    full.trashEmptied = true;
    full.memoryBefore = 8'589'934'592;
    full.memoryAfter = 6'979'321'856;
    CleanerResult small;
    small.freed = 50'000'000;
    // A reading before the run with none after it gives nothing to compare, so the card leaves the
    // memory line out.
    small.memoryBefore = 1;
    CleanerResult caches;
    caches.freed = 3'000'000;
    // The freed space reads as the footer's sizes do: 3 MB, never "0.00 GB".
    const Case cases[] = {
        {"nothing", {}, {"정리했어요", "종료한 앱", "없음", "확보한 공간", "0 MB"}},
        {"three megabytes", caches, {"정리했어요", "종료한 앱", "없음", "확보한 공간", "3 MB"}},
        {"small, one reading", small, {"정리했어요", "종료한 앱", "없음", "확보한 공간", "50 MB"}},
        {"everything",
         full,
         {"정리했어요", "종료한 앱", "2개 · Alpha, Beta", "확인 창이 떴어요", "Keynote (저장 안 한 문서가 있을 수 있어요)",
          "멈춘 프로세스", "1개 · node", "아직 도는 프로세스", "ruby, java (종료 요청을 받지 않았어요. 강제로 끄지는 않아요)",
          "종료하지 않았어요", "Gamma (이미 꺼졌거나 요청을 받지 않았어요)", "확보한 공간", "1.2 GB · 휴지통 비움",
          "메모리 사용", "8.0 GB → 6.5 GB"}},
    };
    for (const auto& c : cases) {
        CleanerViewFixture f;
        // Compares the complete list in order, so an extra row for an empty part of the result
        // fails too. The card is hosted alone to keep the page's other labels out.
        EXPECT_EQ(f.labelsOf(f.page->resultCard(c.result)), c.lines) << c.name;
    }
}

TEST(CleanerView, AnArmedCleanLapsesWithTimeOrAChangedPick) {
    struct Case {
        const char* name;
        std::function<void(CleanerViewFixture&)> between;
        bool armed;
    };
    // The limit itself already counts as lapsed: 0.1 seconds earlier the clean is still armed.
    // Changing the picks or showing a new scan disarms it without any time passing.
    const Case cases[] = {
        {"just before the limit", [](CleanerViewFixture& f) { f.queue.advance(std::chrono::duration<double>(CleanerModel::armSeconds - 0.1)); }, true},
        {"at the limit", [](CleanerViewFixture& f) { f.queue.advance(std::chrono::duration<double>(CleanerModel::armSeconds)); }, false},
        {"a pick changed", [](CleanerViewFixture& f) { f.model->pickedFiles.set({}); }, false},
        {"a new scan shown", [](CleanerViewFixture& f) { f.model->show(scanWith({target(Kind::logs, 1, true)})); }, false},
    };
    for (const auto& c : cases) {
        CleanerViewFixture f;
        f.model->show(scanWith({target(Kind::logs, 1, true), target(Kind::caches, 1, true)}));
        ASSERT_TRUE(f.press("정리하기")) << c.name;
        c.between(f);
        EXPECT_EQ(f.model->armed.get(), c.armed) << c.name;
        EXPECT_EQ(f.shows("한 번 더 누르면 정리해요"), c.armed && f.model->hasPicks()) << c.name;
        // Lapsing only disarms; it must not start the clean that was waiting for its second press.
        EXPECT_NE(f.model->phase.get().kind, PhaseKind::cleaning) << c.name;
    }
}

TEST(CleanerView, TheCleanButtonWorksOnlyWhenReadyWithFilesAndPicks) {
    struct Case {
        const char* name;
        std::function<void(CleanerModel&)> set;
        bool starts;
    };
    const Case cases[] = {
        {"ready with picks", [](CleanerModel&) {}, true},
        {"files still measured", [](CleanerModel& m) { m.files.set(std::nullopt); }, false},
        {"nothing picked",
         [](CleanerModel& m) {
             // Both have to be emptied, because Alpha's pick alone would leave something to clean.
             m.pickedApps.set({});
             m.pickedFiles.set({});
         },
         false},
        {"scanning", [](CleanerModel& m) { m.phase.set({PhaseKind::scanning, {}}); }, false},
        {"cleaning", [](CleanerModel& m) { m.phase.set({PhaseKind::cleaning, {}}); }, false},
    };
    for (const auto& c : cases) {
        CleanerViewFixture f;
        f.model->show(scanWith({target(Kind::logs, 1, true)}));
        c.set(*f.model);
        EXPECT_TRUE(f.shows("한 번 더 누르는 건 저장 안 한 작업을 지키기 위해서예요")) << c.name;
        EXPECT_TRUE(f.shows(f.model->summary())) << c.name;
        // The result is not checked, since only the ready cases must react. Where the first press
        // does not arm, the second label is missing and the next press finds nothing.
        f.press("정리하기");
        EXPECT_TRUE(f.jobs.empty()) << c.name << ": the first press only arms";
        f.press("한 번 더 누르면 정리해요");
        // The phase alone would not do: the "cleaning" case sets it by hand. Only a waiting job
        // tells that the presses started a run.
        EXPECT_EQ(f.model->phase.get().kind == PhaseKind::cleaning && !f.jobs.empty(), c.starts) << c.name;
    }

    CleanerViewFixture done;
    done.model->phase.set(CleanerModel::Phase::done({}));
    // Once a run is done, the page offers a new scan in place of the clean button.
    ASSERT_TRUE(done.press("다시 검사"));
    EXPECT_EQ(done.model->phase.get().kind, PhaseKind::scanning);
}
