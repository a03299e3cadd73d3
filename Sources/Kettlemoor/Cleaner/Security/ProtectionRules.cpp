// Cleaner/Security holds the security scan and report.
#include "Kettlemoor/Cleaner/Security/ProtectionRules.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using State = SecurityScanner::State;
using Level = SecurityLevel;

// What meaning() decides for one protection; rows() copies both parts into the row.
struct Meaning {
    Level level;
    std::string line;
};

Meaning unknown() { return {Level::info, L("이 컴퓨터에서는 확인할 수 없어요")}; }

// Matches the ids set by SecurityScanner::protections(), so a renamed id must change in both
// places or its row falls through to the "can't be checked" text at the end. What "off" costs
// depends on the protection: missing encryption or automatic updates warn, while AppArmor, Secure
// Boot and the firewall stay at info.
Meaning meaning(const std::string& id, State state) {
    const bool on = state == State::on;
    if (state == State::unknown) return unknown();
    if (id == "apparmor") {
        return on ? Meaning{Level::ok, L("앱마다 할 수 있는 일을 제한해요")}
                  : Meaning{Level::info, L("꺼져 있어요. 앱을 가둬 두는 보호가 없어요")};
    }
    if (id == "secureboot") {
        return on ? Meaning{Level::ok, L("부팅할 때 서명된 커널만 올라와요")}
                  : Meaning{Level::info, L("꺼져 있어요. 부팅 과정을 바꾼 프로그램을 막지 못해요")};
    }
    if (id == "encryption") {
        return on ? Meaning{Level::ok, L("디스크가 암호화돼 있어요")}
                  : Meaning{Level::warn, L("암호화돼 있지 않아요. 컴퓨터를 잃어버리면 파일을 그대로 읽을 수 있어요")};
    }
    if (id == "updates") {
        return on ? Meaning{Level::ok, L("보안 업데이트를 알아서 설치해요")}
                  : Meaning{Level::warn, L("꺼져 있어요. 보안 업데이트를 직접 챙겨 주세요")};
    }
    if (id == "firewall") {
        // Tested before the on/off choice, which would otherwise describe a firewall that isn't
        // installed as switched off.
        if (state == State::notInstalled) return {Level::info, L("설치돼 있지 않아요")};
        return on ? Meaning{Level::ok, L("들어오는 연결을 걸러요")}
                  : Meaning{Level::info, L("꺼져 있어요. 공용 와이파이에서는 켜 두는 게 좋아요")};
    }
    return unknown();
}

}  // namespace

// Makes one row per protection and keeps the input order. Automatic login is handled here rather
// than in meaning() because its text needs the account name and its button needs the file from
// login.
std::vector<ProtectionRow> ProtectionRules::rows(const std::vector<SecurityScanner::Protection>& protections,
                                                 const std::optional<SecurityScanner::AutoLogin>& login) {
    std::vector<ProtectionRow> rows;
    for (const auto& p : protections) {
        ProtectionRow row;
        row.id = p.id;
        row.title = p.name;
        if (p.id == "autologin") {
            // Anyone at the machine is let in: the one finding here that asks for attention alone.
            row.key = true;
            if (p.state == State::on && login) {
                row.level = Level::danger;
                row.line = L("%@ 계정이 암호 없이 로그인돼요. 누구나 컴퓨터를 켜면 들어와요", login->user);
                row.button = L("설정 열기");
                row.pane = login->file;
            } else {
                // The level keeps its default, ok, and the row gets no button.
                row.line = L("로그인할 때 암호를 물어요");
            }
        } else {
            auto [level, line] = meaning(p.id, p.state);
            row.level = level;
            row.line = std::move(line);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace kettlemoor
