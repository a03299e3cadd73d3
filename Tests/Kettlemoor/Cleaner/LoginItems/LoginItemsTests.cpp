/*
 * Checks the parsing behind the list of login items: time spans and calendar expressions, unit
 * files and their state, control group names and desktop command lines. Most tests are tables that
 * pair an input with its expected result and name the input when a row fails. One test brings the
 * parts together by letting LoginItems::list read a whole throwaway home. The Korean texts are
 * compared word for word, so a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/LoginItems/DesktopEntry.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginSchedule.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"

namespace kettlemoor {
namespace {

TEST(LoginSchedule, IntervalsAndSpans) {
    struct Case {
        const char* span;
        std::optional<std::string> text;
    };
    // A bare number is in seconds, and the largest unit that divides evenly is shown. 7200 gives 2
    // hours; 1h 30min is 5400 seconds, which is not a whole number of hours, so it becomes 90
    // minutes; 90 seconds stay seconds. Days are the largest unit, so 1week reads as 7 days.
    const Case cases[] = {
        {"7200", "2시간마다"}, {"90", "90초마다"},     {"120", "2분마다"},  {"86400", "1일마다"},
        {"0", std::nullopt},    {"2h", "2시간마다"},   {"1h 30min", "90분마다"}, {"1d", "1일마다"},
        {"15m", "15분마다"},    {"1week", "7일마다"}, {"soon", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto seconds = LoginSchedule::span(c.span);
        // Zero and unreadable text both end without a text, whichever of the two calls turns them
        // down.
        EXPECT_EQ(seconds ? LoginSchedule::interval(*seconds) : std::nullopt, c.text) << c.span;
    }
}

TEST(LoginSchedule, CalendarExpressions) {
    std::tm local{};
    // tm counts years from 1900 and months from 0, so this is January 2020.
    local.tm_year = 2020 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 1;
    // A negative value lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    // Starts from local midnight, so the dates below fall on the same side of now in any time
    // zone.
    const double now = static_cast<double>(std::mktime(&local)) + 86400 * 10;  // 2020-01-11
    struct Case {
        const char* expression;
        const char* text;
    };
    // A full date happens once and is compared with now: 5 January is marked as past on 11
    // January, and 1 February is not. Expressions without a simple wording, such as a list of
    // weekdays or a step of minutes, come back unchanged.
    const Case cases[] = {
        {"Sun *-*-* 09:05:00", "매주 일 09:05"},
        {"Sat *-*-* 23:00", "매주 토 23:00"},
        {"*-*-* 06:30", "매일 06:30"},
        {"*-*-15 12:00", "매달 15일 12:00"},
        {"*-*-* *:15", "매시 15분"},
        {"hourly", "매시 00분"},
        {"daily", "매일 00:00"},
        {"weekly", "매주 월 00:00"},
        {"monthly", "매달 1일 00:00"},
        {"2020-01-05 08:00", "2020-01-05 08:00 한 번(지남)"},
        {"2020-02-01 08:00", "2020-02-01 08:00 한 번"},
        {"Mon,Fri *-*-* 10:00", "Mon,Fri *-*-* 10:00"},
        {"*:0/15", "*:0/15"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoginSchedule::calendar(c.expression, now), c.text) << c.expression;
}

TEST(LoginSchedule, AUnitJoinsItsPartsInOrder) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
    };
    // A service without an Install section starts only when called, and a Restart other than no
    // adds a part of its own. Of several calendar lines the first is shown with the number of the
    // others, so three lines read as one and 2 more. An empty OnCalendar clears those before it,
    // which leaves only the one at noon.
    const Case cases[] = {
        {"a.service", "[Install]\nWantedBy=default.target\n", "로그인 때"},
        {"a.service", "[Service]\nExecStart=/bin/true\n", "불릴 때만"},
        {"a.service", "[Service]\nRestart=no\n", "불릴 때만"},
        {"a.service", "[Service]\nRestart=on-failure\n[Install]\nWantedBy=graphical-session.target\n", "로그인 때 · 항상"},
        {"a.timer", "[Timer]\nOnBootSec=1min\nOnUnitActiveSec=1h\n", "로그인 때 · 1시간마다"},
        {"a.timer", "[Timer]\nOnCalendar=daily\nOnCalendar=*-*-* 12:00\nOnCalendar=weekly\n", "매일 00:00 외 2개"},
        {"a.timer", "[Timer]\nOnCalendar=daily\nOnCalendar=\nOnCalendar=*-*-* 12:00\n", "매일 12:00"},
        {"a.path", "[Path]\nPathChanged=/tmp/x\n", "파일이 바뀔 때"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginSchedule::unit(c.name, UnitFile::parse(c.file), 0), c.text) << c.file;
    }
}

TEST(LoginItems, ReadsTheServiceManagersViewOfEachUnit) {
    // Blank lines separate the units, and the keys may come in any order. A pid that is not a
    // number becomes 0, as for c.timer. b.service is loaded but inactive, so it does not count as
    // on.
    const auto jobs = LoginItems::parseJobs(
        "Id=a.service\nLoadState=loaded\nActiveState=active\nMainPID=77\n\n"
        "Id=b.service\nLoadState=loaded\nActiveState=inactive\nMainPID=0\n\n"
        "MainPID=x\nId=c.timer\nActiveState=active\nLoadState=loaded\n\n"
        "Id=d.service\nLoadState=not-found\nActiveState=inactive\nMainPID=0\n");
    EXPECT_EQ(jobs, (LoginItems::Jobs{{"a.service", {true, 77}}, {"b.service", {false, 0}}, {"c.timer", {true, 0}},
                                      {"d.service", {false, 0}}}));
    // A failed command gives no result at all, which a caller can tell from an answer that lists
    // no units.
    const auto failing = [](const std::vector<std::string>&) { return Shell::Result{1, "Failed to connect to bus"}; };
    EXPECT_EQ(LoginItems::jobs(failing, {"a.service"}), std::nullopt);
}

TEST(LoginItems, ListsTheUsersOwnItemsAndLeavesOutLinksOtherFilesAndItsOwn) {
    testing::FakeHome home;
    const std::string h = home.path();
    // The quotes keep the path with its blank together as one program. Hidden=true leaves the
    // entry registered but not on.
    home.write(".config/autostart/b.desktop", "[Desktop Entry]\nExec=\"" + h + "/my tools/b\" --tray\nHidden=true\n");
    // The program shown is the script and not the interpreter that runs it.
    home.write(".config/autostart/a.desktop", "[Desktop Entry]\nExec=/usr/bin/python3 " + h + "/.local/bin/a.py %f\n");
    home.write(".config/autostart/c.desktop", "[Desktop Entry]\nExec=node server.js\nX-GNOME-Autostart-enabled=false\n");
    home.write(".config/autostart/broken.desktop", "no group here\n");
    home.write(".config/autostart/notes.txt", "[Desktop Entry]\nExec=/bin/x\n");
    // Left out because its name is the one passed to list below as the program's own.
    home.write(".config/autostart/kettlemoor.desktop", "[Desktop Entry]\nExec=/usr/bin/Kettlemoor\n");
    home.write("elsewhere.desktop", "[Desktop Entry]\nExec=/bin/x\n");
    home.link(h + "/elsewhere.desktop", ".config/autostart/linked.desktop");
    // The dash before the path is a systemd prefix that tells it to ignore a failure; it is not
    // part of the program.
    home.write(".config/systemd/user/sync.service", "[Service]\nExecStart=-" + h + "/bin/sync\n");
    // Names no program itself, so the one of sync.service is shown for it.
    home.write(".config/systemd/user/sync.timer", "[Timer]\nOnUnitActiveSec=30m\n");
    // The unit it points to does not exist, so its program is shown as a question mark.
    home.write(".config/systemd/user/idle.path", "[Path]\nUnit=gone.service\n");
    home.write(".config/systemd/user/default.target.wants/x", "");
    home.write(".local/share/Kettlemoor/렌필드가 끈 항목/old.service", "[Service]\nExecStart=" + h + "/bin/old\n");
    testing::FakeRoot machine;
    machine.makeFolder("proc");

    // old.service is given as running with pid 99 on purpose: its place in the archive must
    // outweigh this, so it is listed as off with pid 0.
    const LoginItems::Jobs jobs{{"sync.service", {true, 0}}, {"sync.timer", {true, 0}}, {"old.service", {true, 99}}};
    const auto items = LoginItems::list(home.places(), jobs, "kettlemoor", 0, machine.path());
    struct Row {
        std::string label, program, state, when;
        bool mine;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const auto& item : items) rows.push_back({item.label, item.program, item.state(), item.when, item.mine});
    // Autostart entries come first, then units, and archived items last. Of the programs inside
    // the home, the one under .local/bin is the only one not counted as mine.
    const std::vector<Row> expected{
        {"a.desktop", h + "/.local/bin/a.py", "켜짐", "로그인 때", false},
        {"b.desktop", h + "/my tools/b", "등록만 됨", "로그인 때", true},
        {"c.desktop", "node", "등록만 됨", "로그인 때", false},
        {"idle.path", "?", "등록만 됨", "파일이 바뀔 때", false},
        {"sync.service", h + "/bin/sync", "켜짐", "불릴 때만", true},
        {"sync.timer", h + "/bin/sync", "켜짐", "30분마다", true},
        {"old.service", h + "/bin/old", "꺼 둠", "불릴 때만", true},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(items.back().pid, 0) << "a turned-off item runs nothing";
    EXPECT_EQ(items.back().file, h + "/.local/share/Kettlemoor/렌필드가 끈 항목/old.service");
}

TEST(RunningApps, TheApplicationOfAControlGroup) {
    struct Case {
        const char* group;
        std::vector<std::string> ids;
    };
    // Only the last part of the path matters. The app- prefix, the suffix and a trailing number or
    // instance are cut off, and \x2d is how systemd writes a dash. A first word such as gnome or
    // flatpak may be the launcher or part of the ID, so both readings are returned. A group
    // without the prefix, or with nothing after it, gives none.
    const Case cases[] = {
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.gnome.Nautilus-4242.scope",
         {"gnome-org.gnome.Nautilus", "org.gnome.Nautilus"}},
        {"app-org.kde.dolphin@1a2b3c.service", {"org.kde.dolphin"}},
        {"app-flatpak-com.spotify.Client-912.scope", {"flatpak-com.spotify.Client", "com.spotify.Client"}},
        {"app-gnome-nextcloud\\x2ddesktop-77.scope", {"gnome-nextcloud-desktop", "nextcloud-desktop"}},
        {"app-firefox.service", {"firefox"}},
        {"session-2.scope", {}},
        {"app-.scope", {}},
        {"pipewire.service", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunningApps::possibleIDs(c.group), c.ids) << c.group;
}

TEST(DesktopEntry, SplitsCommandLinesWithQuotesAndEscapes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Single quotes keep $HOME as plain text, a run of blanks or tabs separates just once, and an
    // empty pair of quotes still makes a word.
    const Case cases[] = {
        {"/usr/bin/app --flag %U", {"/usr/bin/app", "--flag", "%U"}},
        {"\"/opt/My App/run\" \"a \\\"b\\\"\"", {"/opt/My App/run", "a \"b\""}},
        {"sh -c 'echo $HOME; x'", {"sh", "-c", "echo $HOME; x"}},
        {"  spaced\t out  ", {"spaced", "out"}},
        {"empty \"\"", {"empty", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopEntry::words(c.line), c.words) << c.line;
    // words keeps codes such as %U, while command drops them, since they are placeholders for
    // files and not real arguments.
    EXPECT_EQ(DesktopEntry::parse("[Desktop Entry]\nExec=/bin/a %f --x\n")->command(), (std::vector<std::string>{"/bin/a", "--x"}));
}

}  // namespace
}  // namespace kettlemoor
