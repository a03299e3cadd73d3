/*
 * Exercises the login item from end to end: writing and removing its autostart entry, quoting the
 * Exec value, reading a status back from the entry, and the mode that prints the outcome and
 * returns an exit code. Machine gives a test its own temporary folder with an installed program in
 * it, so entries land there and not in the user's own autostart folder. The last test pins down
 * which folder layout counts as an installed program.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/App/Shell/LoginItem.hpp"
#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

// Members are built in the order they are declared: the folder has to exist before the paths under
// it are derived, and the item needs both the autostart path and the installed executable.
struct Machine {
    updatetest::TempFolder folder;
    fs::path autostart = folder.path() / "config/autostart";
    // The space in "my apps" makes this a path that would be split in two without quotes, so the
    // Exec check below covers quoting as well.
    ProgramBundle installed{updatetest::installProgram(folder.path() / "opt/my apps", "app.id", "1")};
    LoginItem item{autostart, installed.executable()};
};

}  // namespace

TEST(LoginItem, EnablingWritesAnAutostartEntryThatStartsTheInstalledProgram) {
    Machine m;
    EXPECT_EQ(m.item.status(), LoginItem::Status::notRegistered);
    m.item.setEnabled(true);
    EXPECT_EQ(m.item.entry(), m.autostart / "kettlemoor.desktop");
    const std::string entry = updatetest::readAll(m.item.entry());
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n")) << entry;
    // The closing quote and the line end are part of the text searched for, so an argument after
    // the path would fail this check.
    EXPECT_NE(entry.find("Exec=\"" + m.installed.executable().string() + "\"\n"), std::string::npos) << entry;
    EXPECT_EQ(m.item.status(), LoginItem::Status::enabled);
    EXPECT_EQ(m.item.statusText(), "켜짐");

    m.item.setEnabled(false);
    EXPECT_FALSE(fs::exists(m.item.entry()));
    // Disabling what is already off is no error, even though there is no entry left to remove.
    EXPECT_NO_THROW(m.item.setEnabled(false));
    EXPECT_EQ(m.item.statusText(), "등록 안 됨");
}

TEST(LoginItem, ExecValueStartsExactlyThePathWhateverItHoldsInside) {
    const std::string paths[] = {
        "/opt/kettlemoor/bin/Kettlemoor",
        "/home/me/my apps/bin/Kettlemoor",
        "/home/me/\"quoted\"/$HOME/`x`/bin/Kettlemoor",
        "/home/me/back\\slash/100%/bin/Kettlemoor",
        "/home/me/한글 폴더/bin/Kettlemoor",
    };
    // A round trip: execProgram has to undo exactly what execValue did to spaces, quotes, dollar
    // signs, backticks, backslashes, percent signs and Korean letters.
    for (const auto& path : paths) EXPECT_EQ(LoginItem::execProgram(LoginItem::execValue(path)), path) << path;
    // The round trip would also pass if both sides skipped an escape, so one written form is fixed
    // here: a single percent sign starts a field code in an Exec value and must be doubled.
    EXPECT_EQ(LoginItem::execValue("/a b/100%"), "\"/a b/100%%\"");
    // A line break would end the Exec value and start a second key, so such a path is refused.
    EXPECT_THROW(LoginItem::execValue("/a\nExec=/bin/evil"), LoginItemError);
}

TEST(LoginItem, StatusReadsTheEntryAsTheDesktopWould) {
    struct Case { std::string name, entry; LoginItem::Status status; };
    // The rows use /bin/sh as a program that exists, so the first two are not registered because
    // of their flag and not because the program is gone. An Exec outside the [Desktop Entry] group
    // does not count, and of "/bin/sh -c true" only the first word is the program.
    const Case cases[] = {
        {"hidden", "[Desktop Entry]\nExec=/bin/sh\nHidden=true\n", LoginItem::Status::notRegistered},
        {"switched off", "[Desktop Entry]\nExec=/bin/sh\nX-GNOME-Autostart-enabled=false\n", LoginItem::Status::notRegistered},
        {"program gone", "[Desktop Entry]\nExec=\"/nowhere/bin/Kettlemoor\"\n", LoginItem::Status::notFound},
        {"no program", "[Desktop Entry]\nName=Bramblewick\n", LoginItem::Status::unknown},
        {"other group only", "[Desktop Action x]\nExec=/bin/sh\n", LoginItem::Status::unknown},
        {"plain exec", "[Desktop Entry]\nExec=/bin/sh -c true\n", LoginItem::Status::enabled},
    };
    for (const auto& c : cases) {
        Machine m;
        updatetest::writeAll(m.item.entry(), c.entry);
        EXPECT_EQ(m.item.status(), c.status) << c.name;
    }
    EXPECT_EQ(LoginItem::text(LoginItem::Status::notFound), "찾지 못함 (설치된 프로그램으로 실행해 주세요)");
    EXPECT_EQ(LoginItem::text(LoginItem::Status::unknown), "알 수 없음");
}

TEST(LoginItem, EnablingWithoutAnInstalledProgramFails) {
    Machine m;
    // Without a program there is no path to write, so enabling must throw and leave no entry
    // behind.
    LoginItem item(m.autostart, std::nullopt);
    EXPECT_THROW(item.setEnabled(true), LoginItemError);
    EXPECT_FALSE(fs::exists(item.entry()));
}

TEST(EnableLoginItemMode, OutsideTheInstalledLayoutItRegistersNothingAndExitsTwo) {
    Machine m;
    std::ostringstream out;
    // The item itself could register, so the missing entry shows that the absent bundle alone
    // stops the mode. Code 2 keeps this case apart from 1, a registration that failed.
    EXPECT_EQ(runEnableLoginItem(out, std::nullopt, m.item), 2);
    EXPECT_EQ(out.str(), "설치된 Kettlemoor 실행 파일로 실행해 주세요.\n");
    EXPECT_FALSE(fs::exists(m.item.entry()));
}

TEST(EnableLoginItemMode, ReportsTheOutcome) {
    {
        Machine m;
        std::ostringstream out;
        EXPECT_EQ(runEnableLoginItem(out, m.installed, m.item), 0);
        EXPECT_EQ(out.str(), "로그인 시 자동 실행: 켜짐\n");
    }
    {
        Machine m;
        // A plain file at the folder's path keeps the entry from being created whatever rights the
        // test runs with, which a read-only folder would not do for root.
        updatetest::writeAll(m.autostart, "a file where the folder belongs");
        std::ostringstream out;
        EXPECT_EQ(runEnableLoginItem(out, m.installed, m.item), 1);
        EXPECT_TRUE(out.str().starts_with("등록하지 못했어요: ")) << out.str();
        EXPECT_TRUE(out.str().ends_with("\n로그인 시 자동 실행: 등록 안 됨\n")) << out.str();
    }
}

TEST(ProgramBundle, OnlyTheInstalledLayoutIsABundle) {
    updatetest::TempFolder folder;
    const auto root = updatetest::installProgram(folder.path() / "prefix", "app.id", "7");
    EXPECT_EQ(ProgramBundle::containing(root / "bin/Kettlemoor").value().root, root);
    // A bin folder holding an executable of the right name is not enough to make a bundle.
    updatetest::writeAll(folder.path() / "build/bin/Kettlemoor", "x");
    fs::create_directories(folder.path() / "build/bin/Resources");
    EXPECT_FALSE(ProgramBundle::containing(folder.path() / "build/bin/Kettlemoor"));
    EXPECT_FALSE(ProgramBundle::containing(root / "share/kettlemoor/bundle.json"));

    struct Case { const char* text; std::optional<std::int64_t> build; };
    // The whole text must be one number that fits 64 bits. A leading plus is accepted, but "+-3"
    // is not, which dropping the plus and parsing the rest would read as -3. Twenty nines exceed
    // the largest value, 9223372036854775807, and give nothing instead of a clamped number.
    const Case cases[] = {{"42", 42}, {"+42", 42}, {"-3", -3}, {"", std::nullopt}, {"+-3", std::nullopt},
                          {"4.2", std::nullopt}, {" 4", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ProgramBundle::parseBuild(c.text), c.build) << c.text;
}
