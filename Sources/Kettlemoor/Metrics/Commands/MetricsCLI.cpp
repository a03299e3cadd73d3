/*
 * Samples the machine twice, times both samples and prints the first one as Korean text lines.
 * MetricsCLI::run() does the waiting and measuring, then hands the snapshot and the two costs to
 * report(), which only formats and so can be called with a snapshot from elsewhere. The local
 * helpers turn single values into words or "-", so that absent battery values still leave a
 * complete line. No state is kept between calls.
 */
#include "Kettlemoor/Metrics/Commands/MetricsCLI.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include "Kettlemoor/Metrics/Commands/ByteCount.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

namespace {

// Uses the steady clock, so a change of the wall clock between two calls cannot distort a cost.
// Only the difference of two results means anything.
double nanosecondsNow() {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

std::string percent(double share) { return fmt::format("{:.1f}%", share * 100); }

// Values above 2^63 - 1 are lowered to that limit before formatting, so the count also fits a
// signed 64-bit integer.
std::string memoryText(std::uint64_t bytes) {
    constexpr auto cap = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return ByteCount::memory(std::min(bytes, cap));
}

std::string thermalWord(ThermalState state) {
    switch (state) {
    case ThermalState::nominal: return "정상";
    case ThermalState::fair: return "따뜻함";
    case ThermalState::serious: return "뜨거움";
    case ThermalState::critical: return "위험";
    case ThermalState::unknown: break;
    }
    return "알 수 없음";
}

// The format is checked only at run time: one that doesn't suit T compiles and then throws
// fmt::format_error. It is not used at all when the value is absent.
template <class T>
std::string orDash(const std::optional<T>& value, const char* format) {
    return value ? fmt::format(fmt::runtime(format), *value) : "-";
}

void batteryLines(const std::optional<BatteryStats>& battery, std::vector<std::string>& out) {
    if (!battery) {
        out.push_back("배터리   없음");
        return;
    }
    const BatteryStats& b = *battery;
    // The order decides when several flags are set: charged wins over charging, and charging over
    // merely plugged in.
    const char* state = b.isCharged ? "충전 완료" : b.isCharging ? "충전 중" : b.isPluggedIn ? "전원 연결" : "배터리 사용";
    // The minutes are padded to two digits, so 125 minutes reads "2:05".
    const std::string time =
        b.minutesRemaining ? fmt::format("{}:{:02d}", *b.minutesRemaining / 60, *b.minutesRemaining % 60) : "계산 중";
    out.push_back(fmt::format("배터리   {}%  {}  남은 시간 {}  사이클 {}  성능 {}", b.percent, state, time,
                              orDash(b.cycleCount, "{}"), orDash(b.healthPercent, "{}%")));
    out.push_back(fmt::format("         정밀 잔량 {}  성능 최대치 {}  온도 {}", orDash(b.levelPrecise, "{:.1f}%"),
                              orDash(b.healthPrecise, "{:.1f}%"), orDash(b.temperatureCelsius, "{:.1f}°C")));
}

}  // namespace

std::string MetricsCLI::rate(double bytesPerSecond) {
    // NaN, infinities and negative rates count as 0 before the cast to an unsigned type. Fractions
    // are dropped: 1234.9 becomes 1234 bytes.
    const double whole = std::isfinite(bytesPerSecond) && bytesPerSecond > 0 ? std::trunc(bytesPerSecond) : 0;
    return ByteCount::file(static_cast<std::uint64_t>(whole)) + "/s";
}

std::string MetricsCLI::dateDescription(double secondsSince1970) {
    // floor() rounds towards the past also before 1970: -0.5 becomes -1, or 23:59:59 on
    // 1969-12-31, where a plain cast would give 0.
    const auto seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} +0000", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::vector<std::string> MetricsCLI::report(const SystemSnapshot& s, double firstCost, double nextCost) {
    std::vector<std::string> out;
    out.push_back("브램블윅 · metrics dump  " + dateDescription(s.timestamp));
    out.emplace_back();

    const double combined = s.cpu.user + s.cpu.system;
    // The sum is held to 0...1, so 0.7 user and 0.4 system show as 100.0%. The separate shares on
    // the same line are printed as they came.
    const double shown = combined >= 0 ? std::min(combined, 1.0) : 0;  // NaN fails the test too
    out.push_back("CPU      사용 " + percent(shown) + "  user " + percent(s.cpu.user) + "  system " +
                  percent(s.cpu.system) + "  idle " + percent(s.cpu.idle));
    std::string cores;
    // The separator goes before each core but the first: shares 0.25 and 1 give "25 100".
    for (double core : s.cpu.perCore) cores += fmt::format("{}{:.0f}", cores.empty() ? "" : " ", core * 100);
    out.push_back(fmt::format("         코어 {}개: {}", s.cpu.perCore.size(), cores));
    // The pose follows the clamped share, so it matches the percentage printed above.
    const tessel::DogPose pose = tessel::forCPU(shown);
    out.push_back("         자세 " + std::string(tessel::FrameArt::key(pose)) + " (" + tessel::label(pose) + ")");

    const MemoryStats& m = s.memory;
    // Used memory is the sum of the app, wired and compressed parts, not total minus free; cached
    // files are therefore left out of it and listed on the next line.
    out.push_back("메모리   전체 " + memoryText(m.total) + "  사용 " + memoryText(m.app + m.wired + m.compressed) + "  압력 " +
                  percent(m.pressure) + " (" + std::string(rawValue(m.pressureLevel)) + ")");
    out.push_back("         앱 " + memoryText(m.app) + "  wired " + memoryText(m.wired) + "  압축 " + memoryText(m.compressed) +
                  "  캐시 " + memoryText(m.cachedFiles) + "  여유 " + memoryText(m.free) + "  스왑 " + memoryText(m.swapUsed));

    if (s.disk) {
        // The subtraction is unsigned and would wrap to a huge number if more were available than
        // the total, so that case counts as 0 used.
        const std::uint64_t used = s.disk->available > s.disk->total ? 0 : s.disk->total - s.disk->available;
        out.push_back("저장공간 " + s.disk->volumeName + ": 전체 " + Fmt::disk(s.disk->total) + "  사용 " + Fmt::disk(used) +
                      "  남음 " + Fmt::disk(s.disk->available));
    } else {
        out.push_back("저장공간 읽기 실패");
    }
    batteryLines(s.battery, out);

    out.push_back("네트워크 합계 ↓ " + rate(s.network.downloadBytesPerSec) + "  ↑ " + rate(s.network.uploadBytesPerSec));
    for (const auto& i : s.network.interfaces) {
        out.push_back(fmt::format("         {} ({}) {}  ↓ {}  ↑ {}  누적 ↓ {} B  ↑ {} B", i.bsdName, i.displayName,
                                  i.ipv4.value_or("IPv4 없음"), rate(i.downloadBytesPerSec), rate(i.uploadBytesPerSec),
                                  i.totalReceived, i.totalSent));
    }

    // An uptime that is negative, NaN or infinite counts as 0. The rest is split by remainders:
    // 93,784 seconds give 1 day, 2 hours and 3 minutes, and the last 4 seconds are dropped.
    const auto up = static_cast<std::uint64_t>(std::isfinite(s.uptime) && s.uptime > 0 ? s.uptime : 0);
    out.push_back(fmt::format("가동     {}일 {}시간 {}분  열 상태 {}", up / 86'400, up % 86'400 / 3'600, up % 3'600 / 60,
                              thermalWord(s.thermalState)));
    out.push_back(fmt::format("샘플 비용 {:.3f} ms (첫 샘플), {:.3f} ms (다음 샘플)", firstCost / 1e6, nextCost / 1e6));
    return out;
}

// The second sample is taken only for its cost and its values are discarded. All printing comes
// after the last time reading, so output is not part of either cost.
void MetricsCLI::run(std::ostream& out, platform::MainQueue& queue) {
    SystemMonitor monitor(1, queue);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double t0 = nanosecondsNow();
    const SystemSnapshot snapshot = monitor.sampleNow();
    const double t1 = nanosecondsNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double t2 = nanosecondsNow();
    monitor.sampleNow();
    const double t3 = nanosecondsNow();
    for (const auto& line : report(snapshot, t1 - t0, t3 - t2)) out << line << '\n';
    out.flush();
}

}  // namespace kettlemoor
