#include <gtest/gtest.h>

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
#include "Kettlemoor/Sprite/Custom/CharacterFolders.hpp"
#include "Kettlemoor/main/Startup.hpp"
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
    for (auto& mode : table) {
        mode.run = [](const Arguments&) { return 0; };
        mode.body = [](const fs::path&) {};
        mode.check = [](const std::optional<fs::path>&) { return 0; };
    }
    return table;
}

// A private settings folder and working directory for one test.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("startup-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        config_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
        previousDirectory_ = fs::current_path();
        fs::current_path(root_);
        // The cases start as the program does, in the user's own settings.
        previousStore_ = AppDefaults::store();
        AppDefaults::setStore(AppDefaults::owner());
    }
    // A test run changes the program-wide waits, folders and log; they go back after each case.
    void TearDown() override {
        fs::current_path(previousDirectory_);
        AppDefaults::setStore(previousStore_);
        CharacterFolders::useSuite(std::nullopt);
        DriftFile::useSuite(std::nullopt);
        DriftRules::blockSeconds = blockSeconds_;
        DriftRules::sampleEvery = sampleEvery_;
        PetSampler::interval = petSample_;
        NudgeCenter::held = nudgesHeld_;
        HotspotPanel::qaLog = nullptr;
        // The suites' writes run on the settings' writer thread: done before their folder goes.
        platform::FileSettingsStore::flushAll();
        fs::remove_all(root_);
        config_.reset();
    }
    fs::path root_;
    fs::path previousDirectory_;
    std::optional<testsupport::ScopedVariable> config_;
    std::shared_ptr<platform::SettingsStore> previousStore_;
    const double blockSeconds_ = DriftRules::blockSeconds;
    const double sampleEvery_ = DriftRules::sampleEvery;
    const double petSample_ = PetSampler::interval;
    const bool nudgesHeld_ = NudgeCenter::held;
};

// What startup() writes on standard output while it runs, and the status it returns.
std::pair<int, std::string> printed(const Arguments& arguments) {
    std::ostringstream out;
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
            ASSERT_NE(mode, nullptr) << label;
            EXPECT_EQ(mode->option, c.expected) << label;
        }
    }
}

TEST(Usage, LinesUpEveryBuiltModeOnALineOfItsOwn) {
    const auto run = [](const Arguments&) { return 0; };
    const std::vector<Mode> table = {
        {"--shown", ModeKind::report, {}, run, {}, {}, {"<상자>", "보여요"}},
        {"--unbuilt", ModeKind::report, {}, {}, {}, {}, {"", "빠져요"}},
        {"--check", ModeKind::check, {}, {}, {}, [](const auto&) { return 0; }, {"[상자]", "살펴요"}},
        {.option = "--help", .kind = ModeKind::info, .run = run, .usage = {"", "도와요"}, .alias = "-h"},
        {"--a-very-long-option-that-is-wider-than-the-column", ModeKind::report, {}, run, {}, {}, {"", "길어요"}},
    };
    std::ostringstream out;
    writeUsage(table, out);
    std::istringstream lines(out.str());
    std::vector<std::string> modes;
    for (std::string line; std::getline(lines, line);) {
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

TEST(Usage, HelpAndVersionPrintAndReturnZeroWithoutStartingAnything) {
    const auto [status, help] = printed(args({"--help"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed(args({"-h"})), std::pair(0, help));
    for (const Mode& mode : modeTable()) {
        if (!mode.wired()) continue;
        std::size_t lines = 0;
        for (std::size_t at = help.find("\n  "); at != std::string::npos; at = help.find("\n  ", at + 1)) {
            const std::string_view line = std::string_view(help).substr(at + 3);
            const std::string_view call = line.substr(0, line.find("  "));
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
        if (mode.option == "--metrics-dump") mode.run = nullptr;
    }
    const Mode* mode = selectMode(table, args({"--metrics-dump", "--render-lunch", "out"}));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->option, "--render-lunch");
    EXPECT_EQ(selectMode(table, args({"--metrics-dump"})), nullptr);
}

TEST(ModeSelection, TheProgramPathIsNeverAnOption) {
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
    const auto makeApp = [&] { appMade = true; };

    std::ostringstream err;
    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites"}), err, makeApp), 2);
    EXPECT_EQ(err.str(), "사용법: Kettlemoor --render-sprites <폴더>\n");
    EXPECT_FALSE(appMade);

    err.str("");
    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites", "a/b/c"}), err, makeApp), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(seen, root_ / "a/b/c");
    EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));

    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites", "a/b/c"}), err, makeApp), 0)
        << "an existing folder is fine";

    mode.body = [](const fs::path&) { throw std::runtime_error("그림을 그리지 못했어요"); };
    EXPECT_EQ(runFolderMode(mode, args({"--render-sprites", "out"}), err, makeApp), 1);
    EXPECT_EQ(err.str(), "실패: 그림을 그리지 못했어요\n");
}

TEST_F(StartupFixture, FolderRunnerFailsWhenTheFolderCannotBeMade) {
    std::ofstream(root_ / "taken") << "a file, not a folder";
    Mode mode{"--export-setup", ModeKind::folder};
    bool ran = false;
    mode.body = [&](const fs::path&) { ran = true; };
    std::ostringstream err;
    EXPECT_EQ(runFolderMode(mode, args({"--export-setup", "taken/inner"}), err, [] {}), 1);
    EXPECT_TRUE(err.str().starts_with("실패: ")) << err.str();
    EXPECT_FALSE(ran);
}

TEST_F(StartupFixture, ScreenshotModesRunInAnEmptySuiteThatIsEmptiedAgainAfterwards) {
    const auto table = modeTable();
    for (const bool fails : {false, true}) {
        Mode mode = row(table, "--render-day");
        ASSERT_EQ(mode.suite, "qa.kettlemoor.day");
        AppDefaults::openSuite(mode.suite)->set("leftOver", platform::SettingsValue(true));

        bool sawEmpty = false;
        mode.body = [&](const fs::path&) {
            auto store = AppDefaults::store();
            sawEmpty = !store->has("leftOver");
            store->set("written", platform::SettingsValue(std::string("during the render")));
            if (fails) throw std::runtime_error("boom");
        };
        std::ostringstream err;
        EXPECT_EQ(runScreenshotMode(mode, args({"--render-day", "shots"}), err, [] {}), fails ? 1 : 0);
        EXPECT_TRUE(sawEmpty) << "fails=" << fails;
        EXPECT_FALSE(AppDefaults::isOwner(*AppDefaults::store()));
        EXPECT_TRUE(AppDefaults::openSuite(mode.suite)->keys().empty()) << "fails=" << fails;
        EXPECT_FALSE(AppDefaults::owner()->has("written"));
        AppDefaults::setStore(AppDefaults::owner());
    }
}

TEST(CheckFolder, IsTheNextArgumentUnlessItIsAnOption) {
    const auto table = modeTable();
    const Mode& mode = row(table, "--check-update");
    EXPECT_EQ(checkFolder(mode, args({"--check-update", "manifests"})), fs::path("manifests"));
    EXPECT_EQ(checkFolder(mode, args({"--check-update", "--verbose"})), std::nullopt);
    EXPECT_EQ(checkFolder(mode, args({"--check-update"})), std::nullopt);
}

TEST_F(StartupFixture, TestRunInstallsItsSuiteAndReadsItsShortenedWaitsOnlyWhenSensible) {
    struct Case {
        std::vector<std::string> rest;
        double block, sample, petSample;
    };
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
    const auto reset = [] {
        DriftRules::blockSeconds = 180;
        DriftRules::sampleEvery = 10;
        PetSampler::interval = 60;
    };
    for (const auto& c : cases) {
        reset();
        std::ostringstream err;
        EXPECT_TRUE(beginTestRun(args(c.rest), err)) << err.str();
        EXPECT_EQ(DriftRules::blockSeconds, c.block) << c.rest.back();
        EXPECT_EQ(DriftRules::sampleEvery, c.sample) << c.rest.back();
        EXPECT_EQ(PetSampler::interval, c.petSample) << c.rest.back();
    }
    reset();
}

TEST_F(StartupFixture, TestRunKeepsItsSuiteAndLogsHotspotEvents) {
    AppDefaults::openSuite("qa.keep")->set("kept", platform::SettingsValue(std::int64_t{7}));
    HotspotPanel::qaLog = nullptr;

    std::ostringstream err;
    EXPECT_TRUE(beginTestRun(args({"--qa-defaults", "qa.keep"}), err));
    EXPECT_FALSE(AppDefaults::isOwner(*AppDefaults::store()));
    EXPECT_EQ(AppDefaults::store()->integer("kept"), 7);
    EXPECT_TRUE(static_cast<bool>(HotspotPanel::qaLog));
    HotspotPanel::qaLog = nullptr;
}

TEST_F(StartupFixture, WithoutASuiteOfItsOwnTheTestRunDoesNotStartAndTouchesNothing) {
    struct Case {
        std::vector<std::string> rest;
        bool noted;  // a suite name was given but refused
    };
    const Case cases[] = {
        {{"--qa-defaults"}, false},
        {{"--qa-drift-block", "10", "--qa-defaults"}, false},
        {{"--qa-defaults", "--qa-host", "code.txt"}, false},
        {{"--qa-defaults", "", "--qa-drift-block", "10"}, true},
        {{"--qa-defaults", "../../escape", "--qa-drift-block", "10"}, true},
        {{"--qa-defaults", "Kettlemoor"}, true},
    };
    for (const auto& c : cases) {
        HotspotPanel::qaLog = nullptr;
        std::ostringstream err;
        EXPECT_FALSE(beginTestRun(args(c.rest), err)) << c.rest[1 % c.rest.size()];
        EXPECT_EQ(!err.str().empty(), c.noted) << err.str();
        EXPECT_TRUE(AppDefaults::isOwner(*AppDefaults::store()));
        EXPECT_FALSE(static_cast<bool>(HotspotPanel::qaLog));
        EXPECT_EQ(DriftRules::blockSeconds, 180);
    }
    EXPECT_FALSE(fs::exists(root_ / "escape.plist"));
}
