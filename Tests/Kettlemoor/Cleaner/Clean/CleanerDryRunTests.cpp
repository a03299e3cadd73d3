/*
 * Runs the cleaner's scan over a made-up home and checks the text of the preview line by line.
 * DryRunHome fills the home, ages some of its files and replaces the clock, the folder that holds
 * /proc and the command runner through Cleaner::Machine. Its report() passes the result of
 * scanNow() to CleanerDryRun::print(). The last test skips the scan and hands print() hand-built
 * findings, to reach tags, limits and sums that the small home does not produce.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Cleaner/Clean/CleanerDryRun.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using testing::FakeHome;
using testing::FakeRoot;

constexpr double day = 86400;

// A home with something of every kind the cleaner offers, and things it must leave alone.
struct DryRunHome {
    FakeHome home;
    FakeRoot machine;  // its /proc is empty: no applications, no processes
    // Read once, so the ages given to the files and the time the scan sees refer to the same
    // moment.
    double now = testing::wallNow();
    // Collects each command the scan asks for, in order, in place of running it.
    std::vector<std::vector<std::string>> commands;

    DryRunHome() {
        machine.makeFolder("proc");
        home.write(".local/state/editor/session.log", "x");
        home.write(".local/state/editor/today.log", "x");
        home.write(".local/state/editor/history", "x");   // not a log: programs' state
        home.write(".cache/org.example.Viewer/thumbs/a", "x");
        home.write(".cache/org.example.Busy/index", "x");  // changed within the hour
        home.write(".cache/fontconfig/cache", "x");         // no application's name
        home.write(".cache/pip/http/wheel", "x");
        home.write(".npm/_cacache/index-v5/entry", "x");
        home.write("code/shop/package-lock.json", "{}");
        home.write("code/shop/src/index.js", "x");
        home.write("code/shop/node_modules/left-pad/index.js", "x");
        // The lock file keeps its fresh time while the file in node_modules is made old below. The
        // project still counts as used and is not offered.
        home.write("code/fresh/yarn.lock", "x");
        home.write("code/fresh/node_modules/x/index.js", "x");
        // Old, but without a lock file beside it, so this node_modules is not offered either.
        home.write("code/nolock/node_modules/x/index.js", "x");
        home.write("Documents/site/package-lock.json", "{}");
        home.write("Documents/site/node_modules/x/index.js", "x");
        home.write(".local/share/Trash/files/report.txt", "x");
        home.write(".local/share/Trash/info/report.txt.trashinfo", "[Trash Info]\n");
        // The program lies under the home, which earns the entry the tag 내가 만든 항목. The report
        // shortens the command to ~/bin/sync, without its option and %U.
        home.write(".config/autostart/sync.desktop",
                   "[Desktop Entry]\nType=Application\nName=Sync\nExec=" + home.path() + "/bin/sync --quiet %U\n");
        // The program's own autostart entry must not turn up among the items.
        home.write(".config/autostart/kettlemoor.desktop", "[Desktop Entry]\nName=Kettlemoor\nExec=/usr/bin/Kettlemoor\n");
        // An entry in this folder is reported as switched off, so the folder's name has to match
        // exactly.
        home.write(".local/share/Kettlemoor/렌필드가 끈 항목/chat.desktop", "[Desktop Entry]\nName=Chat\nExec=/usr/bin/chat\n");
        // The report names the script and not the shell that starts it. The timer has no command
        // of its own and shows that of the service with the same base name.
        home.write(".config/systemd/user/backup.service",
                   "[Service]\nExecStart=/bin/sh -c " + home.path() + "/bin/backup.sh\nRestart=always\n");
        home.write(".config/systemd/user/backup.timer", "[Timer]\nOnCalendar=Mon *-*-* 09:05:00\n");

        // Forty days is past both the 7-day limit for logs and the 30-day limit for node_modules,
        // and the report prints the number.
        const double old = now - 40 * day;
        // Folders are aged along with their files, since creating the contents gave them a fresh
        // time. This has to come after the writes: adding a file later would renew its folder.
        for (const char* path : {".local/state/editor/session.log", ".local/state/editor/history",
                                 ".cache/org.example.Viewer/thumbs/a",
                                 ".cache/org.example.Viewer/thumbs", ".cache/org.example.Viewer", "code/shop/package-lock.json",
                                 "code/shop/src/index.js", "code/shop/src", "code/shop/node_modules", "code/shop",
                                 "code/fresh/node_modules/x/index.js", "code/nolock/node_modules/x/index.js", "code/nolock"}) {
            home.touch(path, old);
        }
        home.touch(".cache/org.example.Busy/index", now - 600);
    }

    // The two callbacks hold this, so the returned Machine must not be used after the fixture is
    // gone.
    Cleaner::Machine machineFacts() {
        Cleaner::Machine m;
        m.places = home.places();
        m.root = machine.path();
        m.measureWindow = 0;
        m.now = [this] { return now; };
        m.run = [this](const std::vector<std::string>& argv) {
            commands.push_back(argv);
            // One record per unit, separated by a blank line, as systemctl show prints them. Both
            // units are active, but a MainPID of 4242 reads as running with that number while 0
            // reads as merely switched on.
            return Shell::Result{0,
                                 "Id=backup.service\nLoadState=loaded\nActiveState=active\nMainPID=4242\n\n"
                                 "Id=backup.timer\nLoadState=loaded\nActiveState=active\nMainPID=0\n"};
        };
        return m;
    }

    std::string report(const std::set<std::string>& protectedIDs = CleanerRules::defaultProtected()) {
        const auto m = machineFacts();
        CleanerDryRun::Facts facts;
        facts.scan = Cleaner::scanNow(protectedIDs, m);
        // Used memory is app, wired and compressed together: 6 + 1 + 0.5 gives the 7.5 GB of 16.0
        // GB in the report, and a pressure of 0.1234 is printed as 12.3%.
        facts.memory = {.total = 16ULL << 30, .app = 6ULL << 30, .wired = 1ULL << 30, .compressed = 512ULL << 20,
                        .cachedFiles = 0, .free = 0, .swapUsed = 0, .pressure = 0.1234,
                        .pressureLevel = MemoryPressureLevel::warning};
        facts.home = m.places.home;
        facts.config = m.places.config;
        facts.now = now;
        std::ostringstream out;
        // The caller writes this section itself; print() places it between the applications and
        // the files.
        CleanerDryRun::print(out, facts, [](std::ostream& section) { section << "\n[폭주 프로세스] (표본)\n"; });
        return out.str();
    }
};

TEST(CleanerDryRun, PrintsEveryKindOfFindingOfAHomeAndChangesNothing) {
    DryRunHome fixture;
    // Taken before the scan, so that the comparison after the report covers scanning as well as
    // printing.
    const auto before = fixture.home.snapshot();
    const std::string report = fixture.report();
    const std::string h = fixture.home.path();

    // The files hold a few bytes, so their sizes round to 0 MB. What is missing matters as much as
    // what is there: today's log, the history file, the busy cache, fontconfig and the projects
    // other than code/shop.
    const std::string expected =
        "클리너 미리보기: 아무것도 종료하거나 지우지 않아요\n"
        "메모리 사용 7.5 GB / 16.0 GB · 압력 12.3% (warning)\n"
        "\n[안 쓰는 앱 종료] 추천 0 / 후보 0\n"
        "\n[폭주 프로세스] (표본)\n"
        "\n[정리할 파일]\n"
        "  [삭제] 오래된 로그 · 7일 지난 로그 1개 · 0 MB\n"
        "      " + h + "/.local/state/editor/session.log\n"
        "  [삭제] 앱 캐시 · 지금 안 쓰는 앱 캐시 1개 · 0 MB\n"
        "      " + h + "/.cache/org.example.Viewer\n"
        "  [삭제] npm 캐시 · ~/.npm/_cacache, 다음 설치 때 다시 받아요 · 0 MB\n"
        "      " + h + "/.npm/_cacache\n"
        "  [삭제] pip 캐시 · 내려받기 캐시, 다음 설치 때 다시 받아요 · 0 MB\n"
        "      " + h + "/.cache/pip/http\n"
        "  [ 둠 ] 오래된 node_modules · 30일 넘게 안 쓴 프로젝트 1개 · 다시 쓰려면 npm install · 0 MB\n"
        "      ~/code/shop · 0 MB · 40일 전에 마지막으로 씀\n"
        "  [ 둠 ] 휴지통 비우기 · 되돌릴 수 없어요 · 0 MB\n"
        "\n[로그인·백그라운드 항목] ~/.config/autostart, ~/.config/systemd/user (끄기는 항목마다 따로, 정리하기에 안 들어가요)\n"
        "  backup.service [내가 만든 항목] · 실행 중(PID 4242) · 항상 · ~/bin/backup.sh\n"
        "  backup.timer [내가 만든 항목] · 켜짐 · 매주 월 09:05 · ~/bin/backup.sh\n"
        "  sync.desktop [내가 만든 항목] · 켜짐 · 로그인 때 · ~/bin/sync\n"
        "  chat.desktop · 꺼 둠(브램블윅) · 로그인 때 · /usr/bin/chat\n"
        "  시스템에 설치된 로그인 항목은 이 목록에 없어요: /etc/xdg/autostart, /usr/lib/systemd/user\n"
        "\n추천대로 정리하면: 앱 0개 종료 요청(0 MB), 파일 0 MB 확보\n";
    EXPECT_EQ(report, expected);
    EXPECT_EQ(fixture.home.snapshot(), before);
    ASSERT_EQ(fixture.commands.size(), 1u) << "no application runs, so nobody is asked who keeps the machine awake";
    // Both units are asked about in one call, and "--" keeps a unit name from being read as an
    // option.
    EXPECT_EQ(fixture.commands[0], (std::vector<std::string>{"/usr/bin/systemctl", "--user", "show",
                                                             "--property=Id,LoadState,ActiveState,MainPID", "--",
                                                             "backup.service", "backup.timer"}));
}

TEST(CleanerDryRun, AnEmptyHomeHasNothingToCleanAndNoItems) {
    FakeHome home;
    FakeRoot machine;
    machine.makeFolder("proc");
    Cleaner::Machine m;
    m.places = home.places();
    m.root = machine.path();
    m.measureWindow = 0;
    m.now = [] { return testing::wallNow(); };
    m.run = [](const std::vector<std::string>&) { return Shell::Result{}; };
    // The fields are filled in order: scan, memory, home, config and now. Memory is left at its
    // defaults, which must print as zeros and normal pressure.
    CleanerDryRun::Facts facts{Cleaner::scanNow({}, m), {}, home.path(), m.places.config, m.now()};
    std::ostringstream out;
    CleanerDryRun::print(out, facts, [](std::ostream&) {});
    EXPECT_EQ(out.str(),
              "클리너 미리보기: 아무것도 종료하거나 지우지 않아요\n"
              "메모리 사용 0 MB / 0 MB · 압력 0.0% (normal)\n"
              "\n[안 쓰는 앱 종료] 추천 0 / 후보 0\n"
              "\n[정리할 파일]\n"
              "  정리할 파일이 없어요\n"
              "\n[로그인·백그라운드 항목] ~/.config/autostart, ~/.config/systemd/user (끄기는 항목마다 따로, 정리하기에 안 들어가요)\n"
              "  없음\n"
              "  시스템에 설치된 로그인 항목은 이 목록에 없어요: /etc/xdg/autostart, /usr/lib/systemd/user\n"
              "\n추천대로 정리하면: 앱 0개 종료 요청(0 MB), 파일 0 MB 확보\n");
}

// The tags and the summary, over a scan made up for the purpose.
TEST(CleanerDryRun, TagsAppsAndGroupsAndSumsOnlyWhatIsRecommendedAndFree) {
    // An idle time of 3600 s is what appears as 1시간 0분 in the line for org.a.Big.
    const auto app = [](std::string id, std::uint64_t memory) {
        CleanerApp a;
        a.bundleID = id;
        a.name = id;
        a.memory = memory;
        a.idle = 3600;
        return a;
    };
    // Groups start out recommended, so a case has to clear the flag itself, as the trash does. No
    // bytes means the size is unknown, which is printed as 크기 모름 and not as 0.
    const auto group = [](CleanTarget::Kind kind, std::size_t paths, std::optional<std::uint64_t> bytes) {
        CleanTarget t;
        t.kind = kind;
        for (std::size_t i = 0; i < paths; ++i) t.paths.push_back("/p/" + std::to_string(i));
        t.bytes = bytes;
        t.recommended = true;
        return t;
    };
    CleanerDryRun::Facts facts;
    // The two flags are protected and recommended, in that order. They lead to the tags 종료 for
    // false and true, 보호 for true and false, and 둠 for neither.
    facts.scan.apps = {{app("org.a.Big", 2ULL << 30), false, true}, {app("org.b.Kept", 1ULL << 30), true, false},
                       {app("org.c.Small", 100ULL << 20), false, false}};
    // Eight paths are listed per group. Nine logs therefore print /p/0 to /p/7 and "외 1개", while
    // the eight pip paths fit and need no such line.
    auto logs = group(CleanTarget::Kind::logs, 9, 1'500'000'000);
    // Just under a billion bytes, so the unit stays MB and rounding gives 1000 MB instead of 1.0
    // GB. The group is still recommended, but being blocked changes its tag and keeps it out of
    // the sum.
    auto npm = group(CleanTarget::Kind::npmCache, 1, 999'600'000);
    npm.blocked = "npm 실행 중이라 이번엔 건너뛰어요";
    auto pip = group(CleanTarget::Kind::pipCache, 8, 999'000'000);
    auto trash = group(CleanTarget::Kind::trash, 0, std::nullopt);
    trash.recommended = false;
    facts.scan.files = {logs, npm, pip, trash};
    facts.home = "/home/u";
    facts.config = "/home/u/.config";
    std::ostringstream out;
    CleanerDryRun::print(out, facts, [](std::ostream&) {});

    const std::string text = out.str();
    const auto has = [&](const std::string& line) { return text.find(line) != std::string::npos; };
    EXPECT_TRUE(has("[안 쓰는 앱 종료] 추천 1 / 후보 3\n"));
    EXPECT_TRUE(has("  [종료] org.a.Big (org.a.Big) · 2.0 GB · CPU 0% · 1시간 0분째 안 씀\n"));
    EXPECT_TRUE(has("  [보호] org.b.Kept (org.b.Kept) · 1.0 GB · "));
    EXPECT_TRUE(has("  [ 둠 ] org.c.Small (org.c.Small) · 100 MB · "));
    EXPECT_TRUE(has("  [삭제] 오래된 로그 · 7일 지난 로그 9개 · 1.5 GB\n"));
    EXPECT_TRUE(has("      /p/7\n      외 1개\n"));
    EXPECT_TRUE(has("  [막힘] npm 캐시 · npm 실행 중이라 이번엔 건너뛰어요 · 1000 MB\n"));
    EXPECT_TRUE(has("  [삭제] pip 캐시 · 내려받기 캐시, 다음 설치 때 다시 받아요 · 999 MB\n      /p/0\n"));
    EXPECT_TRUE(has("/p/7\n  [ 둠 ] 휴지통 비우기 · 되돌릴 수 없어요 · 크기 모름\n\n"));
    EXPECT_FALSE(has("외 0개"));
    // Files add up to 1.5 GB of logs and 0.999 GB of pip, shown as 2.5 GB; the blocked npm cache
    // would have made it 3.5. File sizes count in powers of ten, application memory in powers of
    // two, so 2 << 30 bytes is 2.0 GB.
    EXPECT_TRUE(has("\n추천대로 정리하면: 앱 1개 종료 요청(2.0 GB), 파일 2.5 GB 확보\n"));
}

}  // namespace
}  // namespace kettlemoor
