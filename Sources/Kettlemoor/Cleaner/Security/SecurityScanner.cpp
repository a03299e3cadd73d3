/*
 * Reads the machine's protections and judges its login items, without changing either. scan() is
 * the full path: protections() and autoLogin() feed ProtectionRules::rows(), and each agent from
 * LoginItems::scan() goes through examine(), which finds its command and collects reasons for
 * concern. The protection checks take a root folder to which their paths are joined, while
 * examine() uses the agents' own file paths. dryRun() is a lighter route that prints the
 * protection states and the items without judging them.
 */
#include "Kettlemoor/Cleaner/Security/SecurityScanner.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <utility>

#include "Kettlemoor/Cleaner/LoginItems/DesktopEntry.hpp"
#include "Kettlemoor/Cleaner/Security/ProtectionRules.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"
#include "Kettlemoor/Cleaner/LoginItems/UnitFile.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using State = SecurityScanner::State;
namespace sf = systemfiles;

constexpr std::string_view secureBootVariable = "sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e0e9e5c4b64f";

// A missing or unreadable parameter file reads as off, not as unknown.
State appArmor(const std::string& root) {
    return sf::readLine(sf::join(root, "sys/module/apparmor/parameters/enabled")) == "Y" ? State::on : State::off;
}

// The variable's four attribute bytes come before its one-byte value.
State secureBoot(const std::string& root) {
    const auto bytes = sf::read(sf::join(root, secureBootVariable));
    // A missing variable, as on a machine not booted through UEFI, gives unknown rather than off.
    if (!bytes || bytes->size() < 5) return State::unknown;
    return (*bytes)[4] == 1 ? State::on : State::off;
}

// A device-mapper device made by cryptsetup carries a "CRYPT-" uuid; LVM and the like stack on
// it, so the devices below are looked at too.
bool encrypted(const std::string& root, const std::string& device, int depth) {
    // Bounds the recursion through stacked devices; anything deeper counts as not encrypted.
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
        // Field 5 is the mount point and field 3 the device number, so the example line gives
        // "sys/dev/block/253:1". If several mounts sit on "/", the last one listed is used.
        if (f.size() >= 5 && f[4] == "/") device = "sys/dev/block/" + std::string(f[2]);
    });
    // A root file system without a block device of its own, such as an overlay, has no entry here
    // and gives unknown.
    if (device.empty() || !sf::exists(sf::join(root, device))) return State::unknown;
    return encrypted(root, device, 0) ? State::on : State::off;
}

// apt reads its configuration folder in name order; the last setting wins.
State automaticUpdates(const std::string& root) {
    constexpr std::string_view key = "APT::Periodic::Unattended-Upgrade";
    const auto folder = sf::join(root, "etc/apt/apt.conf.d");
    if (!sf::exists(folder)) return State::unknown;  // no apt here: nothing says how it updates
    State state = State::off;
    for (const auto& name : sf::list(folder)) {
        sf::forEachLine(sf::read(folder + "/" + name).value_or(""), [&](std::string_view line) {
            line = sf::trim(line);
            if (!line.starts_with(key)) return;
            const auto open = line.find('"');
            // When no opening quote is found, open + 1 wraps to 0 and the search just starts at
            // the front; the test below then rejects the line.
            const auto close = line.find('"', open + 1);
            if (open == std::string_view::npos || close == std::string_view::npos) return;
            const auto value = line.substr(open + 1, close - open - 1);
            // Any value other than "0" or an empty one counts as on, so an interval of "7" does
            // too.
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

// The files one display manager reads, in its order, and where it keeps its automatic login.
struct LoginManager {
    std::vector<std::string> files;
    std::string section, userKey, enableKey;  // no enableKey: a user name alone turns it on
};

// The main file goes last because autoLoginOf() lets later files override earlier ones, so it wins
// over the drop-ins.
std::vector<std::string> withDropIns(const std::string& root, std::string_view folder, std::string_view main) {
    std::vector<std::string> files;
    const auto dir = sf::join(root, folder);
    for (const auto& name : sf::list(dir)) {
        if (name.ends_with(".conf")) files.push_back(dir + "/" + name);
    }
    files.push_back(sf::join(root, main));
    return files;
}

bool truthy(std::string_view value) { return value == "true" || value == "True" || value == "1"; }

// The last value of a key in one group of an ini file, an empty one included: a display
// manager's later file clears an earlier one's setting that way.
std::optional<std::string> iniValue(std::string_view text, std::string_view group, std::string_view key) {
    std::optional<std::string> value;
    // A view into text, which stays alive for the whole loop.
    std::string_view current;
    sf::forEachLine(text, [&](std::string_view line) {
        line = sf::trim(line);
        if (line.starts_with('[') && line.ends_with(']')) {
            current = line.substr(1, line.size() - 2);
            return;
        }
        const auto equals = line.find('=');
        if (current != group || line.starts_with('#') || equals == std::string_view::npos) return;
        if (sf::trim(line.substr(0, equals)) == key) value = std::string(sf::trim(line.substr(equals + 1)));
    });
    return value;
}

// Walks the files in order and lets each later one override the user and the switch. With an
// enable key, both a true switch and a user name are needed, and they may come from different
// files. Without one, a non-empty name is enough.
std::optional<SecurityScanner::AutoLogin> autoLoginOf(const LoginManager& manager) {
    std::string user, enabledIn;
    bool enabled = manager.enableKey.empty();
    for (const auto& file : manager.files) {
        const auto text = sf::read(file);
        if (!text) continue;
        if (auto name = iniValue(*text, manager.section, manager.userKey)) {
            // An empty name is stored too, so a later file can clear an earlier user and turn the
            // login off.
            user = *name;
            if (manager.enableKey.empty()) enabledIn = file;
        }
        if (manager.enableKey.empty()) continue;
        if (auto value = iniValue(*text, manager.section, manager.enableKey)) {
            enabled = truthy(*value);
            // Remembers the last file that set the switch, since that is the one the settings
            // button opens.
            enabledIn = file;
        }
    }
    if (!enabled || user.empty()) return std::nullopt;
    return SecurityScanner::AutoLogin{user, enabledIn};
}

constexpr std::string_view interpreters[] = {"sh",      "bash", "dash", "zsh",  "ksh", "fish", "python",
                                             "python3", "perl", "ruby", "node", "php", "lua"};

// A command that downloads something and hands it straight to a shell or an interpreter.
bool runsDownloadedScript(const std::string& command) {
    static const std::regex fetch(R"(\b(curl|wget)\b)");
    static const std::regex run(
        R"(\|\s*(sudo\s+)?(\S*/)?(sh|bash|dash|zsh|ksh|python3?|perl|ruby|node)\b|<\(\s*(curl|wget)|\$\(\s*(curl|wget))");
    return std::regex_search(command, fetch) && std::regex_search(command, run);
}

bool inAny(const std::string& path, const std::vector<std::string>& folders) {
    // The added slash keeps the match to whole folder names: "/tmp" covers "/tmp/x" but not
    // "/tmpfiles/x".
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return path.starts_with(folder + "/"); });
}

// A made-up folder name such as "a8Xk29fQ0z3": letters and digits that keep taking turns.
bool looksRandom(std::string_view name) {
    if (name.size() < 8 || name.size() > 40) return false;
    int digits = 0, letters = 0, turns = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(ch)) return false;
        (std::isdigit(ch) ? digits : letters)++;
        // The negations reduce isdigit's result to true or false, since it may return any non-zero
        // value for a digit.
        if (i > 0 && !std::isdigit(ch) != !std::isdigit(static_cast<unsigned char>(name[i - 1]))) ++turns;
    }
    return digits >= 2 && letters >= 2 && turns >= 4;
}

// Gives an empty text both for a bare name and for a file directly under "/".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Without a slash, rfind's npos + 1 wraps to 0 and the whole text is returned.
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Follows links, so a command that is a link to a regular file counts as present.
bool isFile(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Doesn't follow links: for a linked entry this is the time of the link itself. A failed lookup
// gives 0.
double modifiedAt(const std::string& path) {
    struct stat s {};
    if (::lstat(path.c_str(), &s) != 0) return 0;
    return static_cast<double>(s.st_mtim.tv_sec) + static_cast<double>(s.st_mtim.tv_nsec) / 1e9;
}

// The command an item's file runs, and whether the service manager brings it back when it ends.
// A timer or path unit gives the program of the service it starts.
std::pair<std::vector<std::string>, bool> commandOf(const LaunchAgent& item) {
    if (item.file.ends_with(".desktop")) {
        const auto entry = DesktopEntry::read(item.file);
        if (!entry) return {};
        return {entry->command(), entry->flag("X-GNOME-AutoRestart")};
    }
    if (item.file.ends_with(".service")) {
        const auto unit = UnitFile::read(item.file);
        if (!unit) return {};
        auto line = unit->value("Service", "ExecStart").value_or("");
        // systemd allows these marks before the program path; "-/usr/bin/app" becomes
        // "/usr/bin/app". Left in place, they would make the program look missing.
        line.erase(0, line.find_first_not_of("-@+!:"));
        return {DesktopEntry::words(line), unit->value("Service", "Restart").value_or("no") != "no"};
    }
    // A program of "?" stands for no command. The empty result keeps examine() from reporting a
    // missing program.
    if (item.program == "?") return {};
    // The program is taken as one word, without splitting, and never counts as kept alive.
    return {{item.program}, false};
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

// The ids are matched in ProtectionRules, and "autologin" gets its own handling there.
std::vector<SecurityScanner::Protection> SecurityScanner::protections(const std::string& root) {
    return {
        {L("AppArmor"), appArmor(root), "apparmor"},
        {L("보안 부팅"), secureBoot(root), "secureboot"},
        {L("디스크 암호화(/)"), diskEncryption(root), "encryption"},
        {L("자동 보안 업데이트"), automaticUpdates(root), "updates"},
        {L("방화벽(ufw)"), firewall(root), "firewall"},
        {L("자동 로그인"), autoLogin(root) ? State::on : State::off, "autologin"},
    };
}

std::optional<SecurityScanner::AutoLogin> SecurityScanner::autoLogin(const std::string& root) {
    const LoginManager managers[] = {
        {{sf::join(root, "etc/gdm3/daemon.conf"), sf::join(root, "etc/gdm3/custom.conf"), sf::join(root, "etc/gdm/custom.conf")},
         "daemon", "AutomaticLogin", "AutomaticLoginEnable"},
        {withDropIns(root, "etc/lightdm/lightdm.conf.d", "etc/lightdm/lightdm.conf"), "Seat:*", "autologin-user", ""},
        {withDropIns(root, "etc/sddm.conf.d", "etc/sddm.conf"), "Autologin", "User", ""},
    };
    // The first manager in the list with an automatic login wins; the others are then not read.
    for (const auto& manager : managers) {
        if (auto login = autoLoginOf(manager)) return login;
    }
    return std::nullopt;
}

SecurityScanner::Machine SecurityScanner::Machine::live() {
    Machine machine;
    machine.places = CleanerPlaces::fromEnvironment();
    machine.run = Shell::standard();
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        // Without a further colon this is the rest of the text, so the last folder needs no
        // special case.
        const auto colon = std::min(rest.find(':'), rest.size());
        // Empty and relative PATH entries are left out, so a bare command is looked up in absolute
        // folders only.
        if (rest.starts_with('/')) machine.path.emplace_back(rest.substr(0, colon));
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    machine.temporary = {"/tmp", "/var/tmp", "/dev/shm"};
    machine.now = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    return machine;
}

// Resolves the item's command to a program on disk, then runs independent checks on it. Each check
// can raise the level and add a reason, so one item may carry several. An item that trips none
// stays at ok with an empty reason.
LaunchItem SecurityScanner::examine(const LaunchAgent& agent, const Machine& machine) {
    auto [argv, keepAlive] = commandOf(agent);
    LaunchItem item;
    item.label = agent.label;
    item.file = agent.file;
    item.argv = argv;
    item.runAtLoad = agent.loaded && !agent.disabled;
    item.keepAlive = keepAlive;
    item.modified = modifiedAt(agent.file);
    item.mine = agent.label.starts_with(LoginItems::ownPrefix);
    item.parked = agent.disabled;
    bool found = false;
    if (!argv.empty()) {
        item.target = argv.front();
        // Only a bare name is searched for, and the first folder holding a regular file of that
        // name wins, as in a shell. A name found nowhere keeps its form without a slash and so
        // counts as missing below.
        if (item.target.find('/') == std::string::npos) {
            for (const auto& folder : machine.path) {
                if (isFile(folder + "/" + argv.front())) {
                    item.target = folder + "/" + argv.front();
                    break;
                }
            }
        }
        found = item.target.starts_with('/') && isFile(item.target);
        const auto name = nameOf(item.target);
        item.interpreter = std::find(std::begin(interpreters), std::end(interpreters), name) != std::end(interpreters) ||
                           name.starts_with("python3.");
    }

    std::vector<std::string> reasons;
    const auto flag = [&](SecurityLevel level, std::string reason) {
        // Taking the maximum means a later warning can't lower an earlier danger, so the order of
        // the checks affects only the order of the reasons.
        item.level = std::max(item.level, level);
        reasons.push_back(std::move(reason));
    };
    std::string command;
    // The words are joined again because a download and its pipe often sit inside one argument, as
    // in sh -c "curl URL | sh", and the patterns need the full text.
    for (const auto& word : argv) command += (command.empty() ? "" : " ") + word;
    if (runsDownloadedScript(command)) flag(SecurityLevel::danger, L("인터넷에서 받은 스크립트를 바로 실행해요"));
    if (inAny(item.target, machine.temporary)) flag(SecurityLevel::danger, L("임시 폴더에서 실행돼요"));
    const auto folder = folderOf(item.target);
    // Looks only under the home folder, and only at the folder that directly holds the program.
    if (item.target.starts_with(machine.places.home + "/") && looksRandom(nameOf(folder))) {
        flag(SecurityLevel::warn,
             L("%@ 안 무작위 이름 폴더에서 실행돼요", RunawayRules::pathHint(folderOf(folder), machine.places.home)));
    }
    // An item whose command couldn't be read has no words and isn't reported as missing its
    // program.
    if (!argv.empty() && !found) flag(SecurityLevel::warn, L("실행 파일이 없어요. 지운 앱이 남긴 항목일 수 있어요"));
    for (const auto& reason : reasons) item.reason += (item.reason.empty() ? "" : " · ") + reason;
    return item;
}

// The start comes from the machine's own clock, which a caller can replace, and also serves as the
// time for the item scan. The duration uses the steady clock, so a change of system time during
// the scan can't distort it.
SecurityReport SecurityScanner::scan(const Machine& machine) {
    const double start = machine.now();
    const auto began = std::chrono::steady_clock::now();
    SecurityReport report;
    report.protections = ProtectionRules::rows(protections(machine.root), autoLogin(machine.root));
    for (const auto& agent : LoginItems::scan(machine.places, machine.run, start, machine.root, {})) {
        report.launchItems.push_back(examine(agent, machine));
    }
    report.scannedAt = start;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return report;
}

// Only writes what it is given, so items appear with their state and schedule but without the
// levels and reasons examine() would add.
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

// Always returns 0, whatever the protections and items show.
int SecurityScanner::dryRun(std::ostream& out) {
    const auto places = CleanerPlaces::fromEnvironment();
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    print(out, protections(), LoginItems::scan(places, Shell::standard(), now), places.home);
    out.flush();
    return 0;
}

}  // namespace kettlemoor
