/*
 * Drives a guard that looks at the front application on a timer, gathers the looks into
 * three-minute blocks and answers drift with a card, a cat and a paw. A test arranges desk_ and
 * the settings, moves virtual time with run(), then reads the log, the card or what the fake desk
 * recorded. The waits count on looks at multiples of ten seconds and on block ends at 180 s and
 * 360 s after 10:00. The settings store and the files in the temporary folder outlive
 * center_.reset(), so rebuilding the guard shows what it reads back, and clean cases in a loop
 * have to reset what they share.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DriftTestSupport.hpp"
#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using drifttest::FakeDesk;
using drifttest::seoul;
using Card = DriftCardKind::Case;

// The constant named reddit is the Chrome browser itself; the page comes from a tab URL that a
// test supplies. A look at steam counts as drift and a look at editor as focus, so switching
// desk_.front between the two steers the verdict.
const DriftApp reddit{"com.google.Chrome", "Chrome", 100};
const DriftApp steam{"com.valvesoftware.steam", "Steam", 200};
const DriftApp firefox{"org.mozilla.firefox", "Firefox", 300};
const DriftApp chromium{"org.chromium.Chromium", "Chromium", 400};
const DriftApp editor{"com.microsoft.VSCode", "Code", 300};

// A guard on virtual time, Friday 2026-12-18 10:00 in Seoul, inside the default hours.
class DriftCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // remove_all clears what an earlier process with the same id may have left, which the
        // guard would otherwise read back as its own log.
        folder_ = fs::temp_directory_path() / ("drift-center-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        DriftFile::setFolder(folder_);
        // AppDefaults holds one store for the whole process, so the earlier one is kept here and
        // put back in TearDown. Later tests in the same process would otherwise see values set by
        // this one.
        previousStore_ = AppDefaults::store();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        // The waits in the tests are counted from this moment: after 350 s one block is closed,
        // and after 360 s two are.
        queue_.clock().setNow(seoul(2026, 12, 18, 10, 0));
        desk_.front = steam;
        desk_.running = {steam, editor};
    }
    void TearDown() override {
        // The guard is destroyed while its folder, store and queue still stand. dryRun and the
        // folder are static, so they are put back here and not in the tests: a failed ASSERT
        // leaves a test body early, but TearDown still runs.
        center_.reset();
        DriftCenter::dryRun = false;
        DriftFile::setFolder({});
        fs::remove_all(folder_);
        AppDefaults::setStore(previousStore_);
    }
    // Makes the guard on first use and not in SetUp, so that a test can first fill store_ or write
    // the files the guard reads when it is made. After center_.reset() the next call builds a new
    // guard over the same store, queue and desk and connects both signals again.
    DriftCenter& center() {
        if (!center_) {
            center_ = std::make_unique<DriftCenter>(store_, queue_, desk_);
            center_->setCalendar(drifttest::seoulCalendar());
            subscriptions_.push_back(center_->catLeave.connect([this] { ++catLeft_; }));
            subscriptions_.push_back(
                center_->catPounce.connect([this](const DriftSample& s, double seconds) { pounced_.emplace_back(s, seconds); }));
        }
        return *center_;
    }
    // Runs the sampling timer for that many seconds.
    void run(double seconds) { queue_.advance(std::chrono::duration<double>(seconds)); }

    fs::path folder_;
    std::shared_ptr<platform::MemorySettingsStore> store_ = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue_;
    FakeDesk desk_;
    // Declared after the store, queue and desk it is built on, so that it is destroyed before
    // them.
    std::unique_ptr<DriftCenter> center_;
    std::shared_ptr<platform::SettingsStore> previousStore_;
    std::vector<platform::Subscription> subscriptions_;
    // This count and pounced_ run on over all the guards one test makes, because center_.reset()
    // leaves them alone.
    int catLeft_ = 0;
    std::vector<std::pair<DriftSample, double>> pounced_;
};

// The scheduled count tells whether the sampling timer is armed. Construction has to leave it at
// 0, and switching off has to end watching as well as cancel the timer.
TEST_F(DriftCenterTest, CreatingStartsNothingAndTheSwitchArmsTheTimer) {
    center();
    EXPECT_EQ(queue_.scheduledCount(), 0u);
    center().setOn(true);
    EXPECT_EQ(store_->boolean("drift.on"), true);
    EXPECT_EQ(queue_.scheduledCount(), 1u);
    run(10);
    EXPECT_TRUE(center().watching());
    center().setOn(false);
    EXPECT_EQ(queue_.scheduledCount(), 0u);
    EXPECT_FALSE(center().watching());
}

// This switch alone arms nothing; it needs a session as well. The guard learns of a session
// through focusChanged(), so the desk's flags are changed first and the call comes after.
TEST_F(DriftCenterTest, WatchingDuringFocusArmsTheTimerWhenASessionStartsLater) {
    center().setWithTimer(true);
    EXPECT_EQ(queue_.scheduledCount(), 0u) << "no session yet";
    center().focusChanged();
    EXPECT_EQ(queue_.scheduledCount(), 0u) << "nothing changed";

    desk_.session = desk_.sessionRunning = true;
    center().focusChanged();
    EXPECT_EQ(queue_.scheduledCount(), 1u);
    run(10);
    EXPECT_TRUE(center().watching());

    desk_.session = desk_.sessionRunning = false;
    center().focusChanged();
    EXPECT_EQ(queue_.scheduledCount(), 0u);
    EXPECT_FALSE(center().watching());
}

TEST_F(DriftCenterTest, ARefreshAtLaunchStartsTheStoredSwitches) {
    struct Case {
        const char* key;
        bool samples;
    };
    // The first two switches need looks at any time. drift.withTimer waits for a session, which
    // this desk does not have, and the cat alone takes no looks.
    const Case cases[] = {{"drift.on", true}, {"day.on", true}, {"drift.withTimer", false}, {"drift.cat", false}};
    for (const auto& c : cases) {
        // Destroying the guard also has to cancel its timer: the cases share one queue, and the
        // case after drift.on again expects a count of 0.
        center_.reset();
        store_ = std::make_shared<platform::MemorySettingsStore>();
        store_->set(c.key, true);
        center();
        EXPECT_EQ(queue_.scheduledCount(), 0u) << c.key << ": making it starts nothing";
        center().refresh();
        EXPECT_EQ(queue_.scheduledCount(), c.samples ? 1u : 0u) << c.key;
    }
}

TEST_F(DriftCenterTest, OutsideTheHoursTheTimerRunsButNothingIsFed) {
    center().setHoursOn(false);
    center().setOn(true);
    // 400 s is longer than two blocks, so an empty log shows that no look was taken at all, not
    // that a block was still open.
    run(400);
    EXPECT_FALSE(center().watching());
    EXPECT_TRUE(center().log().blocks.empty());

    // A focus session makes the guard watch whatever the hours say.
    desk_.sessionRunning = true;
    // focusChanged() is not called here. The timer is already armed, so its next tick finds the
    // session on the desk by itself.
    run(10);
    EXPECT_TRUE(center().watching());
}

TEST_F(DriftCenterTest, TwoDriftBlocksNudgeWithTheSecondBlocksLook) {
    center().setOn(true);
    // Two drift blocks are needed by default. At 350 s the block from 10:00 is closed, and the one
    // from 10:03 stays open until the look at 360 s.
    run(350);
    ASSERT_EQ(center().log().blocks.size(), 1u);
    run(10);  // the look at 10:06 closes the second block of Steam looks
    ASSERT_EQ(center().log().blocks.size(), 2u);
    EXPECT_EQ(center().log().blocks[1], (DriftLog::Block{seoul(2026, 12, 18, 10, 3), DriftLabel::drift, "Steam"}));
    ASSERT_TRUE(center().card());
    // No focus look came before, so there is no application to go back to and the nudge carries
    // nullopt.
    EXPECT_EQ(*center().card(), DriftCardKind::nudge(std::nullopt));
    EXPECT_FALSE(center().pawUp());
    EXPECT_TRUE(pounced_.empty()) << "the cat is off";

    // The file is read while the guard is still alive, so closed blocks have to be on disk by now
    // and not only when it is destroyed. top holds the shown name, Steam, and not the
    // application's id.
    std::ifstream file(folder_ / "Drift.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"top\":\"Steam\""), std::string::npos);

    // The card came up at 360 s, so this stops at 404 s, one second before its end at 405 s.
    // catLeave is sent then even though the cat is off.
    run(44);
    EXPECT_TRUE(center().card());
    run(1);
    EXPECT_FALSE(center().card()) << "a nudge shows for 45 seconds";
    EXPECT_EQ(catLeft_, 1);
}

TEST_F(DriftCenterTest, FocusLooksAreRememberedAndNamedOnTheCard) {
    desk_.front = editor;
    center().setOn(true);
    run(10);
    ASSERT_TRUE(center().lastFocus());
    EXPECT_EQ(center().lastFocus()->app, "com.microsoft.VSCode");
    desk_.front = steam;
    center().setNeeded(1);
    // The block also holds the editor's look from its first ten seconds, but the Steam looks
    // outweigh it. With one block needed, the card comes when the block closes at 180 s, within
    // this wait that ends at 190 s.
    run(180);
    ASSERT_TRUE(center().card());
    EXPECT_EQ(center().card()->back, "Code");
}

// A desktop that starts no application in a scope of its own lists no running application: going
// back takes the window the focus look was seen in, while its process is still that application's.
TEST_F(DriftCenterTest, GoingBackFindsTheFocusWindowWhereNoApplicationIsListed) {
    // Both terminals share id and name and differ in process and window. Comparing whole DriftApp
    // values therefore shows which of the two was brought back, which the id alone could not.
    const DriftApp terminal{"org.gnome.Terminal", "gnome-terminal-server", 4242, 0x600007};
    const DriftApp otherTerminal{"org.gnome.Terminal", "gnome-terminal-server", 5151, 0x800003};
    struct Case {
        const char* name;
        std::vector<DriftApp> running;
        bool focusEnded;
        std::vector<DriftApp> activated;
    };
    const Case cases[] = {
        {"nothing listed: the focus window itself", {}, false, {terminal}},
        {"nothing listed and the focus process gone: nothing", {}, true, {}},
        {"the focus process gone: another running instance", {otherTerminal}, true, {otherTerminal}},
    };
    for (const auto& c : cases) {
        center_.reset();
        // Drops what the desk recorded for the case before, such as activatedApps and ended. The
        // clock is not set back; each case simply runs on from where the last one stopped.
        desk_ = FakeDesk{};
        desk_.running = c.running;
        desk_.front = terminal;
        center().setNeeded(1);
        center().setOn(true);
        run(10);
        ASSERT_TRUE(center().lastFocus()) << c.name;
        desk_.front = DriftApp{steam.id, steam.name, steam.pid, 0x400001};
        run(180);
        ASSERT_TRUE(center().card()) << c.name;
        EXPECT_EQ(center().card()->back, "gnome-terminal-server") << c.name;
        ASSERT_EQ(pounced_.size(), 0u) << c.name;
        // The focus process ends after the card is up, so the card still names it. returnToFocus()
        // has to check the process again at the time of the call and cannot rely on what the card
        // says.
        if (c.focusEnded) desk_.ended.push_back(terminal.id);
        center().returnToFocus();
        EXPECT_EQ(desk_.activatedApps, c.activated) << c.name;
    }
}

TEST_F(DriftCenterTest, AwayOwnWindowAndNoApplicationTakeNoLook) {
    struct Case {
        const char* name;
        double idle;
        std::optional<DriftApp> front;
        bool looked;
    };
    // The limit for being away is two minutes, and 120 s already counts as away: 119 s gives a
    // look, 120 s does not. In the cases without a look no block is opened, not even an empty one.
    const Case cases[] = {
        {"119 s idle", 119, steam, true},
        {"120 s idle", 120, steam, false},
        {"own window", 0, DriftApp{"kettlemoor", "Kettlemoor", 1}, false},
        {"no front application", 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        center_.reset();
        desk_.idle = c.idle;
        desk_.front = c.front;
        center().setOn(true);
        run(10);
        center().setOn(false);  // records the open block, if a look opened one
        EXPECT_EQ(center().log().blocks.size(), c.looked ? 1u : 0u) << c.name;
        // The log is also kept on disk and read by the next guard, so without this the block of
        // the first case would be counted again in the second.
        center().clearLog();
    }
}

TEST_F(DriftCenterTest, OneTabReadAtATimeAndARefusingBrowserIsNotedOnce) {
    desk_.front = reddit;
    center().assignTabs(true);
    center().setOn(true);
    // Two ticks pass while the first read is unanswered, because the fake desk holds the done
    // callback until the test calls it.
    run(20);
    ASSERT_EQ(desk_.tabReads.size(), 1u) << "a tick during the read does nothing";
    // The answer carries a page and a refusal together. The refusal puts Chrome on the denied
    // list, and the page still counts as a look, which is why the block below is named reddit.com
    // and not Chrome.
    desk_.tabReads[0].done(DriftDesk::Tab{"https://www.reddit.com/r/x", "x"}, true);
    EXPECT_EQ(center().settings().deniedBrowsers, std::vector<std::string>{"com.google.Chrome"});
    run(10);
    EXPECT_EQ(desk_.tabReads.size(), 1u) << "a refusing browser is judged by its application";
    center().setOn(false);
    ASSERT_EQ(center().log().blocks.size(), 1u);
    EXPECT_EQ(center().log().blocks[0].top, "reddit.com");
}

TEST_F(DriftCenterTest, QuietHoldsTheNudgeUntilTheNextDriftLook) {
    center().setNeeded(1);
    desk_.quietNow = true;
    center().setOn(true);
    // The block closes at 180 s on a quiet desk, so its nudge is held. The look at 200 s is still
    // quiet and the one at 210 s shows the card. No further block is needed for that, as the next
    // one ends only at 360 s.
    run(190);
    EXPECT_FALSE(center().card());
    run(10);
    EXPECT_FALSE(center().card()) << "still quiet";
    desk_.quietNow = false;
    run(10);
    EXPECT_TRUE(center().card());
}

TEST_F(DriftCenterTest, AFocusLookDropsTheHeldNudge) {
    center().setNeeded(1);
    desk_.quietNow = true;
    center().setOn(true);
    run(190);
    desk_.quietNow = false;
    // The look at 200 s is both focus and no longer quiet. A guard that only waited for quiet
    // would bring up the old nudge here or at 210 s, when Steam is back in front.
    desk_.front = editor;
    run(10);
    desk_.front = steam;
    run(10);
    EXPECT_FALSE(center().card());
}

TEST_F(DriftCenterTest, ThePawClosesAfterTheCatIsSentAndADryRunOnlyLogs) {
    // dryRun is static and holds for every guard until TearDown clears it.
    DriftCenter::dryRun = true;
    center().setCat(true);
    center().assignPaw(true);
    center().setPawSeconds(0);
    center().setNeeded(1);
    center().setOn(true);
    run(190);
    ASSERT_TRUE(center().card());
    EXPECT_TRUE(center().pawUp());
    ASSERT_EQ(pounced_.size(), 1u);
    EXPECT_EQ(pounced_[0].first.app, "com.valvesoftware.steam");
    EXPECT_EQ(pounced_[0].first.pid, steam.pid) << "the cat is told the process it was seen in";
    EXPECT_EQ(pounced_[0].second, 2) << "the catch window never drops below 2 seconds";

    // A dry run writes the closing to stderr and does not ask the desk, so terminated stays empty.
    // The card still turns to closed, so the rest of the path runs as usual. That card is gone
    // after 7 s, well before a nudge's 45 s.
    testing::internal::CaptureStderr();
    center().slam();
    const auto line = testing::internal::GetCapturedStderr();
    EXPECT_NE(line.find(" dry-run: 앱 종료 com.valvesoftware.steam\n"), std::string::npos) << line;
    EXPECT_TRUE(desk_.terminated.empty());
    EXPECT_EQ(*center().card(), DriftCardKind::closed("Steam", std::nullopt));
    run(7);
    EXPECT_FALSE(center().card());
    EXPECT_EQ(catLeft_, 0) << "a closed card leaves the cat alone";
}

// An application asked to quit gets a few seconds to end: once it has, the card says the paw closed
// it and the focus app comes back; while it still runs (it may be asking whether to save), the card
// says it was asked and nothing is brought over its question.
TEST_F(DriftCenterTest, AnAppAskedToQuitIsToldClosedOnlyOnceItEnds) {
    struct Case {
        const char* name;
        bool ends;
        DriftCardKind card;
        std::vector<std::string> activated;
    };
    const Case cases[] = {
        {"it ends", true, DriftCardKind::closed("Steam", "Code"), {editor.id}},
        {"it asks to save first", false, DriftCardKind::asked("Steam"), {}},
    };
    for (const auto& c : cases) {
        center_.reset();
        desk_ = FakeDesk{};
        desk_.running = {steam, editor};
        desk_.front = editor;
        // Decides whether the fake application ends when it is asked to quit.
        desk_.endOnTerminate = c.ends;
        center().setCat(true);
        center().assignPaw(true);
        center().setPawSeconds(0);
        center().setNeeded(1);
        center().setOn(true);
        // One focus look comes first, so that the closed card has Code to go back to. In the case
        // that keeps running, the same focus application exists but must not be activated.
        run(10);
        desk_.front = steam;
        run(190);
        ASSERT_TRUE(center().pawUp()) << c.name;
        center().slam();
        // slam() only asks. Whether the application has ended is settled later on the queue, so
        // time has to pass before the card is read; 3.5 s covers both outcomes.
        run(3.5);
        EXPECT_EQ(desk_.terminated, std::vector<std::string>{steam.id}) << c.name;
        ASSERT_TRUE(center().card()) << c.name;
        EXPECT_EQ(*center().card(), c.card) << c.name;
        EXPECT_EQ(desk_.activated, c.activated) << c.name;
    }
}

TEST_F(DriftCenterTest, TheSlamChecksAgainAndTurnsTheCardToStill) {
    center().setCat(true);
    center().assignPaw(true);
    center().setNeeded(1);
    center().setOn(true);
    run(190);
    ASSERT_TRUE(center().pawUp());
    // No tick runs between this change and slam(), so the guard's last sample still says Steam.
    // slam() has to ask the desk again, or it would act on an application that is no longer in
    // front.
    desk_.front = editor;  // the user moved on before the paw came down
    center().slam();
    EXPECT_EQ(*center().card(), DriftCardKind::still());
    EXPECT_TRUE(desk_.terminated.empty());

    center().closeCard();
    EXPECT_FALSE(center().pawUp());
}

TEST_F(DriftCenterTest, ThePawClosesOnlyATabStillJudgedDrifting) {
    const std::string url = "https://www.reddit.com/r/games";
    struct Case {
        const char* name;
        std::function<void(FakeDesk&, DriftCenter&)> before;
        std::vector<std::string> asked;
        DriftCardKind card;
    };
    // tabShows is the page the tab holds when the request to close arrives. In the first two cases
    // the desk is asked to close the drifting URL and its answer decides between closed and still.
    // In the third the guard's own new verdict settles it, so the desk is not asked and closeAsked
    // stays empty.
    const Case cases[] = {
        {"the tab still shows the drift", [&](FakeDesk& d, DriftCenter&) { d.tabShows = url; }, {url},
         DriftCardKind::closed("reddit.com", std::nullopt)},
        {"the user went to another tab", [](FakeDesk& d, DriftCenter&) { d.tabShows = "https://www.reddit.com/"; }, {url},
         DriftCardKind::still()},
        {"the user taught the guard the site is work",
         [&](FakeDesk& d, DriftCenter& c) {
             d.tabShows = url;
             // The correction is made on a copy and has no effect on the guard until setLists
             // hands it back.
             auto lists = c.settings().lists;
             lists.correct("reddit.com", DriftLabel::focus, 0);
             c.setLists(std::move(lists));
         },
         {}, DriftCardKind::still()},
    };
    for (const auto& c : cases) {
        center_.reset();
        desk_ = FakeDesk{};
        desk_.front = reddit;
        desk_.running = {reddit, editor};
        desk_.frontTab = DriftDesk::Tab{url, "games"};
        center().assignTabs(true);
        center().setCat(true);
        center().assignPaw(true);
        center().setNeeded(1);
        center().setOn(true);
        run(190);
        ASSERT_TRUE(center().pawUp()) << c.name;
        c.before(desk_, center());
        center().slam();
        EXPECT_EQ(desk_.closeAsked, c.asked) << c.name;
        EXPECT_TRUE(desk_.terminated.empty()) << c.name << ": a browser is never quit";
        EXPECT_EQ(*center().card(), c.card) << c.name;
    }
}

// The desktop hears whether the user turned the switch or the settings held it: a test run makes
// its host known to the browsers only for a turn.
TEST_F(DriftCenterTest, TheExtensionsReachTheGuardOnlyWhileTabReadingIsOn) {
    using Cause = DriftDesk::TabsCause;
    // Written before the guard exists, as an earlier run would have left it; refresh() is what
    // passes it on to the desk.
    store_->set("drift.tabs", true);
    center().refresh();
    EXPECT_EQ(desk_.tabsOn, true) << "a switch stored as on takes effect at launch";
    EXPECT_EQ(desk_.tabsCause, Cause::stored);
    center().setTabs(false);
    EXPECT_EQ(desk_.tabsOn, false);
    EXPECT_EQ(desk_.tabsCause, Cause::turned);
    center().setOn(true);
    EXPECT_EQ(desk_.tabsCause, Cause::stored) << "a refresh after the turn";
    desk_.agree = false;
    // Cleared so that a cause left by the calls above cannot pass for a new one. If it is still
    // nullopt afterwards, the declined turn reported nothing.
    desk_.tabsCause.reset();
    center().setTabs(true);
    EXPECT_EQ(desk_.tabsOn, false) << "declined";
    EXPECT_EQ(desk_.tabsCause, std::nullopt) << "declined: nothing was turned";
    desk_.agree = true;
    center().setTabs(true);
    EXPECT_EQ(desk_.tabsOn, true);
    EXPECT_EQ(desk_.tabsCause, Cause::turned);
}

TEST_F(DriftCenterTest, SwitchingOffWithThePawUpSendsTheCatAwayAndRecordsTheBlock) {
    center().setCat(true);
    center().assignPaw(true);
    center().setNeeded(1);
    center().setOn(true);
    run(190);
    ASSERT_TRUE(center().pawUp());
    // The nudge came at 180 s, and the looks since then have opened another block. Switching off
    // has to record that open block too, hence one more than this count.
    const auto blocks = center().log().blocks.size();
    center().setOn(false);
    EXPECT_FALSE(center().card());
    EXPECT_FALSE(center().pawUp());
    EXPECT_GE(catLeft_, 1);
    EXPECT_EQ(center().log().blocks.size(), blocks + 1);
    // The count of drift blocks in a row must not survive the switch, or switching on again could
    // bring a nudge too early.
    EXPECT_EQ(center().watch().streak, 0);
}

TEST_F(DriftCenterTest, SnoozeAndNotDrift) {
    center().setNeeded(1);
    center().setOn(true);
    run(190);
    ASSERT_TRUE(center().card());
    // Puts Steam's id on the focus list and adds one correction. clearLog() further down empties
    // the blocks and the corrections but leaves the list entry, so what the user taught the guard
    // outlives its records.
    center().notDrift();
    EXPECT_EQ(center().settings().lists.focus, std::vector<std::string>{"com.valvesoftware.steam"});
    EXPECT_EQ(center().settings().lists.corrections.size(), 1u);
    EXPECT_FALSE(center().card());

    center().snooze(30);
    // snooze() takes minutes and the clock counts seconds: 30 * 60 = 1800.
    EXPECT_EQ(center().watch().snoozedUntil, queue_.clock().now() + 1800);
    center().clearLog();
    EXPECT_TRUE(center().log().blocks.empty());
    EXPECT_EQ(center().settings().lists.focus, std::vector<std::string>{"com.valvesoftware.steam"});
    EXPECT_TRUE(center().settings().lists.corrections.empty());
}

TEST_F(DriftCenterTest, ClosableRefusesWhatMustStayOpen) {
    const DriftApp zoom{"us.zoom.xos", "Zoom", 9};
    struct Case {
        const char* name;
        DriftSample sample;
        std::optional<DriftApp> front;
        std::function<void(FakeDesk&, DriftCenter&)> setUp;
        bool closable;
    };
    // closable() is asked directly, with no timer running, so the desk's state at the call
    // decides. A browser needs a URL in its sample: without one there is no single tab to close,
    // and quitting the browser would take its other tabs along. A call application counts as a
    // meeting as soon as it is in running, even when it is not in front.
    const Case cases[] = {
        {"an application in front", drifttest::look(steam.id), steam, {}, true},
        {"not in front", drifttest::look(steam.id), editor, {}, false},
        {"a window without its process", drifttest::look(steam.id), DriftApp{steam.id, "Steam", 0}, {}, false},
        {"no window to ask", drifttest::look(steam.id), steam, [](FakeDesk& d, DriftCenter&) { d.windowless = true; },
         false},
        {"the program itself", drifttest::look("kettlemoor"), DriftApp{"kettlemoor", "K", 1}, {}, false},
        {"the file manager", drifttest::look("org.gnome.Nautilus"), DriftApp{"org.gnome.Nautilus", "Files", 2}, {}, false},
        {"protected by the user", drifttest::look(steam.id), steam,
         [](FakeDesk&, DriftCenter& c) { c.protect("  com.valvesoftware.steam "); }, false},
        {"a call application", drifttest::look("com.hnc.Discord"), DriftApp{"com.hnc.Discord", "Discord", 3}, {}, false},
        {"never closed", drifttest::look("com.bitwarden.desktop"), DriftApp{"com.bitwarden.desktop", "Bitwarden", 4}, {},
         false},
        {"a meeting runs", drifttest::look(steam.id), steam, [&](FakeDesk& d, DriftCenter&) { d.running.push_back(zoom); },
         false},
        {"the screen may be shared", drifttest::look(steam.id), steam, [](FakeDesk& d, DriftCenter&) { d.shared = true; },
         false},
        {"playing or recording", drifttest::look(steam.id), steam,
         [](FakeDesk& d, DriftCenter&) { d.awakeApps.push_back("com.valvesoftware.steam"); }, false},
        {"a browser tab", drifttest::look(reddit.id, "https://reddit.com/"), reddit, {}, true},
        {"a browser without a tab", drifttest::look(reddit.id), reddit, {}, false},
        {"a browser tab during a meeting", drifttest::look(reddit.id, "https://reddit.com/"), reddit,
         [&](FakeDesk& d, DriftCenter&) { d.running.push_back(zoom); }, false},
        {"Firefox without a tab", drifttest::look(firefox.id), firefox, {}, false},
        {"Chromium without a tab", drifttest::look(chromium.id), chromium, {}, false},
        {"a Firefox tab", drifttest::look(firefox.id, "https://reddit.com/"), firefox, {}, true},
    };
    for (const auto& c : cases) {
        center_.reset();
        desk_ = FakeDesk{};
        desk_.front = c.front;
        if (c.setUp) c.setUp(desk_, center());
        EXPECT_EQ(center().closable(c.sample), c.closable) << c.name;
    }
}

TEST_F(DriftCenterTest, ThisDesktopsSystemToolsAndTheProgramItselfAreNeverClosed) {
    // Desktop entry ids and window classes as this desktop names them.
    for (const char* name : {"Kettlemoor", "gnome-shell", "plasmashell", "Xfce4-panel", "lxpanel", "nemo-desktop",
                             "xfdesktop", "pcmanfm", "org.gnome.Nautilus", "seahorse", "Gcr-prompter",
                             "gnome-control-center", "systemsettings", "org.gnome.Software", "synaptic",
                             "gnome-system-monitor", "keepassxc"}) {
        // tableId turns the desktop's spelling into the id the tables use. The front application
        // gets the same id and a process, so neither a mismatch nor a missing process can be the
        // reason for the refusal.
        const std::string id = AppNames::tableId(name);
        center_.reset();
        desk_ = FakeDesk{};
        desk_.front = DriftApp{id, name, 42};
        EXPECT_FALSE(center().closable(drifttest::look(id))) << name;
    }
}

TEST_F(DriftCenterTest, TerminateAsksOnlyTheApplicationInFront) {
    // The editor is running but stands behind Steam, so it is refused before the desk is asked.
    // Steam is asked once; after it has ended it is refused as well, although desk_.front still
    // names it.
    EXPECT_FALSE(DriftCenter::terminate(desk_, "com.microsoft.VSCode"));
    EXPECT_TRUE(desk_.terminated.empty());
    EXPECT_TRUE(DriftCenter::terminate(desk_, "com.valvesoftware.steam"));
    EXPECT_EQ(desk_.terminated, std::vector<std::string>{"com.valvesoftware.steam"});
    desk_.ended.push_back("com.valvesoftware.steam");
    EXPECT_FALSE(DriftCenter::terminate(desk_, "com.valvesoftware.steam")) << "already ended";
}

TEST_F(DriftCenterTest, SettingsStoreTheirTrimmedForms) {
    // The limit applies to what is stored: the running guard keeps all 200 characters, the store
    // gets 120.
    center().setProfile(std::string(200, 'p'));
    EXPECT_EQ(center().settings().profile.size(), 200u);
    EXPECT_EQ(store_->string("drift.profile"), std::string(120, 'p'));

    // The memo keeps its end and not its start, here in memory as well as in the store. This text
    // has no line break, so the last 4000 characters stay whole.
    center().setMemo(std::string(500, 'a') + std::string(4000, 'b'));
    EXPECT_EQ(center().settings().memo, std::string(4000, 'b'));
    EXPECT_EQ(store_->string("day.memo"), std::string(4000, 'b'));
    // The limit counts characters, not bytes: kept has 3990 + 5 = 3995 characters but 4001 bytes.
    // With the first line's 24 the text has 4019, so the cut takes 19 and leaves only the arrow
    // and the verdict of that line, without its site. That remnant is dropped, and kept stays
    // whole.
    const std::string kept = std::string(3990, 'c') + " → 집중";
    center().setMemo("news.alpha.example → 딴짓\n" + kept);
    EXPECT_EQ(center().settings().memo, kept) << "a line cut at its start is dropped, not kept as a wider rule";

    // protect() trims the id, and a repeated or blank one adds nothing. unprotect() heeds upper
    // and lower case, so com.example.app does not remove com.example.App.
    center().protect("  com.example.App ");
    center().protect("com.example.App");
    center().protect("   ");
    EXPECT_EQ(center().settings().protectedApps, std::vector<std::string>{"com.example.App"});
    center().unprotect("com.example.app");
    EXPECT_EQ(center().settings().protectedApps.size(), 1u);
    center().unprotect("com.example.App");
    EXPECT_TRUE(center().settings().protectedApps.empty());

    center().setHours({60, 120, false});
    // The new guard knows only what is in store_, so equal hours show that setHours() wrote them
    // there.
    center_.reset();
    EXPECT_EQ(center().settings().hours, (DriftHours{60, 120, false}));
}

TEST_F(DriftCenterTest, TheCleanersProtectedApplicationsCountWhateverTheStore) {
    // This is the process-wide store, not the store_ the guard was given; protectedSet() has to
    // look beyond its own settings.
    AppDefaults::store()->set("cleanerProtected", platform::SettingsValue::Array{"org.example.Keep"});
    EXPECT_TRUE(center().protectedSet().contains("org.example.Keep"));
}

TEST_F(DriftCenterTest, SwitchesThatAskChangeNothingUnlessTheUserAgrees) {
    desk_.agree = false;
    // A browser already denied shows what a declined question leaves alone. Agreeing clears the
    // list, which gives the browser another try, and the refused probe then puts it back.
    center().setDeniedBrowsers({"com.google.Chrome"});
    center().setTabs(true);
    center().setPaw(true);
    EXPECT_FALSE(center().settings().tabs);
    EXPECT_FALSE(center().settings().paw);
    EXPECT_EQ(center().settings().deniedBrowsers.size(), 1u);

    desk_.agree = true;
    desk_.running = {steam, reddit};
    center().setTabs(true);
    EXPECT_TRUE(center().settings().tabs);
    EXPECT_TRUE(center().settings().deniedBrowsers.empty());
    ASSERT_EQ(desk_.tabReads.size(), 1u) << "one probe of the first running browser";
    desk_.tabReads[0].done(std::nullopt, true);
    EXPECT_EQ(center().settings().deniedBrowsers, std::vector<std::string>{"com.google.Chrome"});
    center().setPaw(true);
    EXPECT_TRUE(center().settings().paw);
    // Entries 0 and 1 are the two declined questions, so the agreed ones are 2 and 3.
    ASSERT_EQ(desk_.asked.size(), 4u);
    EXPECT_EQ(desk_.asked[2].message, "브라우저 탭도 볼까요?");
    EXPECT_EQ(desk_.asked[3].buttons, (std::vector<std::string>{"켜기", "취소"}));
}

TEST_F(DriftCenterTest, DayAIAsksAccordingToTheConnectedAI) {
    struct Case {
        const char* name;
        std::optional<DriftOwnAI> own;
        std::string message;
        bool on;
    };
    // In the first two cases the message is a refusal and the switch stays off although the desk
    // agrees. In the last two it is a real question, and agreeing turns the switch on.
    const Case cases[] = {
        {"none connected", std::nullopt, "먼저 내 AI를 연결해 주세요", false},
        {"ChatGPT's program", DriftOwnAI{DriftOwnAI::Provider::chatGPT, true, ""},
         "ChatGPT 구독 계정으로는 하루 기록을 맡길 수 없어요", false},
        {"Claude's program", DriftOwnAI{DriftOwnAI::Provider::claude, true, ""}, "하루 기록 분류를 Claude에 맡길까요?", true},
        {"a Gemini key", DriftOwnAI{DriftOwnAI::Provider::gemini, false, ""}, "하루 기록 분류를 Gemini에 맡길까요?", true},
    };
    for (const auto& c : cases) {
        center_.reset();
        desk_.asked.clear();
        desk_.own = c.own;
        // The cases share store_, so the switch is put back to off; the last case would otherwise
        // start with it already on.
        center().assignDayAI(false);
        center().setDayAI(true);
        ASSERT_EQ(desk_.asked.size(), 1u) << c.name;
        EXPECT_EQ(desk_.asked[0].message, c.message) << c.name;
        EXPECT_EQ(center().settings().dayAI, c.on) << c.name;
    }
}

TEST_F(DriftCenterTest, ShownDayStopsSamplingAndKeepDaysPrunesAtOnce) {
    DayLog day;
    DayBlock recent;
    // Times are in seconds and a day has 86,400, so these blocks lie 3 and 20 days back. A limit
    // of 30 days keeps both, and 7 drops the older one without waiting for a new look.
    recent.start = queue_.clock().now() - 3 * 86'400;
    recent.label = DriftLabel::focus;
    DayBlock old = recent;
    old.start = queue_.clock().now() - 20 * 86'400;
    day.blocks = {old, recent};
    center().qaShowDay(day, true, true);
    EXPECT_EQ(center().day(), day);
    EXPECT_TRUE(center().settings().dayOn);
    EXPECT_TRUE(center().settings().dayAI);
    EXPECT_EQ(queue_.scheduledCount(), 0u) << "a render samples nothing";

    center().setDayKeep(30);
    EXPECT_EQ(center().day().blocks.size(), 2u);
    center().setDayKeep(7);
    EXPECT_EQ(center().day().blocks, std::vector<DayBlock>{recent});
    EXPECT_EQ(DayFile::read(), center().day()) << "Day.json follows at once";
}

TEST_F(DriftCenterTest, StoredRecordsAreReadBackAtStart) {
    DriftLog log;
    // The file has to be written before the first center() call, because the guard reads it when
    // it is made. The block of ten minutes ago is kept, and the one of eight days ago is left out
    // on reading.
    log.blocks.push_back({queue_.clock().now() - 600, DriftLabel::focus, "github.com"});
    log.blocks.push_back({queue_.clock().now() - 8 * 86'400, DriftLabel::drift, "old"});
    DriftFile::write(log);
    EXPECT_EQ(center().log().blocks, std::vector<DriftLog::Block>{log.blocks[0]});
}

}  // namespace
}  // namespace kettlemoor
