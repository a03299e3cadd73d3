/*
 * Checks the dashboard's main page at two levels. The derivation tests hand DashboardView's static
 * functions made-up readings and compare the exact text, symbol or colour that comes back. The
 * page tests build a Dashboard fixture, set values on its monitor, settings, updater, drift or
 * security objects, and then look for text in the hosted view or click it. State goes in first and
 * the page is queried afterwards, because those set values are what the page draws from. Table
 * tests build their monitor or fixture anew for each row, so no row inherits state from the one
 * before.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardFixture.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

namespace kettlemoor {
namespace {

using dashtest::Dashboard;
using Kind = DashboardPage::Kind;

// Uptime is counted in seconds, so 14 * day is two weeks of running.
constexpr double day = 86400;

// A calm baseline with known results: user 0.12 plus system 0.05 gives the title CPU: 17.0%, 4 GiB
// of app memory out of 16 GiB gives 25.0%, and 12000 seconds of uptime read as 3시간 20분. Disk and
// battery stay unset, which keeps their sections off the page until a test fills them in.
SystemSnapshot reading() {
    SystemSnapshot s;
    s.cpu = {0.12, 0.05, 0.83, {}};
    s.memory.total = 16ull << 30;
    s.memory.app = 4ull << 30;
    s.uptime = 3 * 3600 + 20 * 60;
    s.thermalState = ThermalState::nominal;
    s.network.interfaces.push_back({"eth0", "이더넷", "192.168.0.7", 0, 0, 0, 0});
    return s;
}

// Three things can make the machine busy on their own: a processor share strictly above 0.6,
// warning pressure, or a load of at least 0.05 whose cause is memory. A load of 0.5 caused by the
// processor does not count by itself, so with a share of 0.3 that row stays calm. Pressure is
// taken from the monitor's own memory reading, then from the snapshot, and is normal when both are
// missing.
TEST(DashboardDerivations, BusyFollowsPressureCauseAndProcessorShare) {
    struct Case {
        const char* name;
        double load;
        LoadCause cause;
        std::optional<MemoryPressureLevel> memory;    // the monitor's own memory reading
        std::optional<MemoryPressureLevel> snapshot;  // the full reading's
        double cpuUsage;
        bool busy;
    };
    const auto normal = MemoryPressureLevel::normal, warning = MemoryPressureLevel::warning;
    const Case cases[] = {
        {"idle memory load, 0.6 is not above 0.6", 0.04, LoadCause::memory, normal, {}, 0.6, false},
        {"idle memory load, processor above 0.6", 0.04, LoadCause::memory, normal, {}, 0.61, true},
        {"memory load the pose shows", 0.05, LoadCause::memory, normal, {}, 0, true},
        {"warning pressure, processor cause", 0.01, LoadCause::cpu, warning, {}, 0, true},
        {"processor cause, the pose alone is not enough", 0.5, LoadCause::cpu, normal, {}, 0.3, false},
        {"heat cause, busy processor", 0.5, LoadCause::heat, normal, {}, 0.9, true},
        {"no memory reading: the snapshot's pressure", 0, LoadCause::cpu, {}, warning, 0, true},
        {"the monitor's reading wins over the snapshot's", 0, LoadCause::cpu, normal, warning, 0, false},
        {"no reading at all: normal pressure", 0, LoadCause::cpu, {}, {}, 0.2, false},
        {"no reading at all: the processor share still counts", 0, LoadCause::cpu, {}, {}, 0.7, true},
    };
    for (const auto& c : cases) {
        // Declared before the monitor that is given it, so it is destroyed after it.
        platform::ManualQueue queue;
        SystemMonitor monitor(1.0, queue);
        monitor.load.set(c.load);
        monitor.loadCause.set(c.cause);
        monitor.cpuUsage.set(c.cpuUsage);
        // An empty optional leaves the monitor's memory reading unset, which is the only way to
        // reach the fallback to the snapshot. When both are set, normal here beats warning there
        // and the row expects a calm machine.
        if (c.memory) {
            MemoryStats memory;
            memory.pressureLevel = *c.memory;
            monitor.memory.set(memory);
        }
        if (c.snapshot) {
            SystemSnapshot s;
            s.memory.pressureLevel = *c.snapshot;
            monitor.snapshot.set(s);
        }
        EXPECT_EQ(DashboardView::isBusy(monitor), c.busy) << c.name;
    }
}

// Both conditions must hold: memory is the cause, and the load reaches 0.05, the same bound the
// busy rule uses. So 0.049 is not tight, 0.05 is, and 0.5 caused by heat is not.
TEST(DashboardDerivations, MemoryIsTightOnlyWhenMemoryDrivesAVisibleLoad) {
    struct Case {
        double load;
        LoadCause cause;
        bool tight;
    };
    const Case cases[] = {
        {0.5, LoadCause::memory, true}, {0.5, LoadCause::cpu, false}, {0.5, LoadCause::heat, false},
        {0.049, LoadCause::memory, false}, {0.05, LoadCause::memory, true},
    };
    for (const auto& c : cases) {
        platform::ManualQueue queue;
        SystemMonitor monitor(1.0, queue);
        monitor.load.set(c.load);
        monitor.loadCause.set(c.cause);
        EXPECT_EQ(DashboardView::memoryTight(monitor), c.tight) << "load " << c.load;
    }
}

// Nominal and unknown give no text at all rather than an empty string, so a caller can tell that
// there is nothing to show. The cast prints the state's number when a row fails.
TEST(DashboardDerivations, ThermalTextNamesOnlyAWarmMachine) {
    const std::pair<ThermalState, std::optional<std::string>> cases[] = {
        {ThermalState::nominal, std::nullopt},   {ThermalState::unknown, std::nullopt},
        {ThermalState::fair, "조금 따뜻해요"},   {ThermalState::serious, "뜨거워요"},
        {ThermalState::critical, "아주 뜨거워요"},
    };
    for (const auto& [state, text] : cases) EXPECT_EQ(DashboardView::thermalText(state), text) << int(state);
}

// The title adds user and system and holds the sum between 0 and 1: 0.7 + 0.5 = 1.2 becomes
// 100.0%, and -0.2 + 0.1 = -0.1 becomes 0.0%. The lines print each share as it came, so -20.0% and
// 110.0% stay visible there. CPUStats takes user, system, idle in that order, while the lines put
// system first.
TEST(DashboardDerivations, ProcessorTitleIsCappedWhileItsLinesAreNot) {
    struct Case {
        CPUStats cpu;
        const char* title;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{0.7, 0.5, 0, {}}, "CPU: 100.0%", {"시스템: 50.0%", "사용자: 70.0%", "대기: 0.0%"}},
        {{0.123, 0.0456, 0.8314, {}}, "CPU: 16.9%", {"시스템: 4.6%", "사용자: 12.3%", "대기: 83.1%"}},
        {{-0.2, 0.1, 1.1, {}}, "CPU: 0.0%", {"시스템: 10.0%", "사용자: -20.0%", "대기: 110.0%"}},
    };
    for (const auto& c : cases) {
        const auto text = DashboardView::cpuText(c.cpu);
        EXPECT_EQ(text.symbol, "cpu");
        EXPECT_EQ(text.title, c.title);
        EXPECT_EQ(text.lines, c.lines) << c.title;
    }
}

// The used share is app plus wired plus compressed over the total: 4 + 2 + 2 GiB of 16 gives
// 50.0%. Using 9 GiB of 8 stops at 100.0%, and a total of zero gives 0.0% instead of a division by
// zero.
TEST(DashboardDerivations, MemoryShareIsCappedAndSafeForAnEmptyTotal) {
    struct Case {
        std::uint64_t total, app, wired, compressed;
        const char* title;
    };
    const Case cases[] = {
        {16ull << 30, 4ull << 30, 2ull << 30, 2ull << 30, "메모리: 50.0%"},
        {8ull << 30, 8ull << 30, 1ull << 30, 0, "메모리: 100.0%"},
        {0, 1ull << 30, 0, 0, "메모리: 0.0%"},
        {1, ~0ull, ~0ull, 0, "메모리: 100.0%"},  // the sum overflows 64 bits
    };
    for (const auto& c : cases) {
        MemoryStats memory;
        memory.total = c.total;
        memory.app = c.app;
        memory.wired = c.wired;
        memory.compressed = c.compressed;
        EXPECT_EQ(DashboardView::memoryText(memory).title, c.title);
    }

    // Memory sizes are scaled by powers of 1024: 3 << 30 bytes read 3.0 GB, 1 << 29 read 512 MB
    // and 300 << 20 read 300 MB. Pressure is a fraction, so 0.456 prints as 45.6%. The total plays
    // no part in these lines.
    MemoryStats memory;
    memory.total = 16ull << 30;
    memory.app = 3ull << 30;
    memory.wired = 1ull << 29;
    memory.compressed = 300ull << 20;
    memory.pressure = 0.456;
    EXPECT_EQ(DashboardView::memoryText(memory).lines,
              (std::vector<std::string>{"압력: 45.6%", "앱 메모리: 3.0 GB", "커널 메모리: 512 MB", "압축됨: 300 MB"}));
    // With nothing compressed the line is left out rather than shown as 0 MB, and the other three
    // keep their text and order.
    memory.compressed = 0;  // no zswap or zram
    EXPECT_EQ(DashboardView::memoryText(memory).lines,
              (std::vector<std::string>{"압력: 45.6%", "앱 메모리: 3.0 GB", "커널 메모리: 512 MB"}));
}

// Each level has a colour of its own. Normal takes the plain secondary one, so the line stands out
// only from warning upwards.
TEST(DashboardDerivations, PressureLineIsColouredByItsLevel) {
    EXPECT_EQ(DashboardView::pressureColor(MemoryPressureLevel::normal), viewkit::Color::secondary);
    EXPECT_EQ(DashboardView::pressureColor(MemoryPressureLevel::warning), viewkit::Color::warn);
    EXPECT_EQ(DashboardView::pressureColor(MemoryPressureLevel::critical), viewkit::Color::red);
}

// DiskStats holds a name, the total and the free bytes, and used is total minus free: 1 TB with 99
// GB free is 901 GB, or 90.1%. Exactly 90.0% is still blue. More free than total counts as nothing
// used instead of wrapping round, and a total of zero gives 0.0%. Unlike memory, disk sizes are
// scaled by powers of 1000.
TEST(DashboardDerivations, DiskShareTurnsRedOnlyAboveNinetyPerCent) {
    struct Case {
        DiskStats disk;
        const char* title;
        const char* line;
        bool red;
    };
    const Case cases[] = {
        {{"root", 1000'000'000'000, 100'000'000'000}, "저장 용량: 90.0% 사용됨", "900.0 GB / 1.00 TB", false},
        {{"root", 1000'000'000'000, 99'000'000'000}, "저장 용량: 90.1% 사용됨", "901.0 GB / 1.00 TB", true},
        {{"root", 500'000'000'000, 600'000'000'000}, "저장 용량: 0.0% 사용됨", "0.0 GB / 500.0 GB", false},
        {{"root", 0, 0}, "저장 용량: 0.0% 사용됨", "0.0 GB / 0.0 GB", false},
    };
    for (const auto& c : cases) {
        const auto text = DashboardView::diskText(c.disk);
        EXPECT_EQ(text.title, c.title);
        EXPECT_EQ(text.lines, std::vector<std::string>{c.line}) << c.title;
        // The colour function takes a fraction and not a reading, so the two calls are chained.
        // The bound is tested on the fraction itself, not on the rounded figure in the title.
        const auto bar = DashboardView::diskBarColor(DashboardView::diskFraction(c.disk));
        EXPECT_EQ(bar, c.red ? viewkit::Color::red : viewkit::Color::blue) << c.title;
    }
}

// Charging is looked at first and shows the bolt symbol at 5 as well as at 100. Otherwise the
// level picks the symbol, with a step at 13, 38 and 88: 12.9 is still battery.0 and 13 is
// battery.25. The level is therefore not rounded before it is compared. A precise level replaces
// the whole percentage, so 90 with a precise 12.9 shows battery.0.
TEST(DashboardDerivations, BatterySymbolFollowsChargingThenLevel) {
    struct Case {
        int percent;
        std::optional<double> precise;
        bool charging;
        const char* symbol;
    };
    const Case cases[] = {
        {12, {}, false, "battery.0"},  {90, 12.9, false, "battery.0"},  // the precise level wins
        {13, {}, false, "battery.25"}, {37, {}, false, "battery.25"},   {38, {}, false, "battery.50"},
        {63, {}, false, "battery.75"}, {87, {}, false, "battery.75"},   {88, {}, false, "battery.100"},
        {5, {}, true, "battery.100.bolt"}, {100, {}, true, "battery.100.bolt"},
    };
    for (const auto& c : cases) {
        BatteryStats battery;
        battery.percent = c.percent;
        battery.levelPrecise = c.precise;
        battery.isCharging = c.charging;
        EXPECT_EQ(DashboardView::batterySymbol(battery), c.symbol) << "level " << DashboardView::batteryLevel(battery);
    }
}

// The order of the checks matters: charged is asked before charging, because a full battery may
// still be marked as charging. While charging, the minutes are an optional addition; on battery
// the line exists only if they are known, and 95 becomes 1시간 35분. Plugged in without charging
// gives no line, even when minutes are reported.
TEST(DashboardDerivations, BatteryStatusLine) {
    struct Case {
        const char* name;
        bool charging, plugged, charged;
        std::optional<int> minutes;
        std::optional<std::string> status;
    };
    const Case cases[] = {
        {"charged, still marked charging", true, true, true, {}, "충전 완료"},
        {"on battery, 95 minutes left", false, false, false, 95, "남은 시간: 1시간 35분"},
        {"on battery, minutes unknown", false, false, false, {}, std::nullopt},
        {"charging, 30 minutes left", true, true, false, 30, "충전 중 · 30분 남음"},
        {"charging, minutes unknown", true, true, false, {}, "충전 중"},
        {"plugged in, neither charging nor charged", false, true, false, 40, std::nullopt},
    };
    for (const auto& c : cases) {
        BatteryStats battery;
        battery.isCharging = c.charging;
        battery.isPluggedIn = c.plugged;
        battery.isCharged = c.charged;
        battery.minutesRemaining = c.minutes;
        EXPECT_EQ(DashboardView::batteryStatus(battery), c.status) << c.name;
    }
}

// Precise values win over the whole ones: the title shows 79.6% from 79.64 and not 80, and health
// shows 90.6% from 90.56 and not 91. The battery is plugged in but neither charging nor charged,
// so there is no status line among the four.
TEST(DashboardDerivations, BatteryLinesShowWhatTheBatteryReports) {
    BatteryStats full;
    full.percent = 80;
    full.isPluggedIn = true;
    full.cycleCount = 312;
    full.healthPercent = 91;
    full.levelPrecise = 79.64;
    full.healthPrecise = 90.56;
    full.temperatureCelsius = 31.26;
    const auto text = DashboardView::batteryText(full);
    EXPECT_EQ(text.title, "배터리: 79.6%");
    EXPECT_EQ(text.lines, (std::vector<std::string>{"전원 공급원: 전원 어댑터", "성능 최대치: 90.6%", "사이클 수: 312",
                                                     "온도: 31.3°C"}));

    BatteryStats bare;
    bare.percent = 45;
    bare.minutesRemaining = 200;
    bare.healthPercent = 88;
    EXPECT_EQ(DashboardView::batteryText(bare).title, "배터리: 45.0%");
    EXPECT_EQ(DashboardView::batteryText(bare).lines,
              (std::vector<std::string>{"전원 공급원: 배터리", "성능 최대치: 88.0%", "남은 시간: 3시간 20분"}));
}

// Transfer rates do not depend on an interface, so they are printed even when the title says there
// is no connection. They use powers of 1000: 1500 bytes per second read 1.5 kB/s.
TEST(DashboardDerivations, NetworkFallsBackWithoutAnInterfaceOrAddress) {
    NetworkStats none;
    none.uploadBytesPerSec = 1500;
    none.downloadBytesPerSec = 2'500'000;
    const auto empty = DashboardView::networkText(none);
    EXPECT_EQ(empty.title, "네트워크: 연결 안 됨");
    EXPECT_EQ(empty.lines, (std::vector<std::string>{"로컬 IP: 없음", "업로드: 1.5 kB/s", "다운로드: 2.5 MB/s"}));

    // The first interface alone decides both name and address. The second one has an address here,
    // yet the line still says there is none until the first gets its own.
    NetworkStats wired = none;
    wired.interfaces = {{"eth0", "이더넷", std::nullopt, 0, 0, 0, 0}, {"wlan0", "Wi-Fi", "10.0.0.2", 0, 0, 0, 0}};
    EXPECT_EQ(DashboardView::networkText(wired).title, "네트워크: 이더넷");
    EXPECT_EQ(DashboardView::networkText(wired).lines.front(), "로컬 IP: 없음");  // the first one's, none
    wired.interfaces.front().ipv4 = "192.168.1.4";
    EXPECT_EQ(DashboardView::networkText(wired).lines.front(), "로컬 IP: 192.168.1.4");
}

// MARK: - The drawn page

TEST(DashboardPage, BeforeTheFirstReadingShowsTheTitleAndAProgressIndicator) {
    // No snapshot has been set yet, so the page has only the character's name to show, with
    // neither uptime nor processor text.
    Dashboard d;
    EXPECT_TRUE(d.shows(d.settings->characterName()));
    EXPECT_FALSE(d.shows("켜진 지"));
    EXPECT_FALSE(d.shows("CPU: "));
    // A lookup without a match gives null, hence the ASSERT before the frame is read. The same
    // null later shows that the indicator has gone.
    const auto* loading = d.host.find("stats.loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_GE(loading->frame.height(), 120);

    // Setting the first snapshot is all it takes to swap the indicator for the sections.
    d.monitor.snapshot.set(reading());
    EXPECT_TRUE(d.shows("켜진 지 3시간 20분"));
    EXPECT_TRUE(d.shows("CPU: 17.0%"));
    EXPECT_EQ(d.host.find("stats.loading"), nullptr);
}

TEST(DashboardPage, SectionsFollowTheReading) {
    Dashboard d;
    SystemSnapshot s = reading();
    d.monitor.snapshot.set(s);
    EXPECT_TRUE(d.shows("메모리: 25.0%"));
    EXPECT_TRUE(d.shows("네트워크: 이더넷"));
    EXPECT_FALSE(d.shows("저장 용량"));
    EXPECT_FALSE(d.shows("배터리: "));

    s.disk = DiskStats{"Macintosh HD", 500'000'000'000, 250'000'000'000};
    // The battery is an optional, so it needs a value before its members can be written through
    // the arrow.
    s.battery = BatteryStats();
    s.battery->percent = 64;
    s.battery->minutesRemaining = 95;
    // The page gets the added sections through a second set of the whole reading. With 250 of 500
    // GB free the disk shows 50.0%.
    d.monitor.snapshot.set(s);
    EXPECT_TRUE(d.shows("저장 용량: 50.0% 사용됨"));
    EXPECT_TRUE(d.shows("배터리: 64.0%"));
    EXPECT_TRUE(d.shows("남은 시간: 1시간 35분"));
}

// A restart is advised after 14 days on uptime alone, or after 7 days if at least 2 GiB are
// swapped or pressure is at warning. One byte less swap, or one second less than a week, and the
// advice stays away. Tight memory follows the load and its cause, while the heat text follows the
// thermal state alone: it appears beside a memory-driven load too.
TEST(DashboardPage, StatusRowWarnsOfRestartTightMemoryAndHeat) {
    struct Case {
        const char* name;
        double uptime;
        std::uint64_t swap;
        MemoryPressureLevel pressure;
        ThermalState thermal;
        double load;
        LoadCause cause;
        // Pieces of text that must be on the page and pieces that must not. An empty list makes no
        // claim in its direction.
        std::vector<const char*> shown, hidden;
    };
    const auto normal = MemoryPressureLevel::normal, warning = MemoryPressureLevel::warning;
    const Case cases[] = {
        {"fourteen days", 14 * day, 0, normal, ThermalState::nominal, 0, LoadCause::cpu, {"재시동 권장"},
         {"메모리가 빠듯해요", "따뜻해요", "뜨거워요"}},
        {"a week with 2 GiB of swap", 7 * day, 2'147'483'648, normal, ThermalState::nominal, 0, LoadCause::cpu,
         {"재시동 권장"}, {}},
        {"a week just under 2 GiB of swap", 7 * day, 2'147'483'647, normal, ThermalState::nominal, 0, LoadCause::cpu,
         {}, {"재시동 권장"}},
        {"a week under pressure", 7 * day, 0, warning, ThermalState::nominal, 0, LoadCause::cpu, {"재시동 권장"}, {}},
        {"just under a week", 7 * day - 1, ~0ull, warning, ThermalState::nominal, 0, LoadCause::cpu, {},
         {"재시동 권장"}},
        {"memory drives the load", 3600, 0, normal, ThermalState::fair, 0.5, LoadCause::memory,
         {"메모리가 빠듯해요", "조금 따뜻해요"}, {"재시동 권장"}},
        {"heat drives the load", 3600, 0, normal, ThermalState::critical, 0.5, LoadCause::heat, {"아주 뜨거워요"},
         {"메모리가 빠듯해요"}},
    };
    for (const auto& c : cases) {
        Dashboard d;
        SystemSnapshot s = reading();
        s.uptime = c.uptime;
        s.memory.swapUsed = c.swap;
        s.memory.pressureLevel = c.pressure;
        s.thermalState = c.thermal;
        // Load and cause live on the monitor and not in the snapshot, so the tight memory text
        // needs these set as well as the reading.
        d.monitor.load.set(c.load);
        d.monitor.loadCause.set(c.cause);
        d.monitor.snapshot.set(s);
        for (const char* text : c.shown) EXPECT_TRUE(d.shows(text)) << c.name << ": " << text;
        for (const char* text : c.hidden) EXPECT_FALSE(d.shows(text)) << c.name << ": " << text;
    }
}

TEST(DashboardPage, UpdateLineOpensSettingsThenStartsTheInstall) {
    Dashboard d;
    d.monitor.snapshot.set(reading());
    EXPECT_FALSE(d.shows("나왔어요"));

    ReleaseManifest release;
    release.version = "4.0.2";
    d.updater->available.set(release);
    ASSERT_TRUE(d.shows("새 버전 4.0.2 나왔어요 · 업데이트"));

    // Captured inside the installer's callback, because the page read after the click cannot tell
    // the order of events. The settings page must already be open when the install is planned, and
    // it is planned once.
    std::optional<Kind> pageAtInstall;
    d.installer.onPlan = [&] { pageAtInstall = d.view->page().kind; };
    ASSERT_TRUE(d.click("새 버전 4.0.2 나왔어요"));
    EXPECT_EQ(d.view->page().kind, Kind::settings);
    EXPECT_EQ(d.installer.plans, 1);
    EXPECT_EQ(pageAtInstall, Kind::settings);
    EXPECT_EQ(d.sitesOpened.size(), 1u) << "a manual install that fails sends the user to the site";
}

TEST(DashboardPage, BusyBannerAppearsWhenBusyAndLeadsToTheCleaner) {
    Dashboard d;
    d.monitor.snapshot.set(reading());
    // The first share lies below the 0.6 bound and the next one above it, while pressure and load
    // stay calm, so the processor alone brings the banner.
    d.monitor.cpuUsage.set(0.3);
    EXPECT_FALSE(d.shows("컴퓨터가 바빠요"));

    d.monitor.cpuUsage.set(0.9);
    ASSERT_TRUE(d.click("컴퓨터가 바빠요 · 클리너로 정리하기"));
    EXPECT_EQ(d.view->page().kind, Kind::cleaner);
}

TEST(DashboardPage, BusyBannerWaitsForThePointerToLeaveSoNoTileMovesUnderIt) {
    Dashboard d;
    bool pointerOver = true;
    // The view asks this function where the pointer is. It reads the local by reference, so
    // changing the variable is enough to move the pointer.
    d.view->pointerOver = [&] { return pointerOver; };
    d.monitor.snapshot.set(reading());
    d.monitor.cpuUsage.set(0.3);
    EXPECT_FALSE(d.shows("컴퓨터가 바빠요"));
    d.monitor.cpuUsage.set(0.9);
    EXPECT_FALSE(d.shows("컴퓨터가 바빠요")) << "busy, but the pointer is over the tiles";
    pointerOver = false;
    // Changing the local flag publishes nothing. The share therefore moves from 0.9 to 0.91, which
    // stays busy but gives the page a new value to react to.
    d.monitor.cpuUsage.set(0.91);
    EXPECT_TRUE(d.shows("컴퓨터가 바빠요 · 클리너로 정리하기"));
    pointerOver = true;
    d.monitor.cpuUsage.set(0.2);
    EXPECT_TRUE(d.shows("컴퓨터가 바빠요 · 클리너로 정리하기")) << "it does not go while the pointer is over it either";
}

// Every view of the page with its place, the busy banner left out.
std::vector<std::pair<std::string, QRectF>> placesBesideTheBanner(Dashboard& d) {
    // Rebuilt first, so that the labels and frames belong to the state just set and not to an
    // earlier drawing.
    d.host.rebuild();
    std::vector<std::pair<std::string, QRectF>> places;
    for (const auto& item : d.host.accessibleItems())
        if (item.info.label.find("컴퓨터가 바빠요") == std::string::npos) places.emplace_back(item.info.label, item.frame);
    return places;
}

TEST(DashboardPage, TheTilesStayWhereTheyAreWhenTheBusyBannerComesAndGoes) {
    Dashboard d;
    d.monitor.snapshot.set(reading());
    d.monitor.cpuUsage.set(0.3);
    const auto calm = placesBesideTheBanner(d);
    const QSizeF calmSize = d.host.fittingSize();
    // Guards the comparisons below: two nearly empty lists would be equal without proving anything
    // about the tiles.
    ASSERT_GT(calm.size(), 10u);

    d.monitor.cpuUsage.set(0.9);
    ASSERT_TRUE(d.shows("컴퓨터가 바빠요 · 클리너로 정리하기"));
    EXPECT_EQ(placesBesideTheBanner(d), calm) << "the banner came";
    EXPECT_EQ(d.host.fittingSize(), calmSize) << "the window would change its size";
    // The banner's frame is noted while it is on the page, since it can no longer be looked up
    // once the banner has gone and the click below needs the spot.
    QRectF banner;
    for (const auto& item : d.host.accessibleItems())
        if (item.info.label.find("컴퓨터가 바빠요") != std::string::npos) banner = item.frame;

    d.monitor.cpuUsage.set(0.2);
    EXPECT_FALSE(d.shows("컴퓨터가 바빠요"));
    EXPECT_EQ(placesBesideTheBanner(d), calm) << "the banner went";
    // Its kept room is empty: a click there opens nothing.
    d.host.pointerDown(banner.center());
    d.host.pointerUp(banner.center());
    EXPECT_EQ(d.view->page().kind, Kind::main);
}

TEST(DashboardPage, SecurityLineShowsOnlyForAReportThatNeedsAttentionAndOpensTheSecurityPage) {
    ProtectionRow danger;
    danger.id = "autologin";
    danger.level = SecurityLevel::danger;
    // This row keeps its default level, which the second case shows does not call for attention.
    // One row at danger among fine ones is enough to bring the line.
    ProtectionRow fine;
    fine.id = "firewall";
    struct Case {
        const char* name;
        std::optional<SecurityReport> report;
        bool shown;
    };
    const Case cases[] = {
        {"no report yet", std::nullopt, false},
        {"all fine", SecurityReport{{fine}, {}, 0, 0}, false},
        {"a row at danger", SecurityReport{{fine, danger}, {}, 0, 0}, true},
    };
    for (const auto& c : cases) {
        Dashboard d;
        d.security.report.set(c.report);
        EXPECT_EQ(d.shows("보안 점검이 필요해요"), c.shown) << c.name;
        // Rows without the line have nothing to click.
        if (!c.shown) continue;
        ASSERT_TRUE(d.click("보안 점검이 필요해요"));
        EXPECT_EQ(d.view->page().kind, Kind::security);
    }
}

// The guard and its timer each bring the guard's row on their own. The day record replaces that
// row even when both are on.
TEST(DashboardPage, DayRowPrefersTheDayRecordOverTheGuard) {
    struct Case {
        bool guard, timer, dayRecord;
        const char* row;  // none: no day row
    };
    const Case cases[] = {
        {false, false, false, nullptr},
        {true, false, false, "딴짓 지킴이"},
        {false, true, false, "딴짓 지킴이"},
        {false, false, true, "하루 기록"},
        {true, true, true, "하루 기록"},
    };
    for (const auto& c : cases) {
        Dashboard d;
        d.drift->setOn(c.guard);
        d.drift->setWithTimer(c.timer);
        d.drift->setDayOn(c.dayRecord);
        for (const char* row : {"딴짓 지킴이", "하루 기록"}) {
            // The null check has to come first, since a std::string must not be built from a null
            // pointer. Both labels are tested in each case, so two rows at once would fail as
            // well.
            const bool expected = c.row && std::string(c.row) == row;
            EXPECT_EQ(d.shows(row), expected) << row << " with guard " << c.guard << ", timer " << c.timer
                                              << ", day record " << c.dayRecord;
        }
    }
}

TEST(DashboardPage, APhotoStandsBesideTheDogOnlyWhenItPicturesThatDog) {
    // The process id keeps test programs running side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("dashboard-photos-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto sample = (folder / "marlo.jpg").string();
    const auto own = (folder / "photo.png").string();
    for (const auto& path : {sample, own}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        // The format is named because Qt would otherwise pick it from the suffix, and one of the
        // two paths ends in .jpg. Both files hold the same picture, so the path alone tells them
        // apart.
        ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    }
    // Finds the preset by its id. The default dog is the fallback, and with it the collie rows
    // would no longer test a different dog from the sample's.
    const auto collie = [] {
        for (const auto& preset : tessel::DogProfile::presets())
            if (preset.id == "border-collie") return preset.profile;
        return tessel::DogProfile::defaultDog();
    }();
    // Only the name differs from the default dog, and the first case expects the match to ignore
    // it.
    tessel::DogProfile namedSample = tessel::DogProfile::defaultDog();
    namedSample.name = "몽이";
    struct Case {
        const char* name;
        tessel::SpriteCharacter kind;
        tessel::DogProfile look;
        std::string photo;
        bool shown;
    };
    // The sample photo goes only with the default dog's look, the user's own photo with whatever
    // dog is shown, and a cat or an original gets none.
    const Case cases[] = {
        {"the sample's own dog, renamed", tessel::SpriteCharacter::dog, namedSample, sample, true},
        {"a border collie beside the sample", tessel::SpriteCharacter::dog, collie, sample, false},
        {"a border collie beside the user's photo", tessel::SpriteCharacter::dog, collie, own, true},
        {"a cat", tessel::SpriteCharacter::cat, tessel::DogProfile::defaultDog(), sample, false},
        {"a cat and the user's photo", tessel::SpriteCharacter::cat, collie, own, false},
        {"an original", tessel::SpriteCharacter::original, tessel::DogProfile::defaultDog(), sample, false},
    };
    for (const auto& c : cases) {
        Dashboard d(sample);
        d.settings->catID.set(CatCatalog::all().front()->id());
        d.settings->originalID.set(OriginalCatalog::all().front()->id());
        d.settings->profile.set(c.look);
        d.settings->photoPath.set(c.photo);
        d.settings->character.set(c.kind);
        // Makes sure the settings really show the kind asked for; otherwise the photo check would
        // be about another character.
        ASSERT_EQ(d.settings->shownCharacter(), c.kind) << c.name;
        EXPECT_EQ(d.shows("캐릭터 사진"), c.shown) << c.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(DashboardPage, EveryPublishOfAnObservedObjectAsksForARebuild) {
    Dashboard d;
    int asked = 0;
    // The connection is held in a variable for the length of the test, and the counter it writes
    // to is declared before it.
    auto counting = d.view->changed.connect([&] { ++asked; });
    d.monitor.load.set(0.3);
    d.updater->available.set(std::nullopt);
    d.drift->setOn(true);
    d.settings->photoPath.set(std::nullopt);
    d.speed.isRunning.set(true);
    d.security.report.set(std::nullopt);
    // Six sets on six objects must ask at least six times. More is allowed, and setting an empty
    // value counts like any other.
    EXPECT_GE(asked, 6);
}

}  // namespace
}  // namespace kettlemoor
