/*
 * Tests the whole settings page with its real parts over memory stores, a manual queue and a
 * temporary folder. Page assembles the services, attaches the view to a host and offers helpers
 * that find controls by label and click them as a pointer would. Outside effects such as opened
 * links, file actions and the popover closing go into one log, so their order can be checked. The
 * tests then cover layout, stored switches, the login item, the help sheet and guide, the Escape
 * key and the delayed start of the tour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/AIDraw/AutoRefine.hpp"
#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/LoginItem.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/PageFixture.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "Kettlemoor/UI/Settings/HelpSheet.hpp"
#include "Kettlemoor/UI/Settings/SettingsView.hpp"
#include "Kettlemoor/Updates/Release/UpdaterHarness.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct RecordingOpener final : AppOpener {
    // Null until the page's constructor sets it; a URL opened before that is accepted without
    // being recorded.
    std::vector<std::string>* log = nullptr;
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view url) override {
        if (log) log->push_back("open " + std::string(url));
        return true;
    }
};

struct RecordingPasteboard final : Pasteboard {
    std::string text;
    void clearContents() override { text.clear(); }
    // The text is appended, not replaced, so copying twice without clearing first would leave the
    // report there twice.
    void setString(std::string_view value) override { text += value; }
};

// The speech service, or one that turns every line down.
struct Bubbles final : SpeechBubbleCenter {
    using SpeechBubbleCenter::SpeechBubbleCenter;
    bool refuse = false;
    bool say(std::string text, std::string_view source, Options options) override {
        // A refused line never reaches the real service, so what that service is already showing
        // stays as it was.
        return !refuse && SpeechBubbleCenter::say(std::move(text), source, std::move(options));
    }
};

// The settings page over stores of its own. The login item writes into a private autostart
// folder; `program` is what it would start (none: the program is not installed).
struct Page {
    explicit Page(std::optional<fs::path> program = fs::path("/bin/true")) : login(folder / "autostart", program) {
        qtTestApp();
        // The view is created here and not as a plain member, because services() hands out
        // references to members that must all exist by then.
        view.emplace(desk.settings, std::set<tessel::ExtraMotion>{}, [this] { ++backs; }, services());
        view->attach(host);
        // 6000 is tall enough to lay out the long page, so that its rows can be clicked without
        // scrolling.
        host.setSize({400, 6000});
        closing = marloClosePopover().connect([this] { log.push_back("close popover"); });
        opener.log = &log;
    }
    ~Page() { fs::remove_all(folder); }

    SettingsView::Services services() {
        // The desktop settings view belongs to desk, so it is passed as a shared_ptr with an empty
        // owner: it points at the view but will not delete it. The report function numbers its
        // results, "report 1", "report 2" and so on, which shows how often a report was made.
        return {login,
                refine,
                *updates.updater,
                desk.motion,
                std::shared_ptr<DesktopSettingsView>(std::shared_ptr<void>(), &desk.view),
                queue,
                defaults,
                tour,
                bubbles,
                opener,
                pasteboard,
                [this] { return "report " + std::to_string(++reports); },
                {[this] { log.push_back("export"); }, [this] { log.push_back("import"); },
                 [this] { log.push_back("backups"); }},
                {}};
    }

    std::vector<std::string> labels() { return hostlabels::labels(host); }
    bool says(const std::string& text) {
        // Compares whole labels, so "복사" does not match "복사했어요".
        const auto all = labels();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // The toggle or button named `label`: the last view with that label, as a switch row's title
    // comes before its switch.
    const viewkit::AccessibleItem* control(const std::string& label) {
        // The rebuild makes sure the items reflect the latest state, not the last drawing.
        host.rebuild();
        // Kept in a member because the returned pointer refers to an element of it. The next call
        // to control() replaces the list, so a pointer from an earlier call must not be used after
        // that.
        items = host.accessibleItems();
        const viewkit::AccessibleItem* found = nullptr;
        for (const auto& item : items) {
            // No early exit here: a later match overwrites an earlier one, which is how the last
            // one wins.
            if (item.info.label == label) found = &item;
        }
        return found;
    }
    void press(const std::string& label) {
        const auto* item = control(label);
        if (!item) {
            // Records a failure and returns, so a label that is not there does not end in a null
            // dereference.
            ADD_FAILURE() << "nothing to press: " << label;
            return;
        }
        const QPointF at = item->frame.center();
        host.pointerDown(at);
        host.pointerUp(at);
    }
    std::optional<bool> switchOn(const std::string& label) {
        const auto* item = control(label);
        // An empty result means that the switch is not on the page, which differs from a switch
        // that is off.
        if (!item) return std::nullopt;
        return item->info.value == "1";
    }

    // The whole page on screen at once, so every row can be clicked without scrolling.
    struct FullHeight {
        // Tied to the lifetime of a member, so the global flag is cleared again even when a test
        // returns early from a failed assertion.
        FullHeight() { QARender::fullHeight = true; }
        ~FullHeight() { QARender::fullHeight = false; }
    } fullHeight;
    // Before the page, so that it outlives every page that redraws it.
    viewkit::ViewHost host{[this] { return view->body(); }};
    desktopsettings::Page desk;
    // The login item's path is built from this folder, so it must be declared after desk and
    // before login.
    fs::path folder = desk.folder / "settings";
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    LoginItem login;
    // The route lookup finds nothing, so a test that needs the AI row sets the route itself.
    AutoRefine refine{queue, [] { return std::optional<AutoRefine::Route>(); }};
    updatertest::Harness updates;
    // Muted, so that only a line the user asked for gets through.
    Bubbles bubbles{queue, [] { return true; }, [] { return false; }};
    Tour tour{[] { return tessel::Persona{"콩이", tessel::PersonaStyle::friendly, {}}; },
              [] { return tessel::Persona::Day{std::chrono::seconds(1'750'000'000)}; }};
    RecordingOpener opener;
    RecordingPasteboard pasteboard;
    int reports = 0;
    int backs = 0;
    std::vector<std::string> log;
    platform::Subscription closing;
    std::vector<viewkit::AccessibleItem> items;
    // Declared last and therefore destroyed first, while the services it refers to still exist.
    std::optional<SettingsView> view;
};

}  // namespace

TEST(SettingsView, ShowsItsSectionsInPageOrder) {
    Page p;
    // Without a route the AI row would be hidden and the ordered search below would fail.
    p.refine.route.set(AutoRefine::Route::chatgpt);
    const std::vector<std::string> order = {
        "설정", "트레이에 CPU % 표시", "로그인 시 자동 실행", "상황별 모션", "AI 자동 다듬기",
        "내 설정 내보내기…", "내 설정 가져오기…", "가져오기 전 백업 보기…", "사용법 다시 보기", "문제 보내기",
        "소스 코드 (GitHub)", "자동 업데이트", "브램블윅 " + AppInfo::version() + " · 누구나 쓰고 고칠 수 있는 오픈 소스예요",
    };
    const auto labels = p.labels();
    auto at = labels.begin();
    for (const auto& text : order) {
        // Each search begins where the previous one matched. Other labels may lie in between, but
        // a text that appears only further up is not found.
        at = std::find(at, labels.end(), text);
        ASSERT_NE(at, labels.end()) << "missing or out of order: " << text;
    }
    EXPECT_GT(std::count(labels.begin(), labels.end(), "붙이기"), 0) << "the desktop settings are embedded";

    p.host.key(viewkit::Key::escape);
    EXPECT_EQ(p.backs, 1) << "Escape leaves the page";
}

TEST(SettingsView, AnnouncesEveryChangeItShowsSoThatTheDashboardRedraws) {
    struct Case {
        const char* name;
        std::function<void(Page&)> change;
        bool helpOpen = false;
    };
    // The motion pick writes back the value already stored and must still be announced. The copy
    // case needs an open help sheet, because helpSheet() is null without one.
    const Case cases[] = {
        {"AI route found", [](Page& p) { p.refine.route.set(AutoRefine::Route::chatgpt); }},
        {"a setting", [](Page& p) { p.desk.settings.showCPUPercent.set(false); }},
        {"a motion pick", [](Page& p) { p.desk.motion.prefs.set(p.desk.motion.prefs.get()); }},
        {"the update card", [](Page& p) { p.updates.updater->autoUpdate.set(false); }},
        {"the login switch", [](Page& p) { p.view->setLoginOn(true); }},
        {"the help sheet", [](Page& p) { p.view->showHelp(); }},
        {"the help sheet's copy", [](Page& p) { p.view->helpSheet()->copy(); }, true},
        {"the guide", [](Page& p) { p.view->showGuide(); }},
    };
    for (const auto& c : cases) {
        Page p;
        // Opened before counting starts, so that opening the sheet is not taken for the change
        // under test.
        if (c.helpOpen) p.view->showHelp();
        int announced = 0;
        // The connection is held in a variable so that it lasts while the change is made.
        const auto counting = p.view->changed.connect([&announced] { ++announced; });
        c.change(p);
        EXPECT_GT(announced, 0) << c.name;
    }
}

TEST(SettingsView, TheSwitchesWriteTheirKeysAtOnce) {
    struct Case {
        const char* label;
        const char* key;
        bool shownBefore;
    };
    const Case cases[] = {
        {"트레이에 CPU % 표시", "showCPUPercent", true},  // nothing stored: on
        {"AI 자동 다듬기", "aiAutoRefine", false},
    };
    for (const auto& c : cases) {
        Page p;
        // The AI switch exists only with a route; for the CPU switch this makes no difference.
        p.refine.route.set(AutoRefine::Route::chatgpt);
        EXPECT_EQ(p.switchOn(c.label), c.shownBefore) << c.label;
        p.press(c.label);
        // Read from the store itself. For the CPU switch, shown as on before, one press must leave
        // false stored there.
        EXPECT_EQ(p.desk.store->boolean(c.key), !c.shownBefore) << c.label;
        EXPECT_EQ(p.switchOn(c.label), !c.shownBefore) << c.label;
    }
}

TEST(SettingsView, TheAIPanelComesAndGoesWithTheRouteAndShowsTheStoredValue) {
    Page p;
    // Stored while the panel is hidden, so the switch has to pick the value up when it first
    // appears.
    p.desk.settings.aiAutoRefine.set(true);
    EXPECT_FALSE(p.switchOn("AI 자동 다듬기").has_value());

    p.refine.route.set(AutoRefine::Route::chatgpt);
    EXPECT_EQ(p.switchOn("AI 자동 다듬기"), true);
    EXPECT_TRUE(p.says("켜 두면 새 캐릭터에 사진을 넣을 때 비워 둔 모습(자는·뛰는 모습)을 AI가 그려요. 이때 사진이 이 컴퓨터에 "
                       "로그인된 ChatGPT(OpenAI)로 보내져요. 처음에는 꺼져 있어요."));

    // Taking the route away hides the panel but must not touch the user's choice.
    p.refine.route.set(std::nullopt);
    EXPECT_FALSE(p.switchOn("AI 자동 다듬기").has_value());
    EXPECT_EQ(p.desk.store->boolean("aiAutoRefine"), true) << "the hidden switch keeps its value";
}

TEST(SettingsView, TheLoginSwitchShowsWhatTheLoginItemReadsBack) {
    struct Case {
        const char* name;
        std::optional<fs::path> program;
        bool on;
        bool error;
    };
    // /bin/true stands for an installed program. A path to a file that does not exist can be
    // registered without an error but still reads back as off. With no path at all the change
    // itself fails, and that alone produces the error text.
    const Case cases[] = {
        {"installed", fs::path("/bin/true"), true, false},
        {"registered but its program is gone", fs::path("/nonexistent/kettlemoor"), false, false},
        {"not installed", std::nullopt, false, true},
    };
    const std::string error = "설정하지 못했어요: 설치한 곳에서 실행할 때만 로그인할 때 열 수 있어요. 지금은 빌드 폴더처럼 "
                              "설치되지 않은 곳에서 실행 중이에요";
    for (const auto& c : cases) {
        Page p(c.program);
        EXPECT_EQ(p.switchOn("로그인 시 자동 실행"), false) << c.name;
        // The press asks for on in all three cases; the state shown afterwards comes from the
        // login item, not from the request.
        p.press("로그인 시 자동 실행");
        EXPECT_EQ(p.switchOn("로그인 시 자동 실행"), c.on) << c.name;
        EXPECT_EQ(p.view->loginError(), c.error ? std::optional(error) : std::nullopt) << c.name;
        // Checked on the page as well as in the view, so an error that is kept but not shown would
        // be caught.
        EXPECT_EQ(p.says(error), c.error) << c.name;
    }
}

TEST(SettingsView, TheNextSuccessfulLoginChangeRemovesTheError) {
    // Without a program, switching on fails, which puts an error in place for the next change to
    // remove.
    Page p(std::nullopt);
    p.view->setLoginOn(true);
    ASSERT_TRUE(p.view->loginError().has_value());
    p.view->setLoginOn(false);  // removing an entry that is not there succeeds
    EXPECT_EQ(p.view->loginError(), std::nullopt);
    EXPECT_FALSE(p.view->loginOn());
}

TEST(SettingsView, ThePageReadsTheLoginItemWhenItIsBuilt) {
    Page p;
    // Changed directly on the login item, past the page, so the page that is already built does
    // not notice.
    p.login.setEnabled(true);
    EXPECT_FALSE(p.view->loginOn()) << "read when the page was built";
    // A second page over the same services reads the item afresh and shows it as on.
    SettingsView again(p.desk.settings, {}, [] {}, p.services());
    EXPECT_TRUE(again.loginOn());
}

TEST(SettingsView, TheSettingsFileRowsCallTheirActions) {
    Page p;
    p.press("내 설정 내보내기…");
    p.press("내 설정 가져오기…");
    p.press("가져오기 전 백업 보기…");
    EXPECT_EQ(p.log, (std::vector<std::string>{"export", "import", "backups"}));
}

TEST(SettingsView, TheSourceLinkClosesThePopoverThenOpensTheRepository) {
    Page p;
    p.press("소스 코드 (GitHub)");
    // The shared log proves the order: the popover is closed before the link is opened.
    EXPECT_EQ(p.log, (std::vector<std::string>{"close popover", "open " + std::string(AppInfo::repoURL)}));
}

TEST(SettingsView, EveryProblemReportIsMadeWhenAskedForAndStartsUncopied) {
    Page p;
    p.press("문제 보내기");
    EXPECT_EQ(p.view->helpReport(), "report 1");
    EXPECT_TRUE(p.says("report 1"));
    p.press("복사");
    EXPECT_EQ(p.pasteboard.text, "report 1");
    EXPECT_TRUE(p.says("복사했어요"));
    // Drawing the page again must not ask for a new report, or the text would change to "report 2"
    // under the reader.
    p.host.rebuild();
    EXPECT_EQ(p.view->helpReport(), "report 1") << "the shown report stays as made";

    p.press("닫기");
    EXPECT_EQ(p.view->helpReport(), std::nullopt);
    EXPECT_FALSE(p.says("report 1"));

    p.press("문제 보내기");
    // The number 2 shows that the report function ran exactly once for each opening, with no extra
    // call while the first sheet was redrawn or closed.
    EXPECT_EQ(p.view->helpReport(), "report 2");
    ASSERT_NE(p.view->helpSheet(), nullptr);
    // The sheet is a new one, so the confirmation from the first copy must not carry over.
    EXPECT_FALSE(p.view->helpSheet()->copied());
    EXPECT_TRUE(p.says("복사"));
    EXPECT_FALSE(p.says("복사했어요"));
}

TEST(SettingsView, TheGuideLiesAboveTheHelpSheet) {
    Page p;
    p.press("문제 보내기");
    // The guide is opened while the help sheet is still up, so both are present and the front one
    // can be told apart.
    p.view->showGuide();
    // A click on the backdrop beside the page's title, away from both cards, closes only the
    // sheet on top.
    const QPointF backdrop(4, p.control("설정")->frame.center().y());
    p.host.pointerDown(backdrop);
    p.host.pointerUp(backdrop);
    EXPECT_FALSE(p.view->guide());
    // One click takes away one layer: the help sheet keeps its report.
    EXPECT_EQ(p.view->helpReport(), "report 1");
}

// Escape goes to the frontmost layer: with a sheet up it closes the sheet and the page stays;
// only the next one leaves the page.
TEST(SettingsView, OneEscapeClosesTheSheetOnTopAndKeepsThePage) {
    struct Case {
        const char* name;
        std::function<void(Page&)> open;
        std::function<bool(Page&)> up;  // which sheets are still up, front first
        int sheets;
    };
    const auto guide = [](Page& p) { return p.view->guide(); };
    const auto help = [](Page& p) { return p.view->helpSheet() != nullptr; };
    const Case cases[] = {
        {"the guide", [](Page& p) { p.press("사용법 다시 보기"); }, guide, 1},
        {"the help sheet", [](Page& p) { p.press("문제 보내기"); }, help, 1},
        {"the guide over the help sheet", [](Page& p) { p.press("문제 보내기"); p.view->showGuide(); },
         [&](Page& p) { return guide(p) || help(p); }, 2},
    };
    for (const auto& c : cases) {
        Page p;
        c.open(p);
        ASSERT_TRUE(c.up(p)) << c.name;
        for (int left = c.sheets; left > 0; --left) {
            // With the guide over the help sheet, sheets is 2: the first Escape closes the guide,
            // the second the help sheet, and backs stays 0 through both.
            ASSERT_TRUE(p.host.key(viewkit::Key::escape)) << c.name;
            EXPECT_EQ(p.backs, 0) << c.name << ": the page was left with a sheet up";
        }
        EXPECT_FALSE(c.up(p)) << c.name;
        // The next Escape finds no sheet and reaches the page, so backs goes from 0 to 1.
        EXPECT_TRUE(p.host.key(viewkit::Key::escape)) << c.name;
        EXPECT_EQ(p.backs, 1) << c.name << ": without a sheet Escape is the way back";
    }
}

TEST(SettingsView, TheTourStartsAfterTheGuideClosesAndIsRememberedOnlyWhenSaid) {
    struct Case {
        const char* name;
        bool refuse;
        bool askedBefore;
    };
    const Case cases[] = {
        {"said", false, false},
        {"refused", true, false},
        {"refused after an earlier start", true, true},
    };
    for (const auto& c : cases) {
        Page p;
        if (c.askedBefore) {
            // The earlier start uses another store, so the tour counts as asked while the page's
            // own defaults stay without the key.
            platform::MemorySettingsStore elsewhere;
            ASSERT_TRUE(p.tour.begin(p.bubbles, elsewhere));
        }
        // Set only after the earlier start, which must be able to speak.
        p.bubbles.refuse = c.refuse;
        p.press("사용법 다시 보기");
        ASSERT_TRUE(p.view->guide()) << c.name;
        p.press("말풍선으로 따라 하기");
        EXPECT_FALSE(p.view->guide()) << c.name;
        EXPECT_EQ(p.log, std::vector<std::string>{"close popover"}) << c.name;

        // The start is delayed by 0.35 s. At 0.34 s the guide is already closed but nothing has
        // been said or stored; the further 0.01 s sets it off.
        p.queue.advance(0.34s);
        EXPECT_FALSE(p.defaults->value(Tour::seenKey).has_value()) << c.name;
        EXPECT_EQ(p.tour.asked(), c.askedBefore) << c.name;

        p.queue.advance(0.01s);
        // The key is written only if the line was accepted. After a refusal the store stays empty,
        // so the tour does not count as seen.
        EXPECT_EQ(p.defaults->value(Tour::seenKey),
                  c.refuse ? std::nullopt : std::optional(platform::SettingsValue(true)))
            << c.name;
        // A refusal does not undo an earlier start: in the third case asked() stays true and the
        // earlier bubble is still there, although the key is not stored.
        EXPECT_EQ(p.tour.asked(), !c.refuse || c.askedBefore) << c.name;
        EXPECT_EQ(p.bubbles.current().has_value(), !c.refuse || c.askedBefore) << c.name;
    }
}

TEST(SettingsView, TheTourStillStartsWhenThePageIsGone) {
    Page p;
    p.view->startTour();
    // Destroys the page while the start is still waiting in the queue. The host must not be
    // rebuilt after this, because its body function dereferences the view.
    p.view.reset();
    // One second is well past the delay of 0.35 s, so the waiting start runs, and it has to manage
    // without the page.
    p.queue.advance(1s);
    EXPECT_EQ(p.defaults->value(Tour::seenKey), platform::SettingsValue(true));
}
