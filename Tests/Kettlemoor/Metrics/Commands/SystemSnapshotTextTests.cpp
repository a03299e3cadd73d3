/*
 * Checks the Korean sentences that SystemSnapshotText makes from a snapshot: fact lines with the
 * readings, and verdicts on why the machine may be slow. Most tests start from calm(), which
 * triggers no warning, and change only the fields they need. The last two cover the busy app
 * names, which are added up per name from process loads or taken from a RunawayTracker's history.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Metrics/Commands/SystemSnapshotText.hpp"
#include "Platform/ManualQueue.hpp"

using kettlemoor::BatteryStats;
using kettlemoor::DiskStats;
using kettlemoor::MemoryPressureLevel;
using kettlemoor::ProcKey;
using kettlemoor::ProcRow;
using kettlemoor::RunawayTracker;
using kettlemoor::SystemSnapshot;
using kettlemoor::SystemSnapshotText;
using kettlemoor::ThermalState;
using Lines = std::vector<std::string>;

namespace {

// A calm machine: processor 10 %, normal memory, no disk, no battery, up three days.
SystemSnapshot calm() {
    SystemSnapshot s;
    s.cpu.user = 0.06;
    s.cpu.system = 0.04;
    s.memory.total = 16ull << 30;
    // App, wired and compressed add up to 6 GiB, which is 37.5% of 16.
    s.memory.app = 4ull << 30;
    s.memory.wired = 1ull << 30;
    s.memory.compressed = 1ull << 30;
    s.thermalState = ThermalState::nominal;
    s.network.downloadBytesPerSec = 1'500'000;
    s.network.uploadBytesPerSec = 20'000;
    s.uptime = 3 * 86'400 + 2 * 3'600;
    return s;
}

}  // namespace

TEST(SystemSnapshotText, FactLinesOfACalmMachine) {
    EXPECT_EQ(SystemSnapshotText::lines(calm()), (Lines{
                                                     "CPU: 10.0%",
                                                     "메모리: 37.5% (6.0 GB / 16.0 GB, 압력 보통)",
                                                     "발열: 보통",
                                                     "네트워크: 다운로드 1.5 MB/s, 업로드 20.0 kB/s",
                                                     "켜진 지: 3일 2시간",
                                                 }));
}

// Disk, battery and busy apps each add a line to the five of a calm machine, which makes eight.
// Disk and battery go in after memory, so the heat line moves from index 2 to 4.
TEST(SystemSnapshotText, OptionalLinesAppearWithTheirReadings) {
    SystemSnapshot s = calm();
    s.disk = DiskStats{.volumeName = "root", .total = 500'000'000'000, .available = 123'400'000'000};
    s.battery = BatteryStats{};
    s.battery->percent = 54;
    s.battery->isPluggedIn = true;
    s.thermalState = ThermalState::unknown;
    // Five names are passed and the line shows the first three. Without a list there is no such
    // line at all, while an empty list gives one that says none.
    const Lines lines = SystemSnapshotText::lines(s, Lines{"firefox", "code", "cargo", "rustc", "node"});
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "저장 공간: 123.4 GB 남음 (전체 500.0 GB)");
    EXPECT_EQ(lines[3], "배터리: 54% (전원 연결)");
    EXPECT_EQ(lines[4], "발열: 알 수 없음");
    EXPECT_EQ(lines[7], "바쁜 앱: firefox, code, cargo");
    EXPECT_EQ(SystemSnapshotText::lines(s, Lines{}).back(), "바쁜 앱: 없음");
}

TEST(SystemSnapshotText, ProcessorAndMemoryLinesStayInRange) {
    SystemSnapshot s = calm();
    s.cpu.user = NAN;
    // A total of zero must not be divided by; the share becomes 0.0% while the used amount is
    // still shown.
    s.memory.total = 0;
    const Lines lines = SystemSnapshotText::lines(s);
    EXPECT_EQ(lines[0], "CPU: 0.0%");
    EXPECT_EQ(lines[1], "메모리: 0.0% (6.0 GB / 0 MB, 압력 보통)");
    // With the 0.04 of system time this is 144%, which is capped at 100%.
    s.cpu.user = 1.4;
    EXPECT_EQ(SystemSnapshotText::lines(s)[0], "CPU: 100.0%");
}

// Reasons come first. The notes on spare processor and memory appear only where that part gave no
// reason, so the second snapshot, with both under strain, has none.
TEST(SystemSnapshotText, VerdictsNameTheReasonsBeforeTheNotes) {
    EXPECT_EQ(SystemSnapshotText::verdicts(calm()),
              (Lines{"지금 숫자로는 느릴 뚜렷한 이유 없음", "CPU 여유 있음", "메모리 넉넉함"}));

    SystemSnapshot s = calm();
    s.cpu.user = 0.7;
    s.cpu.system = 0;
    s.memory.pressureLevel = MemoryPressureLevel::critical;
    // 99 of 1000 leaves 9.9% free, enough for the verdict that the disk is nearly full.
    s.disk = DiskStats{.volumeName = "root", .total = 1000, .available = 99};
    s.thermalState = ThermalState::serious;
    s.battery = BatteryStats{};
    s.battery->percent = 20;
    s.battery->isPluggedIn = true;  // plugged in but not charging still counts as draining
    // One second more than a week of 604'800 seconds.
    s.uptime = 604'801;
    EXPECT_EQ(SystemSnapshotText::verdicts(s), (Lines{
                                                   "CPU가 많이 바쁨, 느린 이유일 수 있음",
                                                   "메모리가 아주 부족함, 느린 가장 큰 이유",
                                                   "저장 공간이 거의 참, 정리 필요",
                                                   "컴퓨터가 뜨거워서 스스로 속도를 낮추는 중",
                                                   "배터리 부족, 충전 필요",
                                                   "오래 켜 둠, 재시동하면 나아질 수 있음",
                                               }));
}

TEST(SystemSnapshotText, VerdictThresholds) {
    struct Case {
        double cpu;
        int battery;
        bool charging;
        Lines verdicts;
    };
    // A load of 0.3 already counts as a little busy, 0.2 does not, and a negative one is treated
    // as idle. The battery warning starts at 20%, not at 21%, and charging silences it even at 5%.
    // In the last case the warning replaces the opening line about no clear reason, but the two
    // notes stay.
    const Case cases[] = {
        {0.3, 50, false, {"지금 숫자로는 느릴 뚜렷한 이유 없음", "CPU는 조금 바쁘지만 괜찮음", "메모리 넉넉함"}},
        {0.2, 21, false, {"지금 숫자로는 느릴 뚜렷한 이유 없음", "CPU 여유 있음", "메모리 넉넉함"}},
        {0.2, 5, true, {"지금 숫자로는 느릴 뚜렷한 이유 없음", "CPU 여유 있음", "메모리 넉넉함"}},
        {-0.1, 20, false, {"배터리 부족, 충전 필요", "CPU 여유 있음", "메모리 넉넉함"}},
    };
    for (const auto& c : cases) {
        SystemSnapshot s = calm();
        s.cpu.user = c.cpu;
        s.cpu.system = 0;
        s.battery = BatteryStats{};
        s.battery->percent = c.battery;
        s.battery->isCharging = c.charging;
        EXPECT_EQ(SystemSnapshotText::verdicts(s), c.verdicts) << c.cpu << " " << c.battery;
    }
}

TEST(SystemSnapshotText, TopNamesAddUpProcessesOfTheSameName) {
    // The two chrome rows reach 0.12 together and are kept, while a single 0.09 is too little to
    // be named.
    EXPECT_EQ(SystemSnapshotText::topNames({{"chrome", 0.06}, {"chrome", 0.06}, {"lonely", 0.09}}), Lines{"chrome"});
    // Highest load first, equal loads by name, and no more than three, so d drops out.
    EXPECT_EQ(SystemSnapshotText::topNames({{"b", 0.5}, {"a", 0.5}, {"c", 0.9}, {"d", 0.2}}), (Lines{"c", "a", "b"}));
}

TEST(SystemSnapshotText, BusyAppsComeFromTheTrackersHistories) {
    platform::ManualQueue queue;
    RunawayTracker tracker(queue);
    const ProcRow cargo{.pid = 10, .ppid = 1, .uid = 1000, .start = 5, .name = "cargo"};
    const ProcRow editor{.pid = 11, .ppid = 1, .uid = 1000, .start = 6, .name = "editor"};
    // Processes are keyed by pid and start time, so the keys here must match the rows' start
    // values of 5 and 6. The numbers beside them are processor seconds used so far, and the last
    // argument is the time of the sample.
    tracker.update({{10, cargo}, {11, editor}}, {{ProcKey{10, 5}, 100.0}, {ProcKey{11, 6}, 3.0}}, 1000);
    EXPECT_EQ(SystemSnapshotText::busyApps(tracker), std::nullopt);  // one point each: no rate yet
    // In 30 seconds cargo used 30 more processor seconds, a load of 1.0, and editor 3, a load of
    // 0.1. Both count as busy, cargo first.
    tracker.update({{10, cargo}, {11, editor}}, {{ProcKey{10, 5}, 130.0}, {ProcKey{11, 6}, 6.0}}, 1030);
    EXPECT_EQ(SystemSnapshotText::busyApps(tracker), (Lines{"cargo", "editor"}));
    tracker.update({{11, editor}}, {{ProcKey{11, 6}, 6.0}}, 1060);  // cargo ended; editor went quiet
    // An empty list means rates are known and nothing is busy; nullopt above means there is no
    // rate to judge by. Callers must keep the two apart.
    EXPECT_EQ(SystemSnapshotText::busyApps(tracker), Lines{});
}
