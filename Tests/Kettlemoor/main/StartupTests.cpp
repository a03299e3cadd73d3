/*
 * Exercises the program's command line, from choosing a mode to running it. selectMode picks a row
 * of the mode table, the folder and screenshot runners carry out that row's body, and beginTestRun
 * sets up a run on a named settings suite. Cases that write files use StartupFixture, which points
 * the XDG folders, the working directory and the settings store at a private place. The store, the
 * suite in use, the relaunch arguments, the waits and the log are program-wide, so order matters:
 * a suite is put in use before it is opened, and the fixture puts that state back after each case.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/UI/FriendNotes/ModeRows.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Pet/PetSampler.hpp"
#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"
#include "Kettlemoor/main/Startup.hpp"
#include "Platform/Files.hpp"
#include "Platform/Settings/FileSettingsStore.hpp"
#include "Support/ScopedVariable.hpp"
#include "TesselCore/Text/Localization.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

using moderows::args;
using moderows::row;

// Every row of the real table, each given a handler that does nothing.
std::vector<Mode> wiredTable() {
    auto table = modeTable();
    // Selection passes over a row that lacks its handler, so all three are filled in, whichever
    // one the row's kind needs.
    for (auto& mode : table) {
        mode.run = [](const Arguments&) { return 0; };
        mode.body = [](const fs::path&) {};
        mode.check = [](const std::optional<fs::path>&) { return 0; };
    }
    return table;
}

// Private settings and data folders and working directory for one test; a test run's suite and
// relaunch arguments are undone afterwards.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the case name keep runs side by side, and the cases within one run,
        // out of each other's folders. Whatever an earlier process with the same id left there is
        // cleared first.
        root_ = fs::temp_directory_path() / ("startup-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Held in optionals so that TearDown can end them at a chosen moment, after the folders
        // they point to are no longer in use.
        config_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
        data_.emplace("XDG_DATA_HOME", (root_ / "data").c_str());
        // Kept so that TearDown can step out of root_ again. While a case runs, relative arguments
        // such as "shots" or "a/b/c" land under root_.
        previousDirectory_ = fs::current_path();
        fs::current_path(root_);
        // The cases start as the program does, in the user's own settings.
        previousStore_ = AppDefaults::store();
        AppDefaults::setStore(AppDefaults::owner());
    }
    // A test run changes the program-wide waits, folders and log; they go back after each case.
    void TearDown() override {
        // The process leaves root_ first, since that folder is deleted below.
        fs::current_path(previousDirectory_);
        AppDefaults::setStore(previousStore_);
        platform::files::useSuite(std::nullopt);
        RelaunchArguments::keep(args({}));
        DriftRules::blockSeconds = blockSeconds_;
        DriftRules::sampleEvery = sampleEvery_;
        PetSampler::interval = petSample_;
        NudgeCenter::held = nudgesHeld_;
        HotspotPanel::qaLog = nullptr;
        // The suites' writes run on the settings' writer thread: done before their folder goes.
        platform::FileSettingsStore::flushAll();
        fs::remove_all(root_);
        data_.reset();
        config_.reset();
    }
    // Every file and folder under the test's root, as paths relative to it.
    std::vector<std::string> made() const {
        std::vector<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) paths.push_back(fs::relative(entry.path(), root_));
        // A directory iterator gives no fixed order, and callers compare two of these lists for
        // equality.
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    fs::path root_;
    fs::path previousDirectory_;
    std::optional<testsupport::ScopedVariable> config_;
    std::optional<testsupport::ScopedVariable> data_;
    std::shared_ptr<platform::SettingsStore> previousStore_;
    // These are read when the fixture is built, before SetUp and the case run, so they hold the
    // values found at the start whatever the case changes.
    const double blockSeconds_ = DriftRules::blockSeconds;
    const double sampleEvery_ = DriftRules::sampleEvery;
    const double petSample_ = PetSampler::interval;
    const bool nudgesHeld_ = NudgeCenter::held;
};

// What startup() writes on standard output while it runs, and the status it returns.
std::pair<int, std::string> printed(const Arguments& arguments) {
    std::ostringstream out;
    // std::cout belongs to the whole process, so its buffer is swapped for this one call and put
    // back before out is destroyed; otherwise later output would go to a dead buffer. Text sent to
    // std::cerr is not caught.
    std::streambuf* const standard = std::cout.rdbuf(out.rdbuf());
    const int status = startup(arguments);
    std::cout.rdbuf(standard);
    return {status, out.str()};
}

}  // namespace

TEST(ModeSelection, TheFirstWiredOptionOfTheTableWins) {
    const auto table = wiredTable();
    struct Case {
        std::vector<std::string> rest;
        const char* expected;  // nullptr: the desktop start
    };
    // The row nearest the top of the table wins, not the word nearest the front of the command
    // line: "--render-lunch out --metrics-dump" selects --metrics-dump, and "--version -h" selects
    // --help through its alias. Matching is exact, so a shortened word, other letter case, an
    // added "=1" or missing dashes give no mode.
    const Case cases[] = {
        {{}, nullptr},
        {{"--render-lunch", "out", "--metrics-dump"}, "--metrics-dump"},
        {{"out", "--render-day"}, "--render-day"},
        {{"--qa-defaults", "suite", "--render-play", "x"}, "--render-play"},
        {{"--metrics-dum"}, nullptr},
        {{"--Metrics-Dump"}, nullptr},
        {{"--metrics-dump=1"}, nullptr},
        {{"metrics-dump"}, nullptr},
        {{"--qa-defaults"}, "--qa-defaults"},
        {{"--help"}, "--help"},
        {{"-h"}, "--help"},
        {{"--version", "-h"}, "--help"},
        {{"--version"}, "--version"},
        {{"--render-day", "out", "--help"}, "--render-day"},
        {{"--qa-defaults", "suite", "--version"}, "--qa-defaults"},
        {{"-help"}, nullptr},
        {{"--HELP"}, nullptr},
        {{"-v"}, nullptr},
    };
    for (const auto& c : cases) {
        const Mode* mode = selectMode(table, args(c.rest));
        const std::string label = c.rest.empty() ? "(no options)" : c.rest.front();
        if (!c.expected) {
            EXPECT_EQ(mode, nullptr) << label;
        } else {
            // A null must end the case here, as the next line reads through the pointer.
            ASSERT_NE(mode, nullptr) << label;
            EXPECT_EQ(mode->option, c.expected) << label;
        }
    }
}

TEST(Usage, LinesUpEveryBuiltModeOnALineOfItsOwn) {
    const auto run = [](const Arguments&) { return 0; };
    // "--unbuilt" has no handler and must not be listed, while "--check" counts as built through
    // its check handler alone.
    const std::vector<Mode> table = {
        {"--shown", ModeKind::report, {}, run, {}, {}, {"<상자>", "보여요"}},
        {"--unbuilt", ModeKind::report, {}, {}, {}, {}, {"", "빠져요"}},
        {"--check", ModeKind::check, {}, {}, {}, [](const auto&) { return 0; }, {"[상자]", "살펴요"}},
        {.option = "--help", .kind = ModeKind::info, .run = run, .usage = {"", "도와요"}, .alias = "-h"},
        {"--a-very-long-option-that-is-wider-than-the-column", ModeKind::report, {}, run, {}, {}, {"", "길어요"}},
    };
    std::ostringstream out;
    // "--shown <상자>" and "--check [상자]" both take 14 columns and are followed by two spaces, so
    // "-h, --help" at 10 columns gets six. The very long option does not push the others'
    // summaries out; its own simply follows after two spaces.
    writeUsage(table, out);
    std::istringstream lines(out.str());
    std::vector<std::string> modes;
    for (std::string line; std::getline(lines, line);) {
        // The two-space indent tells mode lines from the heading.
        if (line.starts_with("  ")) modes.push_back(line);
    }
    // Hangul takes two columns, so the summaries after "<상자>" start where the others' do.
    EXPECT_EQ(modes, (std::vector<std::string>{
                         "  --shown <상자>  보여요",
                         "  --check [상자]  살펴요",
                         "  -h, --help      도와요",
                         "  --a-very-long-option-that-is-wider-than-the-column  길어요",
                     }));
    EXPECT_TRUE(out.str().starts_with(tessel::L("사용법: Kettlemoor [옵션]") + "\n")) << out.str();
}

TEST(Usage, HelpSaysWhatEachSocialTestOptionDoesAfterTheModes) {
    const auto [status, help] = printed(args({"--help"}));
    ASSERT_EQ(status, 0);
    // Indentation tells the two groups apart: four spaces before a test option, two before a mode.
    const auto block = help.find("\n    --qa-");
    ASSERT_NE(block, std::string::npos) << help;
    // A test option's line cannot match this, since its third character is a space and not a dash.
    EXPECT_EQ(help.find("\n  -", block), std::string::npos) << "a mode after the test options";
    for (const char* option : {"--qa-host", "--qa-join", "--qa-pair-only", "--qa-relay", "--qa-meet", "--qa-first"}) {
        const auto at = help.find("\n    " + std::string(option) + " ");
        ASSERT_NE(at, std::string::npos) << option << " in\n" << help;
        EXPECT_GE(at, block) << option;
        // at is the newline before the option, so the line starts at at + 1 and runs up to the
        // next newline.
        const std::string line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
        // The last double space divides the call from its summary. On a line that ends in padding,
        // summary + 2 equals the line's length and the check fails.
        const auto summary = line.rfind("  ");
        EXPECT_GT(line.size(), summary + 2) << "no summary: " << line;
    }
}

TEST(Usage, HelpAndVersionPrintAndReturnZeroWithoutStartingAnything) {
    const auto [status, help] = printed(args({"--help"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed(args({"-h"})), std::pair(0, help));
    for (const Mode& mode : modeTable()) {
        // A row without its handler has no line in the help to count.
        if (!mode.wired()) continue;
        std::size_t lines = 0;
        for (std::size_t at = help.find("\n  "); at != std::string::npos; at = help.find("\n  ", at + 1)) {
            // Skips the newline and the two-space indent. A test option's line, indented by four,
            // then still begins with two spaces, so its call comes out empty and matches no mode.
            const std::string_view line = std::string_view(help).substr(at + 3);
            const std::string_view call = line.substr(0, line.find("  "));
            // Accepts the bare option, the option followed by its argument, and the option after
            // its alias, as in "-h, --help". The added space keeps an option from matching a
            // longer one that starts with the same letters.
            if (call == mode.option || call.starts_with(std::string(mode.option) + " ") ||
                call.ends_with(", " + std::string(mode.option)))
                ++lines;
        }
        EXPECT_EQ(lines, 1u) << mode.option;
        EXPECT_FALSE(mode.usage.summary.empty()) << mode.option;
    }
    EXPECT_EQ(printed(args({"--version"})), std::pair(0, "Bramblewick " + AppInfo::version() + "\n"));
}

TEST(ModeSelection, AnOptionWithoutItsHandlerCountsAsUnknown) {
    auto table = wiredTable();
    for (auto& mode : table) {
        // The other two handlers stay set and the row must still count as unwired, because only
        // the handler its kind uses matters. Selection then goes on to the next matching row, or
        // ends with null.
        if (mode.option == "--metrics-dump") mode.run = nullptr;
    }
    const Mode* mode = selectMode(table, args({"--metrics-dump", "--render-lunch", "out"}));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->option, "--render-lunch");
    EXPECT_EQ(selectMode(table, args({"--metrics-dump"})), nullptr);
}

TEST(ModeSelection, TheProgramPathIsNeverAnOption) {
    // Arguments is built directly here, so its single word stands where the program path goes.
    // Through args() the same word would be an option.
    EXPECT_EQ(selectMode(wiredTable(), Arguments({"--metrics-dump"})), nullptr);
}

TEST_F(StartupFixture, FolderRunnerReportsUsageFailureAndSuccessWithItsStatuses) {
    Mode mode{"--render-sprites", ModeKind::folder};
    fs::path seen;
    bool appMade = false;
    mode.body = [&](const fs::path& folder) {
        EXPECT_TRUE(appMade) << "the application object exists before the body runs";
        seen = folder;
    };
    // Passed in place of making the real application object; the flag lets the body check that
    // this step came first.
    const auto makeApp = [&] { appMade = true; };

    std::ostringstream err;
    // With no folder given the runner answers 2 and prints the usage line, and it does so before
    // the application is made.
    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites"}), err, makeApp), 2);
    EXPECT_EQ(err.str(), "사용법: Kettlemoor --render-sprites <폴더>\n");
    EXPECT_FALSE(appMade);

    // The same stream serves each call, so it is emptied before the next comparison.
    err.str("");
    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites", "a/b/c"}), err, makeApp), 0);
    EXPECT_EQ(err.str(), "");
    // The body receives a full path although a relative one was given, and the missing parents a
    // and a/b have been made along with the last folder.
    EXPECT_EQ(seen, root_ / "a/b/c");
    EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));

    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites", "a/b/c"}), err, makeApp), 0)
        << "an existing folder is fine";

    // An exception from the body does not leave the runner: its message is printed after "실패: "
    // and the status becomes 1.
    mode.body = [](const fs::path&) { throw std::runtime_error("그림을 그리지 못했어요"); };
    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites", "out"}), err, makeApp), 1);
    EXPECT_EQ(err.str(), "실패: 그림을 그리지 못했어요\n");
}

TEST_F(StartupFixture, FolderRunnerFailsWhenTheFolderCannotBeMade) {
    // A plain file in the parent's place makes creating "taken/inner" fail even for a user whom
    // permissions would not stop.
    std::ofstream(root_ / "taken") << "a file, not a folder";
    Mode mode{"--export-setup", ModeKind::folder};
    bool ran = false;
    mode.body = [&](const fs::path&) { ran = true; };
    std::ostringstream err;
    EXPECT_EQ(runFolderMode(mode, args({"--export-setup", "taken/inner"}), err, [] {}), 1);
    EXPECT_TRUE(err.str().starts_with("실패: ")) << err.str();
    EXPECT_FALSE(ran);
}

// A render keeps its settings and every file it writes in the suite's own folder, and leaves the
// user's settings and data folders as it found them.
TEST_F(StartupFixture, ScreenshotModesRunInAnEmptySuiteThatIsEmptiedAgainAfterwards) {
    const auto table = modeTable();
    const fs::path folder = root_ / "data" / "Kettlemoor-suites" / "qa.kettlemoor.day";
    // Lists what lies under config and data, minus the suites' own folder, where a render may
    // write. The output folder "shots" is outside both and so does not count as a change.
    const auto usersFolders = [this] {
        auto paths = made();
        std::erase_if(paths, [](const std::string& path) {
            return !(path.starts_with("config") || path.starts_with("data")) || path.starts_with("data/Kettlemoor-suites");
        });
        return paths;
    };
    const auto owner = AppDefaults::owner();
    // The normal way out and the way out by exception must leave the same state behind.
    for (const bool fails : {false, true}) {
        // A copy, because the body is replaced below and the table is const.
        Mode mode = row(table, "--render-day");
        ASSERT_EQ(mode.suite, "qa.kettlemoor.day");
        // Plants a leftover to prove that the render starts from an empty suite. The suite is put
        // in use before it is opened, and released again so that the runner starts from the user's
        // folders.
        platform::files::useSuite(std::string(mode.suite));
        AppDefaults::openSuite(mode.suite)->set("leftOver", platform::SettingsValue(true));
        platform::files::useSuite(std::nullopt);
        // Taken after the leftover is planted, so the later comparison covers only what the render
        // does.
        const auto atStart = usersFolders();

        bool sawEmpty = false;
        mode.body = [&](const fs::path&) {
            auto store = AppDefaults::store();
            sawEmpty = !store->has("leftOver");
            store->set("written", platform::SettingsValue(std::string("during the render")));
            EXPECT_EQ(platform::files::dataFolder(), folder);
            EXPECT_EQ(platform::files::configFolder(), folder);
            // Thrown after the write above, so the failing turn has something to empty too.
            if (fails) throw std::runtime_error("boom");
        };
        std::ostringstream err;
        EXPECT_EQ(runScreenshotMode(mode, args({"--render-day", "shots"}), err, [] {}), fails ? 1 : 0);
        EXPECT_TRUE(sawEmpty) << "fails=" << fails;
        // The folders go back to the user's when the runner returns, but the store does not; the
        // end of the loop sets the owner's store for the next turn.
        EXPECT_FALSE(AppDefaults::isOwner(*AppDefaults::store()));
        EXPECT_EQ(platform::files::suiteInUse(), std::nullopt) << "the program's folders are the user's again";
        // The suite is put in use again just to look inside it: neither "leftOver" nor "written"
        // may remain.
        platform::files::useSuite(std::string(mode.suite));
        EXPECT_TRUE(AppDefaults::openSuite(mode.suite)->keys().empty()) << "fails=" << fails;
        platform::files::useSuite(std::nullopt);
        EXPECT_FALSE(owner->has("written"));
        EXPECT_EQ(usersFolders(), atStart) << "fails=" << fails;
        AppDefaults::setStore(AppDefaults::owner());
    }
}

TEST(CheckFolder, IsTheNextArgumentUnlessItIsAnOption) {
    const auto table = modeTable();
    const Mode& mode = row(table, "--check-update");
    // The path comes back as typed, still relative. A missing folder is an ordinary empty answer
    // here, not a usage failure as it is in runFolderMode.
    EXPECT_EQ(checkFolder(mode, args({"--check-update", "manifests"})), fs::path("manifests"));
    EXPECT_EQ(checkFolder(mode, args({"--check-update", "--verbose"})), std::nullopt);
    EXPECT_EQ(checkFolder(mode, args({"--check-update"})), std::nullopt);
}

TEST_F(StartupFixture, TestRunInstallsItsSuiteAndReadsItsShortenedWaitsOnlyWhenSensible) {
    struct Case {
        std::vector<std::string> rest;
        double block, sample, petSample;
    };
    // The sample wait follows an accepted block wait: 10 gives 2, while 4, 3 and 2.5 give 1. A
    // block of 1, a word, "10s", inf or a missing value leaves 180 and 10 as they were. The pet
    // wait is judged separately: 2 and 3 are taken, while 0.5, -2 and nan leave 60.
    const Case cases[] = {
        {{"--qa-defaults", "qa.run"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "1"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "10"}, 10, 2, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "3"}, 3, 1, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "2.5"}, 2.5, 1, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "ten"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "10s"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "inf"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-pet-sample", "2"}, 180, 10, 2},
        {{"--qa-defaults", "qa.run", "--qa-pet-sample", "0.5"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-pet-sample", "-2"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-pet-sample", "nan"}, 180, 10, 60},
        {{"--qa-defaults", "qa.run", "--qa-drift-block", "4", "--qa-pet-sample", "3"}, 4, 1, 3},
    };
    // A refused value leaves the waits untouched, so without this a case would see the numbers of
    // the one before it, such as 10 and 2 after a block of 10.
    const auto reset = [] {
        DriftRules::blockSeconds = 180;
        DriftRules::sampleEvery = 10;
        PetSampler::interval = 60;
    };
    for (const auto& c : cases) {
        reset();
        std::ostringstream err;
        // A wait that is refused does not refuse the run, so the result is true in each of these
        // cases.
        EXPECT_TRUE(beginTestRun(args(c.rest), err)) << err.str();
        EXPECT_EQ(DriftRules::blockSeconds, c.block) << c.rest.back();
        EXPECT_EQ(DriftRules::sampleEvery, c.sample) << c.rest.back();
        EXPECT_EQ(PetSampler::interval, c.petSample) << c.rest.back();
    }
    reset();
}

TEST_F(StartupFixture, TestRunKeepsItsSuiteInItsOwnFolderAndLogsHotspotEvents) {
    const fs::path folder = root_ / "data" / "Kettlemoor-suites" / "qa.keep";
    // A screenshot suite is emptied, but a test run's suite must keep its contents. The 7 stored
    // here has to be readable after the run begins.
    platform::files::useSuite("qa.keep");
    AppDefaults::openSuite("qa.keep")->set("kept", platform::SettingsValue(std::int64_t{7}));
    platform::files::useSuite(std::nullopt);
    // Cleared so that the check further down proves beginTestRun set it.
    HotspotPanel::qaLog = nullptr;

    // Given only an organisation name, QSettings puts its file directly in the user settings
    // folder, so the file's parent tells where Qt writes at that moment.
    const auto qtSettingsFolder = [] { return fs::path(QSettings(QSettings::UserScope, "QtProject").fileName().toStdString()).parent_path(); };
    const fs::path usersQtSettings = qtSettingsFolder();
    std::ostringstream err;
    EXPECT_TRUE(beginTestRun(args({"--qa-defaults", "qa.keep", "--qa-drift-block", "10", "--qa-first", "shot.bramblewick"}), err));
    EXPECT_EQ(qtSettingsFolder(), folder) << "what Qt keeps for its dialogs";
    // QSettings::setPath acts on the whole process and the fixture does not undo it, so both
    // formats are pointed back here for the cases that follow.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(usersQtSettings.string()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(usersQtSettings.string()));
    EXPECT_FALSE(AppDefaults::isOwner(*AppDefaults::store()));
    EXPECT_EQ(AppDefaults::store()->integer("kept"), 7);
    EXPECT_EQ(platform::files::dataFolder(), folder);
    EXPECT_EQ(platform::files::configFolder(), folder);
    EXPECT_TRUE(static_cast<bool>(HotspotPanel::qaLog));
    // A relaunch from inside stays in the suite, and does not open the handed file again.
    EXPECT_EQ(RelaunchArguments::get(),
              (std::vector<std::string>{"--qa-defaults", "qa.keep", "--qa-drift-block", "10", "--qa-first"}));
    HotspotPanel::qaLog = nullptr;
    DriftRules::blockSeconds = 180;
    DriftRules::sampleEvery = 10;
}

// A test run that cannot have a suite of its own must not run on the user's own settings: it ends
// at once, with the reason and the usage line, before any file is read or written.
TEST_F(StartupFixture, WithoutASuiteOfItsOwnTheTestRunEndsWithStatusTwoAndTouchesNothing) {
    struct Case {
        std::vector<std::string> rest;
        std::string why;  // a piece of the reason on standard error
    };
    // A word that is itself an option is not taken as the name, so "--qa-defaults --version" is
    // refused instead of opening a suite called --version. A name is also refused when it is
    // empty, starts with a dot, holds '/' or '..', equals the user's own settings name, or is not
    // UTF-8.
    const Case cases[] = {
        {{"--qa-defaults"}, "설정 묶음의 이름이 빠졌어요"},
        {{"--qa-drift-block", "10", "--qa-defaults"}, "설정 묶음의 이름이 빠졌어요"},
        {{"--qa-defaults", "--version"}, "--version은(는) 옵션이라서"},
        {{"--qa-defaults", "--qa-host", "code.txt"}, "--qa-host은(는) 옵션이라서"},
        {{"--qa-defaults", "", "--qa-drift-block", "10"}, "설정 묶음의 이름이 비어 있어요"},
        {{"--qa-defaults", "../evil", "--qa-drift-block", "10"}, "'.'로 시작할 수 없어요"},
        {{"--qa-defaults", "qa/../../evil"}, "'/'나 '..'"},
        {{"--qa-defaults", ".hidden"}, "'.'로 시작할 수 없어요"},
        {{"--qa-defaults", "Kettlemoor"}, "사용자 설정의 이름"},
        {{"--qa-defaults", "bad\xff"}, "UTF-8"},
        {{"--qa-defaults", "\xbd\xc3\xc7\xe8" /* EUC-KR */}, "UTF-8"},
    };
    // The pointer is compared later, so the very same store must stay in place, not merely one
    // with equal contents.
    const auto own = AppDefaults::store();
    const auto atStart = made();
    for (const auto& c : cases) {
        HotspotPanel::qaLog = nullptr;
        std::ostringstream err;
        EXPECT_FALSE(beginTestRun(args(c.rest), err)) << c.why;
        EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("사용법: Kettlemoor --qa-defaults <설정 묶음>"), std::string::npos) << err.str();
        EXPECT_EQ(AppDefaults::store(), own);
        EXPECT_EQ(platform::files::suiteInUse(), std::nullopt) << c.why;
        EXPECT_TRUE(RelaunchArguments::get().empty()) << c.why;
        EXPECT_FALSE(static_cast<bool>(HotspotPanel::qaLog));
        // The wait beside a bad name must not take effect, even where it would be accepted alone,
        // as the 10 after the empty name would.
        EXPECT_EQ(DriftRules::blockSeconds, 180);
        EXPECT_EQ(made(), atStart) << c.why;

        // Through the entry: it ends with 2, and does not go on to start on the user's settings.
        const auto [status, out] = printed(args(c.rest));
        EXPECT_EQ(status, 2) << c.why;
        EXPECT_EQ(made(), atStart) << c.why;
    }
}
