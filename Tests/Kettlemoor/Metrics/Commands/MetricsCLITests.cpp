/*
 * Checks the text dump that MetricsCLI::report builds from a snapshot, line by line, and the
 * number formatters of Fmt and ByteCount. The laptop() snapshot is the common base: one test
 * compares the whole report, the others change a few fields and look at single lines by index.
 * Adding or moving a report line therefore shifts the indices used here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kettlemoor/Metrics/Commands/ByteCount.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Metrics/Commands/MetricsCLI.hpp"

using kettlemoor::BatteryStats;
using kettlemoor::ByteCount;
using kettlemoor::DiskStats;
using kettlemoor::Fmt;
using kettlemoor::MemoryPressureLevel;
using kettlemoor::MetricsCLI;
using kettlemoor::NetworkInterfaceStats;
using kettlemoor::SystemSnapshot;
using kettlemoor::ThermalState;
using Lines = std::vector<std::string>;

namespace {

// Values are chosen so that sums and rounding show up in the report. Tests get a fresh copy and
// may change it freely.
SystemSnapshot laptop() {
    SystemSnapshot s;
    s.timestamp = 1'797'649'461;  // 2026-12-19 03:04:21 UTC
    // Used is user plus system, 0.25 + 0.125 = 37.5%. The third core, 0.994, prints as 99.
    s.cpu = {.user = 0.25, .system = 0.125, .idle = 0.625, .perCore = {0.5, 0.25, 0.994, 0.0}};
    // Used memory is app + wired + compressed: 6 + 1 + 0.5 = 7.50 GiB. Cached files are listed but
    // not counted, so used and free don't add up to the total.
    s.memory = {.total = 16ull << 30, .app = 6ull << 30, .wired = 1ull << 30, .compressed = 512ull << 20,
                .cachedFiles = 3ull << 30, .free = 2ull << 30, .swapUsed = 0, .pressure = 0.625,
                .pressureLevel = MemoryPressureLevel::normal};
    // The report derives the used part: 512 - 200 = 312 GB.
    s.disk = DiskStats{.volumeName = "Work Disk", .total = 512'000'000'000, .available = 200'000'000'000};
    BatteryStats b;
    b.percent = 67;
    // Printed as hours and minutes, 1:35.
    b.minutesRemaining = 95;
    b.cycleCount = 321;
    b.healthPercent = 90;
    b.levelPrecise = 66.666;
    b.healthPrecise = 90.0;
    s.battery = b;
    NetworkInterfaceStats wifi;
    wifi.bsdName = "wlp2s0";
    wifi.displayName = "Wi-Fi";
    wifi.ipv4 = "192.168.1.23";
    wifi.downloadBytesPerSec = 1'234'567.8;
    // Below 1000 the rate stays in plain bytes, 999 B/s.
    wifi.uploadBytesPerSec = 999;
    wifi.totalReceived = 987'654'321;
    wifi.totalSent = 12'345'678;
    // Has no address and no traffic, which covers the text for a missing IPv4 and the zero
    // counters.
    NetworkInterfaceStats wired;
    wired.bsdName = "enp0s31f6";
    wired.displayName = "이더넷";
    s.network = {.interfaces = {wifi, wired}, .uploadBytesPerSec = 999, .downloadBytesPerSec = 1'234'567.8};
    // 86'400 + 3'600 + 61.9 seconds: a day, an hour and a minute, with the rest cut off.
    s.uptime = 90'061.9;
    s.thermalState = ThermalState::nominal;
    return s;
}

}  // namespace

// The two costs are given in nanoseconds and printed in milliseconds: 1'234'567 becomes 1.235 and
// 89'000 becomes 0.089.
TEST(MetricsCLI, ReportPrintsEveryValueOfTheSnapshot) {
    EXPECT_EQ(MetricsCLI::report(laptop(), 1'234'567, 89'000),
              (Lines{
                  "브램블윅 · metrics dump  2026-12-19 03:04:21 +0000",
                  "",
                  "CPU      사용 37.5%  user 25.0%  system 12.5%  idle 62.5%",
                  "         코어 4개: 50 25 99 0",
                  "         자세 fastWalk (총총총)",
                  "메모리   전체 16.00 GiB  사용 7.50 GiB  압력 62.5% (normal)",
                  "         앱 6.00 GiB  wired 1.00 GiB  압축 512.0 MiB  캐시 3.00 GiB  여유 2.00 GiB  스왑 0 B",
                  "저장공간 Work Disk: 전체 512.0 GB  사용 312.0 GB  남음 200.0 GB",
                  "배터리   67%  배터리 사용  남은 시간 1:35  사이클 321  성능 90%",
                  "         정밀 잔량 66.7%  성능 최대치 90.0%  온도 -",
                  "네트워크 합계 ↓ 1.2 MB/s  ↑ 999 B/s",
                  "         wlp2s0 (Wi-Fi) 192.168.1.23  ↓ 1.2 MB/s  ↑ 999 B/s  누적 ↓ 987654321 B  ↑ 12345678 B",
                  "         enp0s31f6 (이더넷) IPv4 없음  ↓ 0 B/s  ↑ 0 B/s  누적 ↓ 0 B  ↑ 0 B",
                  "가동     1일 1시간 1분  열 상태 정상",
                  "샘플 비용 1.235 ms (첫 샘플), 0.089 ms (다음 샘플)",
              }));
}

TEST(MetricsCLI, BatteryAndDiskLinesForMissingValues) {
    SystemSnapshot s = laptop();
    s.disk.reset();
    s.battery.reset();
    s.thermalState = ThermalState::unknown;
    // NaN is shown as it is in the user column, but the total falls back to 0.0%, and the posture
    // follows that total down to lying.
    s.cpu.user = NAN;
    Lines lines = MetricsCLI::report(s, 0, 0);
    EXPECT_EQ(lines[2], "CPU      사용 0.0%  user nan%  system 12.5%  idle 62.5%");
    EXPECT_EQ(lines[4], "         자세 lying (쿨쿨 자는 중)");
    EXPECT_EQ(lines[7], "저장공간 읽기 실패");
    EXPECT_EQ(lines[8], "배터리   없음");
    // Uptime is at index 12 here and 13 in the full report, because without a battery its second
    // line is left out as well.
    EXPECT_EQ(lines[12], "가동     1일 1시간 1분  열 상태 알 수 없음");

    s.battery = BatteryStats{};
    s.battery->percent = 100;
    // With both flags set, charged wins over charging. Readings that were never set print as a
    // dash, and unset remaining minutes as still being worked out.
    s.battery->isCharged = true;
    s.battery->isCharging = true;
    lines = MetricsCLI::report(s, 0, 0);
    EXPECT_EQ(lines[8], "배터리   100%  충전 완료  남은 시간 계산 중  사이클 -  성능 -");
    EXPECT_EQ(lines[9], "         정밀 잔량 -  성능 최대치 -  온도 -");
    s.battery->isCharged = false;
    // Minutes are padded to two digits, 0:05.
    s.battery->minutesRemaining = 5;
    EXPECT_EQ(MetricsCLI::report(s, 0, 0)[8], "배터리   100%  충전 중  남은 시간 0:05  사이클 -  성능 -");
}

// Only the word in brackets follows the level; the percentage comes from the separate pressure
// value and stays at 62.5%.
TEST(MetricsCLI, MemoryLineNamesThePressureLevelAsTheSystemDoes) {
    struct Case {
        MemoryPressureLevel level;
        const char* line;
    };
    const Case cases[] = {
        {MemoryPressureLevel::normal, "메모리   전체 16.00 GiB  사용 7.50 GiB  압력 62.5% (normal)"},
        {MemoryPressureLevel::warning, "메모리   전체 16.00 GiB  사용 7.50 GiB  압력 62.5% (warning)"},
        {MemoryPressureLevel::critical, "메모리   전체 16.00 GiB  사용 7.50 GiB  압력 62.5% (critical)"},
    };
    for (const auto& c : cases) {
        SystemSnapshot s = laptop();
        s.memory.pressureLevel = c.level;
        EXPECT_EQ(MetricsCLI::report(s, 0, 0)[5], c.line);
    }
}

TEST(Formatters, NumberTexts) {
    struct Case {
        std::string actual, expected;
    };
    // file counts in thousands and memory in 1024s, so 1536 bytes are 1.5 KiB and print as 2 KiB.
    // Disk rounding stays below the limit at 999'949'999'999, which gives 999.9 GB. Uptime cuts
    // instead of rounding: 2 days and 1'800 s print as 2일.
    const Case cases[] = {
        {Fmt::mem(0), "0 MB"},
        {Fmt::mem((1ull << 30) - 1), "1024 MB"},
        {Fmt::mem(1ull << 30), "1.0 GB"},
        {Fmt::disk(999'949'999'999), "999.9 GB"},
        {Fmt::disk(1'000'000'000'000), "1.00 TB"},
        {Fmt::rate(NAN), "0.0 kB/s"},
        {Fmt::rate(-5), "0.0 kB/s"},
        {Fmt::rate(999'999), "1000.0 kB/s"},
        {Fmt::rate(2'500'000), "2.5 MB/s"},
        {Fmt::rate(3e9), "3.0 GB/s"},
        {Fmt::uptime(2'700), "45분"},
        {Fmt::uptime(3 * 3'600 + 20 * 60 + 59), "3시간 20분"},
        {Fmt::uptime(2 * 86'400 + 1'800), "2일"},
        {Fmt::uptime(9 * 86'400 + 4 * 3'600), "9일 4시간"},
        {Fmt::duration(4), "4분"},
        {Fmt::duration(65), "1시간 5분"},
        {ByteCount::file(999), "999 B"},
        {ByteCount::file(12'345), "12 kB"},
        {ByteCount::file(3'400'000), "3.4 MB"},
        {ByteCount::memory(1536), "2 KiB"},
        {ByteCount::memory(16ull << 30), "16.00 GiB"},
        {MetricsCLI::rate(1'999.9), "2 kB/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}
