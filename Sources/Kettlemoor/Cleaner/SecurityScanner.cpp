#include "Kettlemoor/Cleaner/SecurityScanner.hpp"

#include <chrono>
#include <ostream>

#include "Kettlemoor/Cleaner/SafePath.hpp"
#include "Kettlemoor/Metrics/RunawayRules.hpp"
#include "Kettlemoor/Metrics/SystemFiles.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using State = SecurityScanner::State;
namespace sf = systemfiles;

constexpr std::string_view secureBootVariable = "sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e0e9e5c4b64f";

State appArmor(const std::string& root) {
    return sf::readLine(sf::join(root, "sys/module/apparmor/parameters/enabled")) == "Y" ? State::on : State::off;
}

// The variable's four attribute bytes come before its one-byte value.
State secureBoot(const std::string& root) {
    const auto bytes = sf::read(sf::join(root, secureBootVariable));
    if (!bytes || bytes->size() < 5) return State::unknown;
    return (*bytes)[4] == 1 ? State::on : State::off;
}

// A device-mapper device made by cryptsetup carries a "CRYPT-" uuid; LVM and the like stack on
// it, so the devices below are looked at too.
bool encrypted(const std::string& root, const std::string& device, int depth) {
    if (depth > 8) return false;
    if (sf::readLine(sf::join(root, device + "/dm/uuid")).value_or("").starts_with("CRYPT-")) return true;
    for (const auto& below : sf::list(sf::join(root, device + "/slaves"))) {
        if (encrypted(root, "sys/block/" + below, depth + 1)) return true;
    }
    return false;
}

State diskEncryption(const std::string& root) {
    // mountinfo: "36 35 253:1 / / rw,relatime - ext4 /dev/mapper/vg-root rw"
    const auto mounts = sf::read(sf::join(root, "proc/self/mountinfo"));
    std::string device;
    sf::forEachLine(mounts.value_or(""), [&](std::string_view line) {
        const auto f = sf::fields(line);
        if (f.size() >= 5 && f[4] == "/") device = "sys/dev/block/" + std::string(f[2]);
    });
    if (device.empty() || !sf::exists(sf::join(root, device))) return State::unknown;
    return encrypted(root, device, 0) ? State::on : State::off;
}

// apt reads its configuration folder in name order; the last setting wins.
State automaticUpdates(const std::string& root) {
    constexpr std::string_view key = "APT::Periodic::Unattended-Upgrade";
    State state = State::off;
    const auto folder = sf::join(root, "etc/apt/apt.conf.d");
    for (const auto& name : sf::list(folder)) {
        sf::forEachLine(sf::read(folder + "/" + name).value_or(""), [&](std::string_view line) {
            line = sf::trim(line);
            if (!line.starts_with(key)) return;
            const auto open = line.find('"');
            const auto close = line.find('"', open + 1);
            if (open == std::string_view::npos || close == std::string_view::npos) return;
            const auto value = line.substr(open + 1, close - open - 1);
            state = value != "0" && !value.empty() ? State::on : State::off;
        });
    }
    return state;
}

// The rules in force need root to read; ufw's own setting of whether it runs does not.
State firewall(const std::string& root) {
    const auto config = sf::read(sf::join(root, "etc/ufw/ufw.conf"));
    if (!config) return State::notInstalled;
    State state = State::off;
    sf::forEachLine(*config, [&](std::string_view line) {
        line = sf::trim(line);
        if (line.starts_with("ENABLED=")) state = line.substr(8) == "yes" ? State::on : State::off;
    });
    return state;
}

std::string text(State state) {
    switch (state) {
        case State::on: return L("켜짐");
        case State::off: return L("꺼짐");
        case State::unknown: return L("확인할 수 없음");
        case State::notInstalled: return L("설치 안 됨");
    }
    return {};
}

}  // namespace

std::vector<SecurityScanner::Protection> SecurityScanner::protections(const std::string& root) {
    return {
        {L("AppArmor"), appArmor(root)},
        {L("보안 부팅"), secureBoot(root)},
        {L("디스크 암호화(/)"), diskEncryption(root)},
        {L("자동 보안 업데이트"), automaticUpdates(root)},
        {L("방화벽(ufw)"), firewall(root)},
    };
}

void SecurityScanner::print(std::ostream& out, const std::vector<Protection>& protections, const std::vector<LaunchAgent>& items,
                            const std::string& home) {
    out << L("보안 점검 미리보기: 아무것도 끄거나 옮기거나 지우지 않아요") << "\n";
    out << "\n" << L("[보호 기능]") << "\n";
    for (const auto& p : protections) out << "  " << p.name << " · " << text(p.state) << "\n";
    out << "\n" << L("[로그인·백그라운드 항목] %lld개", static_cast<long long>(items.size())) << "\n";
    for (const auto& item : items) {
        out << "  " << item.label << (item.mine ? L(" [내가 만든 항목]") : "") << " · " << item.state() << " · " << item.when
            << " · " << RunawayRules::pathHint(item.program, home) << "\n";
    }
    out << "\n" << L("[서명 안 된 앱] 이 시스템의 앱에는 확인할 서명이 없어요") << "\n";
    out << "\n" << L("[최근 차단] 이 시스템은 앱 실행을 막은 기록을 남기지 않아요") << "\n";
}

int SecurityScanner::dryRun(std::ostream& out) {
    const auto places = CleanerPlaces::fromEnvironment();
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    print(out, protections(), LoginItems::scan(places, Shell::standard(), now), places.home);
    out.flush();
    return 0;
}

}  // namespace kettlemoor
