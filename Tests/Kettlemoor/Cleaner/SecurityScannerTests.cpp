/*
 * Checks how protection states are read from made-up system roots and how the text preview is
 * printed. Three roots cover the range: one empty, one with every protection on and one with every
 * protection off. The print test needs no files, since it is given its protections and item
 * directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Cleaner/SecurityScanner.hpp"
#include "Kettlemoor/Metrics/FakeRoot.hpp"

namespace kettlemoor {
namespace {

using State = SecurityScanner::State;

// Drops the names and keeps the order, so an expected vector also fixes the position of each
// protection.
std::vector<State> states(const std::string& root) {
    std::vector<State> out;
    for (const auto& p : SecurityScanner::protections(root)) out.push_back(p.state);
    return out;
}

TEST(SecurityScanner, ReadsEachProtectionFromWhatAUserMayRead) {
    testing::FakeRoot bare;
    // With nothing to read the answers still differ: two protections are off, two are unknown and
    // one is not installed.
    EXPECT_EQ(states(bare.path()), (std::vector<State>{State::off, State::unknown, State::unknown, State::off, State::notInstalled}));

    testing::FakeRoot guarded;
    guarded.write("sys/module/apparmor/parameters/enabled", "Y\n");
    // The length is given because the literal contains zero bytes, at the first of which a plain
    // conversion would stop. The fifth byte decides: 1 here, 0 in the open root.
    guarded.write("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e0e9e5c4b64f", std::string("\x06\0\0\0\x01", 5));
    // "/" on LVM over LUKS: dm-1 (the volume) sits on dm-0 (the encrypted partition)
    guarded.write("proc/self/mountinfo", "22 1 0:21 / /proc rw - proc proc rw\n29 1 253:1 / / rw - ext4 /dev/mapper/vg-root rw\n");
    // This uuid shows no encryption, so the reader has to go on through slaves to dm-0, whose uuid
    // starts with CRYPT.
    guarded.write("sys/dev/block/253:1/dm/uuid", "LVM-abc\n");
    guarded.makeFolder("sys/dev/block/253:1/slaves/dm-0");
    guarded.write("sys/block/dm-0/dm/uuid", "CRYPT-LUKS2-1234-sda3_crypt\n");
    guarded.write("etc/apt/apt.conf.d/10periodic", "APT::Periodic::Unattended-Upgrade \"0\";\n");
    // Overrides the 0 in 10periodic, as later file names win. In the open root 99off turns the
    // option off again in the same way.
    guarded.write("etc/apt/apt.conf.d/20auto-upgrades", "APT::Periodic::Update-Package-Lists \"1\";\nAPT::Periodic::Unattended-Upgrade \"1\";\n");
    guarded.write("etc/ufw/ufw.conf", "# comment\nENABLED=yes\nLOGLEVEL=low\n");
    EXPECT_EQ(states(guarded.path()), (std::vector<State>{State::on, State::on, State::on, State::on, State::on}));

    testing::FakeRoot open;
    open.write("sys/module/apparmor/parameters/enabled", "N\n");
    open.write("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e0e9e5c4b64f", std::string("\x06\0\0\0\0", 5));
    open.write("proc/self/mountinfo", "29 1 8:2 / / rw - ext4 /dev/sda2 rw\n");
    open.makeFolder("sys/dev/block/8:2");
    open.write("etc/apt/apt.conf.d/20auto-upgrades", "APT::Periodic::Unattended-Upgrade \"1\";\n");
    open.write("etc/apt/apt.conf.d/99off", "APT::Periodic::Unattended-Upgrade \"0\";\n");
    open.write("etc/ufw/ufw.conf", "ENABLED=no\n");
    EXPECT_EQ(states(open.path()), (std::vector<State>{State::off, State::off, State::off, State::off, State::off}));
}

TEST(SecurityScanner, PrintsProtectionsAndItemsAndSaysWhatHasNoCounterpartHere) {
    LaunchAgent item;
    item.label = "sync.service";
    item.program = "/home/u/bin/sync";
    item.loaded = true;
    item.when = "로그인 때";
    item.mine = true;
    std::ostringstream out;
    // Given /home/u as the home, the program path is printed as ~/bin/sync.
    SecurityScanner::print(out, {{"AppArmor", State::on}, {"방화벽(ufw)", State::notInstalled}}, {item}, "/home/u");
    EXPECT_EQ(out.str(),
              "보안 점검 미리보기: 아무것도 끄거나 옮기거나 지우지 않아요\n"
              "\n[보호 기능]\n"
              "  AppArmor · 켜짐\n"
              "  방화벽(ufw) · 설치 안 됨\n"
              "\n[로그인·백그라운드 항목] 1개\n"
              "  sync.service [내가 만든 항목] · 켜짐 · 로그인 때 · ~/bin/sync\n"
              "\n[서명 안 된 앱] 이 시스템의 앱에는 확인할 서명이 없어요\n"
              "\n[최근 차단] 이 시스템은 앱 실행을 막은 기록을 남기지 않아요\n");
}

}  // namespace
}  // namespace kettlemoor
