/*
 * Runs the two commands, the dry run and the test quit, through a real DriftCenter on a fake desk,
 * and compares exit status and printed text exactly. Each command gets a wait function that
 * advances the manual queue, so its waiting passes in virtual time. A case sets up the desk first,
 * then runs the command, then looks at what the desk was asked to do. The drift folder and the
 * default settings store are process-wide, so the fixture swaps them in and puts them back.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "DriftTestSupport.hpp"
#include "Kettlemoor/Drift/DriftCLI.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

class DriftCLITest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("drift-cli-" + std::to_string(::getpid()));
        // Removed but not created again, so a folder found after a dry run would mean that
        // something was written.
        fs::remove_all(folder_);
        DriftFile::setFolder(folder_);
        previousStore_ = AppDefaults::store();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        desk_.running = {};
    }
    void TearDown() override {
        // The center goes first, while the folder and settings store it ran with are still in
        // place.
        center_.reset();
        DriftFile::setFolder({});
        fs::remove_all(folder_);
        AppDefaults::setStore(previousStore_);
    }
    // Built on first use, so a case can arrange the desk beforehand; later calls in the same case
    // get the same center until it is reset.
    DriftCenter& center() {
        if (!center_) center_ = std::make_unique<DriftCenter>(store_, queue_, desk_);
        return *center_;
    }
    int dryRun(std::vector<std::string> args) {
        // Arguments expects the program name in front, as in argv.
        args.insert(args.begin(), "Kettlemoor");
        return DriftCLI::dryRun(Arguments(args), center(), out_, [this](double seconds) {
            queue_.advance(std::chrono::duration<double>(seconds));
        });
    }
    int qaTerminate(std::vector<std::string> args) {
        args.insert(args.begin(), "Kettlemoor");
        return DriftCLI::qaTerminate(Arguments(args), center(), out_, err_, [this](double seconds) {
            ++pumps_;
            queue_.advance(std::chrono::duration<double>(seconds));
            // Plays an application that quits after a number of waits. It names the front
            // application, so a case that sets endAfterPumps_ must also set desk_.front.
            if (endAfterPumps_ && pumps_ >= *endAfterPumps_) desk_.ended.push_back(desk_.front->id);
        });
    }

    fs::path folder_;
    std::shared_ptr<platform::MemorySettingsStore> store_ = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue_;
    drifttest::FakeDesk desk_;
    // Declared after the store, queue and desk it is built on, so it is destroyed before them.
    std::unique_ptr<DriftCenter> center_;
    std::shared_ptr<platform::SettingsStore> previousStore_;
    std::ostringstream out_, err_;
    int pumps_ = 0;
    // Left unset, the application never ends and the command has to give up by itself.
    std::optional<int> endAfterPumps_;
};

TEST_F(DriftCLITest, DryRunReportsTheRuleAndWhatThePawWouldDo) {
    struct Case {
        const char* name;
        std::optional<DriftApp> front;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // The second printed line tells whether the paw could close the application, whatever the
    // verdict: Notes is neutral and can still be quit. Steam shows that a process id of 0 blocks
    // closing even for a drift application. Only a missing front application gives status 1; a
    // refusal to close still gives 0.
    const Case cases[] = {
        {"no front application", std::nullopt, {"--drift-dry-run"}, 1, "맨 앞 앱 없음\n"},
        {"an application no rule knows", DriftApp{"org.example.Notes", "Notes", 5}, {"--drift-dry-run"}, 0,
         "앱 org.example.Notes · 사이트 - · 규칙 모름 · 판정 neutral\n"
         "발로 닫기: 앱 정상 종료 가능 (드라이런: 닫지 않음)\n"},
        {"a game", DriftApp{"com.valvesoftware.steam", "Steam", 6}, {"--drift-dry-run"}, 0,
         "앱 com.valvesoftware.steam · 사이트 - · 규칙 drift · 판정 drift\n"
         "발로 닫기: 앱 정상 종료 가능 (드라이런: 닫지 않음)\n"},
        {"a browser with --tabs", DriftApp{"com.google.Chrome", "Chrome", 7}, {"--drift-dry-run", "--tabs"}, 0,
         "탭 읽기 없음: 브라우저 확장이 응답하지 않아 앱 단위로만 봐요\n"
         "앱 com.google.Chrome · 사이트 - · 규칙 neutral · 판정 neutral\n"
         "발로 닫기: 탭 주소를 알 수 없음, 닫지 않음 (드라이런: 닫지 않음)\n"},
        {"a window without its process", DriftApp{"com.valvesoftware.steam", "Steam", 0}, {"--drift-dry-run"}, 0,
         "앱 com.valvesoftware.steam · 사이트 - · 규칙 drift · 판정 drift\n"
         "발로 닫기: 프로세스를 알 수 없음, 닫지 않음 (드라이런: 닫지 않음)\n"},
        {"a call application", DriftApp{"com.hnc.Discord", "Discord", 9}, {"--drift-dry-run"}, 0,
         "앱 com.hnc.Discord · 사이트 - · 규칙 모름 · 판정 neutral\n"
         "발로 닫기: 통화 앱, 닫지 않음 (드라이런: 닫지 않음)\n"},
        {"a protected application", DriftApp{"org.gnome.Terminal", "Terminal", 8}, {"--drift-dry-run"}, 0,
         "앱 org.gnome.Terminal · 사이트 - · 규칙 focus · 판정 focus\n"
         "발로 닫기: 보호됨, 닫지 않음 (드라이런: 닫지 않음)\n"},
    };
    for (const auto& c : cases) {
        out_.str("");
        desk_.front = c.front;
        EXPECT_EQ(dryRun(c.args), c.status) << c.name;
        EXPECT_EQ(out_.str(), c.out) << c.name;
    }
    EXPECT_TRUE(desk_.terminated.empty());
    EXPECT_FALSE(fs::exists(folder_)) << "the dry run writes no file";
}

TEST_F(DriftCLITest, DryRunWithTabsReadsTheFrontTabThroughTheExtension) {
    const DriftApp chrome{"com.google.Chrome", "Chrome", 7};
    const std::string notRead = "탭 읽기 없음: 브라우저 확장이 응답하지 않아 앱 단위로만 봐요\n";
    const std::string appOnly = "앱 com.google.Chrome · 사이트 - · 규칙 neutral · 판정 neutral\n"
                                "발로 닫기: 탭 주소를 알 수 없음, 닫지 않음 (드라이런: 닫지 않음)\n";
    struct Case {
        const char* name;
        bool tabs;
        bool extension;
        std::optional<DriftDesk::Tab> tab;
        bool denied;
        std::string out;
    };
    // The first case has a working extension and a tab, yet reads nothing, because --tabs does not
    // override the switched-off setting. A refused address gets its own message, and both failures
    // fall back to judging the application alone.
    const Case cases[] = {
        {"tab reading off", false, true, DriftDesk::Tab{"https://reddit.com/", "r"}, false, notRead + appOnly},
        {"no extension answers", true, false, std::nullopt, false, notRead + appOnly},
        {"a drifting tab", true, true, DriftDesk::Tab{"https://www.reddit.com/r/x", "r/x"}, false,
         "앱 com.google.Chrome · 사이트 reddit.com · 규칙 drift · 판정 drift\n"
         "발로 닫기: 그 탭만 닫을 수 있음 (드라이런: 닫지 않음)\n"},
        {"the browser hides the address", true, true, std::nullopt, true, "자동화 권한 없음: 앱 단위로만 봐요\n" + appOnly},
    };
    for (const auto& c : cases) {
        // A new center for each case, so no tab read for one case is still known in the next.
        center_.reset();
        out_.str("");
        desk_ = drifttest::FakeDesk{};
        desk_.front = chrome;
        desk_.running = {chrome};
        desk_.extension = c.extension;
        desk_.frontTab = c.tab;
        desk_.tabDenied = c.denied;
        // store_ is kept between the cases, so the setting is written each time, off included.
        center().assignTabs(c.tabs);
        // Cleared after the setting is assigned, so the check below sees only what the dry run
        // itself asks of the desk.
        desk_.tabsOn.reset();
        EXPECT_EQ(dryRun({"--drift-dry-run", "--tabs"}), 0) << c.name;
        EXPECT_EQ(out_.str(), c.out) << c.name;
        EXPECT_EQ(desk_.tabsOn, c.tabs ? std::optional(true) : std::nullopt) << c.name;
    }
    // Holds for the drifting tab too, which the report says could be closed.
    EXPECT_TRUE(desk_.closeAsked.empty());
}

TEST_F(DriftCLITest, AnApplicationWithoutAWindowToAskIsLeftAndSaysWhy) {
    desk_.front = DriftApp{"qa.bramblewick.helper", "helper", 42};
    // The id passes the test prefix, so the missing window alone is what stops the quit below.
    desk_.windowless = true;
    EXPECT_EQ(dryRun({"--drift-dry-run"}), 0);
    EXPECT_EQ(out_.str(),
              "앱 qa.bramblewick.helper · 사이트 - · 규칙 모름 · 판정 neutral\n"
              "발로 닫기: 닫기를 물어볼 창이 없음, 닫지 않음 (드라이런: 닫지 않음)\n");
    out_.str("");
    EXPECT_EQ(qaTerminate({"--drift-qa-terminate", "qa.bramblewick.helper"}), 1);
    EXPECT_EQ(out_.str(), "맨 앞 qa.bramblewick.helper · 닫을 수 있음 false\n");
    EXPECT_TRUE(desk_.terminated.empty());
}

TEST_F(DriftCLITest, QATerminateRefusesTargetsOutsideTheTestPrefix) {
    // The three are a missing target, another application and a prefix without its dot, which
    // shows that the dot is part of the match. Status 2 marks wrong usage, apart from the 1 of a
    // quit that did not happen.
    const std::vector<std::string> wrong[] = {{"--drift-qa-terminate"},
                                              {"--drift-qa-terminate", "com.valvesoftware.steam"},
                                              {"--drift-qa-terminate", "qa.bramblewickX"}};
    for (const auto& args : wrong) {
        out_.str("");
        err_.str("");
        EXPECT_EQ(qaTerminate(args), 2);
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(err_.str(), "사용법: Kettlemoor --drift-qa-terminate qa.bramblewick.<도우미>\n");
    }
    EXPECT_TRUE(desk_.terminated.empty());
}

TEST_F(DriftCLITest, QATerminateQuitsTheTestApplicationInFront) {
    desk_.front = DriftApp{"qa.bramblewick.helper", "helper", 42};
    endAfterPumps_ = 3;
    EXPECT_EQ(qaTerminate({"--drift-qa-terminate", "qa.bramblewick.helper"}), 0);
    EXPECT_EQ(out_.str(), "맨 앞 qa.bramblewick.helper · 닫을 수 있음 true\nterminate true · 종료됨 true\n");
    EXPECT_EQ(desk_.terminated, std::vector<std::string>{"qa.bramblewick.helper"});
    EXPECT_EQ(pumps_, 3) << "stops waiting once it ended";
}

// The front application is reported even when it is not the target, and no terminate line follows
// because nothing was asked to quit.
TEST_F(DriftCLITest, QATerminateOfATargetNotInFrontReportsFalse) {
    desk_.front = DriftApp{"org.gnome.TextEditor", "Text Editor", 5};
    EXPECT_EQ(qaTerminate({"--drift-qa-terminate", "qa.bramblewick.helper"}), 1);
    EXPECT_EQ(out_.str(), "맨 앞 org.gnome.TextEditor · 닫을 수 있음 false\n");

    out_.str("");
    desk_.front = std::nullopt;
    EXPECT_EQ(qaTerminate({"--drift-qa-terminate", "qa.bramblewick.helper"}), 1);
    EXPECT_EQ(out_.str(), "맨 앞 - · 닫을 수 있음 false\n");
}

TEST_F(DriftCLITest, QATerminateWaitsFiveSecondsForAnApplicationThatStays) {
    desk_.front = DriftApp{"qa.bramblewick.helper", "helper", 42};
    EXPECT_EQ(qaTerminate({"--drift-qa-terminate", "qa.bramblewick.helper"}), 1);
    EXPECT_EQ(out_.str(), "맨 앞 qa.bramblewick.helper · 닫을 수 있음 true\nterminate true · 종료됨 false\n");
    // Five seconds in about 50 waits makes a tenth of a second each; the margin of one lets the
    // last wait fall on either side of the limit. The quit request itself was accepted, but status
    // 1 reports that the application stayed.
    EXPECT_NEAR(pumps_, 50, 1);
}

}  // namespace
}  // namespace kettlemoor
