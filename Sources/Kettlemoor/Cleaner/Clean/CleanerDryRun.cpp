/*
 * Gathers one scan, one memory reading and the home and config folders, then writes them as a
 * plain text report. run fills a Facts and hands it to print, which works from that and calls back
 * for the runaway section between the apps and the files. The helpers above print turn candidates,
 * targets and login items into tags and lines. The closing totals are summed again from the same
 * lists, using their recommendation flags.
 */
#include "Kettlemoor/Cleaner/Clean/CleanerDryRun.hpp"

#include <ostream>

#include "Kettlemoor/Cleaner/Clean/CleanerText.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Metrics/Samplers/MemorySampler.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "TesselCore/Text/Localization.hpp"

#include <fmt/format.h>

namespace kettlemoor {
namespace {

using tessel::L;
using Kind = CleanTarget::Kind;

constexpr std::size_t shownPaths = 8;

std::string sizeOrUnknown(const std::optional<std::uint64_t>& bytes) {
    return bytes ? CleanerText::size(*bytes) : "크기 모름";
}

// Cuts at the last slash, so /home/u/app/node_modules gives /home/u/app. A path without a slash
// comes back whole, because npos as a length takes everything.
std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Protection is tested first, so a protected app shows as protected whatever its recommendation
// says.
std::string tag(const CleanerCandidate& c) {
    if (c.isProtected) return "[보호]";
    return c.recommended ? "[종료]" : "[ 둠 ]";
}

std::string tag(const CleanTarget& t) {
    if (t.blocked) return "[막힘]";
    return t.recommended ? "[삭제]" : "[ 둠 ]";
}

// Disabled wins over everything else. After that a pid below 1 stands for no running process, and
// loaded tells the two remaining cases apart.
std::string state(const LaunchAgent& item) {
    if (item.disabled) return "꺼 둠(브램블윅)";
    if (item.pid < 1) return item.loaded ? L("켜짐") : L("등록만 됨");
    return fmt::format("실행 중(PID {})", item.pid);
}

void printApps(std::ostream& out, const std::vector<CleanerCandidate>& apps) {
    std::size_t recommended = 0;
    for (const auto& c : apps) recommended += c.recommended ? 1 : 0;
    out << "\n[안 쓰는 앱 종료] 추천 " << recommended << " / 후보 " << apps.size() << "\n";
    for (const auto& c : apps) {
        out << "  " << tag(c) << " " << c.app.name << " (" << c.app.bundleID << ") · " << CleanerText::appLine(c.app) << "\n";
    }
}

void printFiles(std::ostream& out, const CleanerDryRun::Facts& facts) {
    out << "\n[정리할 파일]\n";
    if (facts.scan.files.empty()) out << "  정리할 파일이 없어요\n";
    for (const auto& t : facts.scan.files) {
        // A blocked target shows its reason in place of the usual detail.
        out << "  " << tag(t) << " " << t.title() << " · " << t.blocked.value_or(t.detail()) << " · "
            << sizeOrUnknown(t.bytes) << "\n";
        // Projects get a line each, with no cap. The continue keeps their folders from being
        // listed a second time through paths.
        if (t.kind == Kind::nodeModules) {
            for (const auto& p : t.projects) {
                out << "      " << RunawayRules::pathHint(parentOf(p.modules), facts.home) << " · "
                    << CleanerText::size(p.bytes) << " · " << CleanerText::lastUsed(p.lastUsed, facts.now) << "\n";
            }
            continue;
        }
        // With 11 paths, 8 are printed and the line after the loop reports the other 3.
        for (std::size_t i = 0; i < t.paths.size() && i < shownPaths; ++i) out << "      " << t.paths[i] << "\n";
        if (t.paths.size() > shownPaths) out << "      외 " << t.paths.size() - shownPaths << "개\n";
    }
}

void printLoginItems(std::ostream& out, const CleanerDryRun::Facts& facts) {
    const auto hint = [&](const std::string& path) { return RunawayRules::pathHint(path, facts.home); };
    out << "\n[로그인·백그라운드 항목] " << hint(facts.config + "/autostart") << ", " << hint(facts.config + "/systemd/user")
        << " (끄기는 항목마다 따로, 정리하기에 안 들어가요)\n";
    if (facts.scan.agents.empty()) out << "  없음\n";
    for (const auto& item : facts.scan.agents) {
        out << "  " << item.label << (item.mine ? " [내가 만든 항목]" : "") << " · " << state(item) << " · " << item.when
            << " · " << hint(item.program) << "\n";
    }
    out << "  시스템에 설치된 로그인 항목은 이 목록에 없어요: /etc/xdg/autostart, /usr/lib/systemd/user\n";
}

}  // namespace

void CleanerDryRun::print(std::ostream& out, const Facts& facts, const Section& runaways) {
    const auto& m = facts.memory;
    out << "클리너 미리보기: 아무것도 종료하거나 지우지 않아요\n";
    // Pressure is held as a fraction, so 0.425 prints as 42.5%.
    out << "메모리 사용 " << Fmt::mem(m.app + m.wired + m.compressed) << " / " << Fmt::mem(m.total) << " · 압력 "
        << fmt::format("{:.1f}%", m.pressure * 100) << " (" << rawValue(m.pressureLevel) << ")\n";
    printApps(out, facts.scan.apps);
    runaways(out);
    printFiles(out, facts);
    printLoginItems(out, facts);

    std::size_t apps = 0;
    std::uint64_t memory = 0, bytes = 0;
    for (const auto& c : facts.scan.apps) {
        if (!c.recommended) continue;
        ++apps;
        memory += c.app.memory;
    }
    // Blocked targets and targets of unknown size add nothing: sizes of 300 and unknown, both
    // recommended, give 300.
    for (const auto& t : facts.scan.files) {
        if (t.recommended && !t.blocked && t.bytes) bytes += *t.bytes;
    }
    out << "\n추천대로 정리하면: 앱 " << apps << "개 종료 요청(" << Fmt::mem(memory) << "), 파일 " << CleanerText::size(bytes)
        << " 확보\n";
}

int CleanerDryRun::run(std::ostream& out) {
    const auto machine = Cleaner::Machine::live();
    Facts facts;
    facts.scan = Cleaner::scanNow(Cleaner::protectedIDs(*AppDefaults::store()), machine);
    facts.memory = MemorySampler::sample();
    facts.home = machine.places.home;
    facts.config = machine.places.config;
    facts.now = machine.now();
    // Runs inside print, on the same thread and stream, so its text lands between the apps and the
    // files.
    print(out, facts, [](std::ostream& section) {
        RunawayTracker::dryRun(section, platform::MainQueue::shared(), RunawayTracker::shared());
    });
    out.flush();
    return 0;
}

}  // namespace kettlemoor
