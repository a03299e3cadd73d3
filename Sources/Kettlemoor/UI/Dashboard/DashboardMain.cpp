// UI/Dashboard holds the dashboard: tiles, page switch, more menu.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Metrics/Situation/RestartAdvice.hpp"
#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Components/FillBar.hpp"
#include "Kettlemoor/UI/Components/Sparkline.hpp"
#include "Kettlemoor/UI/Components/StatSection.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/UI/Day/DaySummaryRow.hpp"
#include "Kettlemoor/UI/Pictures/DogPhoto.hpp"
#include "Kettlemoor/UI/Drift/DriftSummaryRow.hpp"
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"
#include "Kettlemoor/UI/Components/SpeedRowView.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// "12.3%": one decimal, a point as the separator, whatever the locale.
std::string percent(double value) { return fmt::format("{:.1f}%", value); }

// How one of the lines under the character card looks.
struct LineLook {
    // The looks further down fill these fields by position. Reordering them here has to be carried
    // through there, as two swapped numbers would still compile.
    const char* symbol;
    double spacing;
    double fontSize;
    double chevronSize;
    Color foreground;
    double padH;
    double padV;
    double radius;
    Color fill;
};

// Shared by the update, security and busy lines. The spacer pushes the chevron to the far end, and
// both symbols are hidden from assistive technology, which leaves the text as the button's name.
View lineButton(const LineLook& look, const std::string& text, std::function<void()> action) {
    const View label =
        HStack(look.spacing, Alignment::center,
               {Symbol(look.symbol).accessibilityHidden(), Text(text).fontWeight(FontWeight::medium), Spacer(),
                Symbol("chevron.right")
                    .font(Font::system(look.chevronSize, FontWeight::semibold))
                    .accessibilityHidden()})
            .font(Font::system(look.fontSize))
            .foregroundColor(look.foreground)
            .padding(Edges::horizontal, look.padH)
            .padding(Edges::vertical, look.padV)
            .background(RoundedRectangle(look.radius, Corners::continuous).fill(look.fill));
    return Button(label, std::move(action), ButtonStyles::plain);
}

std::vector<View> texts(const std::vector<std::string>& lines) {
    return ForEach(lines, [](const std::string& line) { return View(Text(line)); });
}

View divider() { return Divider().padding(Edges::horizontal, 12); }

// The pose is worked out from the load alone, so isBusy, memoryTight and the header judge the same
// load by the same steps.
tessel::DogPose poseFor(const SystemMonitor& monitor) { return tessel::forCPU(monitor.load.get()); }

}  // namespace

// MARK: - Derivations

bool DashboardView::isBusy(const SystemMonitor& monitor) {
    // The separate memory reading is preferred, then the one in the snapshot; with neither, the
    // pressure counts as normal.
    MemoryPressureLevel level = MemoryPressureLevel::normal;
    if (const auto& memory = monitor.memory.get())
        level = memory->pressureLevel;
    else if (const auto& snapshot = monitor.snapshot.get())
        level = snapshot->memory.pressureLevel;
    const bool pressed = level != MemoryPressureLevel::normal;
    // When memory is the cause of the load, a pose other than lying is enough even at normal
    // pressure. With another cause, memory counts only through its pressure level.
    if (monitor.loadCause.get() == LoadCause::memory) {
        if (pressed || poseFor(monitor) != tessel::DogPose::lying) return true;
    } else if (pressed) {
        return true;
    }
    // Reached only at normal pressure, when memory has given no reason. A usage of exactly 0.6 is
    // not busy yet.
    return monitor.cpuUsage.get() > 0.6;
}

// Narrower than isBusy: a raised pressure level alone does not bring the warning. Memory has to be
// the cause of the load, and the load high enough to take the pose off lying.
bool DashboardView::memoryTight(const SystemMonitor& monitor) {
    return poseFor(monitor) != tessel::DogPose::lying && monitor.loadCause.get() == LoadCause::memory;
}

std::optional<std::string> DashboardView::thermalText(ThermalState state) {
    switch (state) {
        case ThermalState::fair: return L("조금 따뜻해요");
        case ThermalState::serious: return L("뜨거워요");
        case ThermalState::critical: return L("아주 뜨거워요");
        // A state that is not known is treated like a nominal one: no text, and so no label in
        // statusRow.
        case ThermalState::nominal:
        case ThermalState::unknown: break;
    }
    return std::nullopt;
}

std::optional<std::string> DashboardView::batteryStatus(const BatteryStats& battery) {
    // Tested first, so a full battery reads as charged even if it is also reported as charging.
    if (battery.isCharged) return L("충전 완료");
    if (!battery.isCharging) {
        // On mains without charging there is no line, even if a time is known. On battery, the
        // line needs a known time.
        if (battery.isPluggedIn || !battery.minutesRemaining) return std::nullopt;
        return L("남은 시간: %@", Fmt::duration(*battery.minutesRemaining));
    }
    if (!battery.minutesRemaining) return L("충전 중");
    return L("충전 중 · %@ 남음", Fmt::duration(*battery.minutesRemaining));
}

// The percentage and the symbol both take the level from here, so they cannot disagree over the
// precise and the whole reading.
double DashboardView::batteryLevel(const BatteryStats& battery) {
    return battery.levelPrecise.value_or(static_cast<double>(battery.percent));
}

std::string DashboardView::batterySymbol(const BatteryStats& battery) {
    // Charging has a single symbol whatever the level, so the steps below apply only when not
    // charging.
    if (battery.isCharging) return "battery.100.bolt";
    const double level = batteryLevel(battery);
    // The limits lie about half way between the levels the symbols stand for: 37 percent still
    // shows battery.25, while 38 shows battery.50.
    if (level < 13) return "battery.0";
    if (level < 38) return "battery.25";
    if (level < 63) return "battery.50";
    if (level < 88) return "battery.75";
    return "battery.100";
}

double DashboardView::memoryUsed(const MemoryStats& memory) {
    // A total of 0 would lead to a division by zero below.
    if (memory.total == 0) return 0;
    // The parts are added as doubles. With 4, 2 and 1 GB in use out of 16 the result is 0.4375;
    // parts that add up to more than the total are capped at 1.
    const double used = static_cast<double>(memory.app) + static_cast<double>(memory.wired) +
                        static_cast<double>(memory.compressed);
    return std::min(used / static_cast<double>(memory.total), 1.0);
}

std::uint64_t DashboardView::diskUsedBytes(const DiskStats& disk) {
    // The result is unsigned, so a plain difference would wrap to a huge number if available
    // exceeded total. A total of 500 with 120 available gives 380, and with 510 available gives 0.
    return disk.available < disk.total ? disk.total - disk.available : 0;
}

double DashboardView::diskFraction(const DiskStats& disk) {
    // A disk without a size counts as empty instead of dividing by zero.
    if (disk.total == 0) return 0;
    return static_cast<double>(diskUsedBytes(disk)) / static_cast<double>(disk.total);
}

Color DashboardView::pressureColor(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::warning: return Color::warn;
        case MemoryPressureLevel::critical: return Color::red;
        case MemoryPressureLevel::normal: break;
    }
    return Color::secondary;
}

// Red starts above nine tenths; a disk at exactly 0.9 stays blue.
Color DashboardView::diskBarColor(double fraction) { return fraction > 0.9 ? Color::red : Color::blue; }

DashboardView::SectionText DashboardView::cpuText(const CPUStats& cpu) {
    const double sum = cpu.user + cpu.system;
    // A user share of 0.25 and a system share of 0.10 make 35.0%. The comparison is also false for
    // NaN, which then gives 0, and a sum above 1 is capped. This covers the title only: the rows
    // show each share as it was given.
    const double total = sum > 0 ? std::min(sum, 1.0) : 0;
    return {"cpu",
            "CPU: " + percent(total * 100),
            {L("시스템: %@", percent(cpu.system * 100)), L("사용자: %@", percent(cpu.user * 100)),
             L("대기: %@", percent(cpu.idle * 100))}};
}

DashboardView::SectionText DashboardView::memoryText(const MemoryStats& memory) {
    // The pressure row has to stay first, because memorySection colours the front line by the
    // pressure level.
    std::vector<std::string> rows{L("압력: %@", percent(memory.pressure * 100)), L("앱 메모리: %@", Fmt::mem(memory.app)),
                                  L("커널 메모리: %@", Fmt::mem(memory.wired))};
    // Without zswap or zram nothing is compressed, and a row of 0 would suggest otherwise.
    if (memory.compressed > 0) rows.push_back(L("압축됨: %@", Fmt::mem(memory.compressed)));
    return {"memorychip", L("메모리: %@", percent(memoryUsed(memory) * 100)), std::move(rows)};
}

DashboardView::SectionText DashboardView::diskText(const DiskStats& disk) {
    return {"internaldrive",
            L("저장 용량: %@ 사용됨", percent(diskFraction(disk) * 100)),
            {Fmt::disk(diskUsedBytes(disk)) + " / " + Fmt::disk(disk.total)}};
}

DashboardView::SectionText DashboardView::batteryText(const BatteryStats& battery) {
    SectionText section{batterySymbol(battery), L("배터리: %@", percent(batteryLevel(battery))), {}};
    section.lines.push_back(L("전원 공급원: %@", battery.isPluggedIn ? L("전원 어댑터") : L("배터리")));
    // The precise figure is preferred, then the whole percentage. With neither, the row is left
    // out, as are the cycle count and the temperature when they are not known.
    std::optional<double> health = battery.healthPrecise;
    if (!health && battery.healthPercent) health = *battery.healthPercent;
    if (health) section.lines.push_back(L("성능 최대치: %@", percent(*health)));
    if (battery.cycleCount) section.lines.push_back(L("사이클 수: %d", *battery.cycleCount));
    if (battery.temperatureCelsius)
        section.lines.push_back(L("온도: %@", fmt::format("{:.1f}°C", *battery.temperatureCelsius)));
    if (auto status = batteryStatus(battery)) section.lines.push_back(std::move(*status));
    return section;
}

DashboardView::SectionText DashboardView::networkText(const NetworkStats& network) {
    // The name and address are those of the first interface in the list, while the two rates come
    // from the network figures as a whole. With no interfaces the pointer is null and both texts
    // fall back.
    const NetworkInterfaceStats* first = network.interfaces.empty() ? nullptr : &network.interfaces.front();
    const std::string name = first ? first->displayName : L("연결 안 됨");
    const std::string address = first && first->ipv4 ? *first->ipv4 : L("없음");
    return {"globe",
            L("네트워크: %@", name),
            {L("로컬 IP: %@", address), L("업로드: %@", Fmt::rate(network.uploadBytesPerSec)),
             L("다운로드: %@", Fmt::rate(network.downloadBytesPerSec))}};
}

bool DashboardView::isBusy() const { return isBusy(monitor_); }

// MARK: - The page

View DashboardView::dashboard() {
    const auto& update = updater_.available.get();
    const auto& report = security_.report.get();
    // Before there is a report, no security line is shown.
    const bool attention = report && report->needsAttention();
    // The banner follows isBusy only while the pointer is elsewhere or no pointerOver is set. With
    // the pointer over the dashboard it keeps its last state, so the button does not come or go
    // under a click.
    if (!pointerOver || !pointerOver()) bannerShown_ = isBusy();
    return VStack(10, Alignment::center,
                  {
                      header(),
                      when(update.has_value(), [&] { return updateLine(*update); }),
                      when(attention, [&] { return securityLine(); }),
                      // The banner's room stays while it is away, so nothing under it moves when it comes.
                      bannerShown_ ? busyBanner() : busyBanner().opacity(0).disabled().accessibilityHidden(),
                      dayRow(),
                      HStack(10, Alignment::top, {statsPanel(), buttons().frame(96, std::nullopt)})
                          .fixedSize(false, true),
                      when(monitorNote_.has_value(),
                           [this] {
                               return Text(*monitorNote_)
                                   .font(Font::system(11))
                                   .foregroundColor(Color::secondary)
                                   .fixedSize(false, true)
                                   .id("dashboard.monitorNote");
                           }),
                  })
        .padding(12);
}

View DashboardView::dayRow() {
    const DriftSettings& switches = drift_.settings();
    const double now = services_.clock.now();
    // Asked first, so with dayOn set the day row is shown whatever the other two switches say.
    // With all three off the row is an empty view.
    if (switches.dayOn) return DaySummaryRow{drift_, now}.body();
    if (switches.on || switches.withTimer) return DriftSummaryRow{drift_, now}.body();
    return View();
}

View DashboardView::header() {
    const tessel::DogPose pose = poseFor(monitor_);
    const auto cache = sprites_.cache(settings_);
    // Until there is a snapshot the title stands alone, without the status row.
    const auto& snapshot = monitor_.snapshot.get();
    const auto photo = settings_.shownPhoto();
    return HStack(12, Alignment::center,
                  {
                      when(photo.has_value(), [&] { return DogPhoto{photo, 46}.body(); }),
                      VStack(3, Alignment::leading,
                             {titleLine(), when(snapshot.has_value(), [&] { return statusRow(*snapshot); })})
                          .layoutPriority(1),
                      Spacer(4),
                      AnimatedDog{*cache, pose, monitor_.load.get(), services_.clock.now()}.body(),
                  })
        .padding(Edges::horizontal, 12)
        .padding(Edges::vertical, 6)
        .background(RoundedRectangle(14, Corners::continuous).fill(Color::primary.opacity(0.06)));
}

View DashboardView::titleLine() {
    const tessel::DogPose pose = poseFor(monitor_);
    return (Text(settings_.characterName()).bold() +
            Text(" · " + tessel::label(pose)).foregroundColor(Color::secondary))
        .font(Font::system(15))
        // A long English mood ("Panting and sweating") goes on to a second line rather than being cut.
        .lineLimit(2)
        .fixedSize(false, true);
}

View DashboardView::statusRow(const SystemSnapshot& snapshot) {
    const bool restart =
        RestartAdvice::recommend(snapshot.uptime, snapshot.memory.swapUsed, snapshot.memory.pressureLevel);
    const auto thermal = thermalText(snapshot.thermalState);
    // The uptime is always there; the warnings follow in a fixed order of restart, memory and
    // heat, each only when it applies.
    std::vector<View> items{
        Text(L("켜진 지 %@", Fmt::uptime(snapshot.uptime))).foregroundColor(Color::secondary).monospacedDigit()};
    if (restart) items.push_back(Label(L("재시동 권장"), "arrow.clockwise").foregroundColor(Color::warn));
    // Judged by the monitor's current load and cause, not by the snapshot that the rest of the row
    // is built from.
    if (memoryTight(monitor_)) items.push_back(Label(L("메모리가 빠듯해요"), "memorychip").foregroundColor(Color::warn));
    if (thermal) items.push_back(Label(*thermal, "thermometer.medium").foregroundColor(Color::warn));
    // With every warning up (and in English) the row is longer than the header: a warning that
    // does not fit goes on to a second line rather than cutting the others short.
    return FlowRow{6, true}.body(std::move(items)).font(Font::system(11)).lineLimit(1);
}

View DashboardView::updateLine(const ReleaseManifest& update) {
    // Built on the first call and then reused. By position: symbol, spacing 5, text size 11,
    // chevron size 9, colour, padding of 12 across and 4 down, corner radius 8 and fill.
    static const LineLook look{"arrow.down.circle.fill", 5, 11, 9, Color::blue, 12, 4, 8, Color::blue.opacity(0.1)};
    // The action holds this, so the dashboard view has to outlive the button; the same goes for
    // the security and busy lines.
    return lineButton(look, L("새 버전 %@ 나왔어요 · 업데이트", update.version), [this] {
        // The page is switched before install is called, so the settings page is already the
        // chosen one when the update begins.
        setPage({DashboardPage::Kind::settings, {}});
        updater_.install(true);
    });
}

View DashboardView::securityLine() {
    static const LineLook look{"exclamationmark.shield.fill", 5, 11, 9, Color::red, 12, 4, 8, Color::red.opacity(0.1)};
    return lineButton(look, L("보안 점검이 필요해요"), [this] { setPage({DashboardPage::Kind::security, {}}); });
}

// Made even when the computer is not busy: dashboard then hides it but keeps its room. The text
// does not depend on the state, so that room stays the same height.
View DashboardView::busyBanner() {
    static const LineLook look{"sparkles", 6, 12, 10, Color::warn, 12, 7, 10, Color::orange.opacity(0.14)};
    return lineButton(look, L("컴퓨터가 바빠요 · 클리너로 정리하기"),
                      [this] { setPage({DashboardPage::Kind::cleaner, {}}); });
}

// MARK: - Statistics

View DashboardView::statsPanel() {
    std::vector<View> rows;
    if (const auto& snapshot = monitor_.snapshot.get()) {
        rows.push_back(cpuSection(snapshot->cpu));
        rows.push_back(divider());
        rows.push_back(memorySection(snapshot->memory));
        // Each optional section brings the divider above it along, so a computer without a battery
        // shows no doubled line between disk and network.
        if (snapshot->disk) {
            rows.push_back(divider());
            rows.push_back(diskSection(*snapshot->disk));
        }
        if (snapshot->battery) {
            rows.push_back(divider());
            rows.push_back(batterySection(*snapshot->battery));
        }
        rows.push_back(divider());
        rows.push_back(networkSection(snapshot->network));
    } else {
        // Until the first snapshot arrives, a spinner at least 120 high holds the panel open.
        rows.push_back(ProgressView()
                           .controlSize(ControlSize::small)
                           .frame(FrameLimits().maxWidth(infinity).minHeight(120))
                           .id("stats.loading"));
    }
    return VStack(0, Alignment::center, std::move(rows))
        .padding(Edges::vertical, 4)
        .frame(FrameLimits().maxWidth(infinity).maxHeight(infinity).alignment(Alignment::top))
        .background(RoundedRectangle(14, Corners::continuous).fill(Color::primary.opacity(0.06)));
}

View DashboardView::cpuSection(const CPUStats& cpu) {
    const SectionText text = cpuText(cpu);
    auto lines = texts(text.lines);
    // Drawn from the monitor's history, since the argument holds just one reading, and added after
    // the text rows as the section's last line.
    lines.push_back(
        Sparkline(monitor_.cpuHistory.get(), 1.0, Color::blue).frame(std::nullopt, 20).padding(Edges::top, 4));
    return StatSection(text.symbol, text.title, std::move(lines));
}

View DashboardView::memorySection(const MemoryStats& memory) {
    const SectionText text = memoryText(memory);
    auto lines = texts(text.lines);
    // Swaps the pressure row for a coloured one. front() needs a line to be there, and memoryText
    // gives at least three, with the pressure first.
    lines.front() = Text(text.lines.front()).foregroundColor(pressureColor(memory.pressureLevel));
    return StatSection(text.symbol, text.title, std::move(lines));
}

View DashboardView::diskSection(const DiskStats& disk) {
    const SectionText text = diskText(disk);
    // The title in diskText uses the same function, so the bar and the percentage agree.
    const double fraction = diskFraction(disk);
    auto lines = texts(text.lines);
    lines.push_back(FillBar(fraction, diskBarColor(fraction), 8).padding(Edges::top, 4));
    return StatSection(text.symbol, text.title, std::move(lines)).help(disk.volumeName);
}

View DashboardView::batterySection(const BatteryStats& battery) {
    const SectionText text = batteryText(battery);
    return StatSection(text.symbol, text.title, texts(text.lines));
}

View DashboardView::networkSection(const NetworkStats& network) {
    const SectionText text = networkText(network);
    auto lines = texts(text.lines);
    // The speed row comes as several views, which are moved in one at a time so that they join the
    // section's lines instead of forming a group within it.
    for (auto& row : SpeedRowView(services_.speed, services_.clock).body()) lines.push_back(std::move(row));
    return StatSection(text.symbol, text.title, std::move(lines));
}

}  // namespace kettlemoor
