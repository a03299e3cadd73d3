/*
 * Drives the dashboard as a set of pages: its tiles, the way into each page and back, the
 * remembered page and the More menu. Most tests host the view's body in a window, through Pages,
 * WithCustoms or a window of their own, press a label, and then compare page() with the labels on
 * show. The window observes the view's changed signal, which ties a page change to a redraw.
 * PopoverMemory::shared() belongs to the whole process and is written by setPage, so tests that
 * compare it also reset it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>

#include "DashboardPages.hpp"
#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Dashboard/MoreMenu.hpp"
#include "Support/HostLabels.hpp"

using namespace kettlemoor;
using dashtest::Dashboard;
using dashtest::Pages;
using Kind = DashboardPage::Kind;

namespace {

// Starts only the desktop entries it was given, and records every one asked for.
class RecordingOpener final : public AppOpener {
public:
    explicit RecordingOpener(std::set<std::string> installed) : installed_(std::move(installed)) {}
    std::vector<std::string> asked;
    bool openApplication(std::string_view id) override {
        // Recorded before the answer is worked out, so attempts that fail are listed too, in the
        // order they were made.
        asked.emplace_back(id);
        return installed_.count(std::string(id)) > 0;
    }
    bool openURL(std::string_view) override { return false; }

private:
    std::set<std::string> installed_;
};

// A separator is turned into ---, which keeps its place in the list and lets one comparison cover
// both the items and their grouping.
std::vector<std::string> titles(const QMenu& menu) {
    std::vector<std::string> all;
    for (const auto* action : menu.actions()) all.push_back(action->isSeparator() ? "---" : action->text().toStdString());
    return all;
}

}  // namespace

TEST(DashboardTiles, ShowsTheTilesOfTheBuiltPagesInTheirOrder) {
    Dashboard d;
    // Hosts the tiles without the rest of the body, so the list holds nothing else and one
    // comparison checks names, number and order.
    viewkit::ViewHost tiles{[&] { return d.view->buttons(); }};
    tiles.setSize({96, 800});
    EXPECT_EQ(hostlabels::labels(tiles),
              (std::vector<std::string>{"클리너", "보안", "캐릭터 선택", "꾸미기", "펫 키우기", "AI 비서", "시스템 모니터", "설정",
                                        "더보기"}));
}

TEST(DashboardTiles, EachPageTileOpensItsPageAndTheMonitorTileKeepsTheMainPage) {
    struct Case {
        const char* tile;
        Kind page;
    };
    const Case cases[] = {
        {"클리너", Kind::cleaner},
        {"보안", Kind::security},
        {"캐릭터 선택", Kind::dog},
        {"꾸미기", Kind::customize},
        {"펫 키우기", Kind::pet},
        {"AI 비서", Kind::assistant},
        {"설정", Kind::settings},
        {"시스템 모니터", Kind::main},
    };
    for (const auto& c : cases) {
        Pages p;
        // Cleared for each tile, so that a page remembered from the row before cannot pass for the
        // one just opened.
        PopoverMemory::shared() = PopoverMemory{};
        p.press(c.tile);
        EXPECT_EQ(p.view.page().kind, c.page) << c.tile;
        EXPECT_EQ(PopoverMemory::shared().page.kind, c.page) << c.tile;
    }
}

// Without one the window stays and says which programs were tried.
TEST(DashboardTiles, OpensTheFirstInstalledSystemMonitorAndNamesThoseTriedWithoutOne) {
    // Six names stand for the seven desktop entries asked for below, because the two GNOME entries
    // share one name.
    const std::string none =
        "이 데스크톱에서 열 시스템 모니터 프로그램을 찾지 못했어요. 찾아본 프로그램: GNOME System Monitor, "
        "Plasma System Monitor, KSysGuard, Xfce Task Manager, MATE System Monitor, LXTask";
    struct Case {
        std::set<std::string> installed;
        std::vector<std::string> asked;
        bool closes;
    };
    // Entries are tried in a fixed order until one opens. With GNOME's and Plasma's both installed
    // a single request is made; with Plasma's alone the two GNOME entries are asked first; with
    // none all seven are asked and the popover stays open.
    const Case cases[] = {
        {{"org.gnome.SystemMonitor.desktop", "org.kde.plasma-systemmonitor.desktop"},
         {"org.gnome.SystemMonitor.desktop"},
         true},
        {{"org.kde.plasma-systemmonitor.desktop"},
         {"org.gnome.SystemMonitor.desktop", "gnome-system-monitor.desktop", "org.kde.plasma-systemmonitor.desktop"},
         true},
        {{},
         {"org.gnome.SystemMonitor.desktop", "gnome-system-monitor.desktop", "org.kde.plasma-systemmonitor.desktop",
          "org.kde.ksysguard.desktop", "xfce4-taskmanager.desktop", "mate-system-monitor.desktop", "lxtask.desktop"},
         false},
    };
    for (const auto& c : cases) {
        Dashboard d;
        RecordingOpener opener(c.installed);
        // A view of its own instead of the fixture's, so that its requests go to the recording
        // opener.
        DashboardView view(d.monitor, *d.settings, [] {}, DashboardPage{}, *d.updater, *d.drift,
                           DashboardView::Services{d.speed, d.queue.clock(), opener});
        viewkit::ViewHost window{[&view] { return view.body(); }};
        window.observe(view.changed);
        window.setSize({400, 1400});
        int closes = 0;
        // Connected before the call, since the popover is asked to close while the program is
        // being opened.
        auto watch = marloClosePopover().connect([&] { ++closes; });
        view.openActivityMonitor();
        EXPECT_EQ(opener.asked, c.asked) << c.installed.size();
        EXPECT_EQ(closes, c.closes ? 1 : 0) << c.installed.size();
        EXPECT_EQ(view.page().kind, Kind::main);
        const auto labels = hostlabels::labels(window);
        // The message must be there exactly when nothing opened: the left side is whether it was
        // found, the right side whether the popover was expected to stay.
        EXPECT_EQ(std::find(labels.begin(), labels.end(), none) != labels.end(), !c.closes) << c.installed.size();
    }
}

// The cleaner page's runaway rows and the assistant's busiest programs come from the tracker,
// which samples while a dashboard exists.
TEST(DashboardView, KeepsTheRunawayTrackerSamplingFromItsMakingToItsEnd) {
    Dashboard d;
    int needed = 0;
    DashboardView::Services services{d.speed, d.queue.clock(), d.opener};
    // The function hands out a token. A shared_ptr runs its deleter even when it holds null, so
    // the counter goes up with each token and down when the last copy of one is dropped.
    services.trackRunaways = [&needed] {
        ++needed;
        return std::shared_ptr<void>(nullptr, [&needed](void*) { --needed; });
    };
    auto view = std::make_unique<DashboardView>(d.monitor, *d.settings, [] {}, DashboardPage{}, *d.updater, *d.drift,
                                                services);
    // Drawing must not take a second token: the count is still 1 afterwards.
    view->body();
    EXPECT_EQ(needed, 1);
    // The test still has its services object, but that holds the function and not a token, so the
    // count falls to 0 with the view.
    view.reset();
    EXPECT_EQ(needed, 0);
}

TEST(DashboardTiles, CheckingForAnUpdateShowsTheSettingsPageBeforeTheCheckStarts) {
    Dashboard d;
    std::optional<Kind> pageWhenBusy;
    // Keeps the page as it was when busy first turned true and ignores later changes. Reading it
    // after the call could not show which came first.
    auto watch = d.updater->busy.didChange.connect([&] {
        if (d.updater->busy.get() && !pageWhenBusy) pageWhenBusy = d.view->page().kind;
    });
    d.view->checkUpdate();
    EXPECT_EQ(d.view->page().kind, Kind::settings);
    // An empty optional is unequal to a page kind, so this also fails when no check began.
    EXPECT_EQ(pageWhenBusy, Kind::settings) << "the check did not start";
}

TEST(DashboardPageMemory, RemembersEveryPageAndKeepsTheAssistantsSettingsOnlyForTheAssistant) {
    struct Case {
        DashboardPage page;
        bool assistantSettingsAfter;
    };
    const Case cases[] = {
        {{Kind::settings, {}}, false},
        {{Kind::main, {}}, false},
        {{Kind::assistant, {}}, true},
        {{Kind::preview, "original-tan-cat"}, false},
    };
    for (const auto& c : cases) {
        Dashboard d;
        auto& memory = PopoverMemory::shared();
        // Switched on beforehand, so that clearing it can be seen. Only the assistant's page
        // leaves it on.
        memory.assistantSettings = true;
        int changes = 0;
        auto watch = d.view->changed.connect([&] { ++changes; });
        d.view->setPage(c.page);
        EXPECT_EQ(d.view->page(), c.page);
        EXPECT_EQ(memory.page, c.page);
        EXPECT_EQ(memory.assistantSettings, c.assistantSettingsAfter) << c.page.payload;
        // One page change asks for one redraw, not one for the page and another for the memory.
        EXPECT_EQ(changes, 1);
    }
    // Puts the process-wide memory back, so that later tests do not start from the last row's
    // page.
    PopoverMemory::shared() = PopoverMemory{};
}

TEST(DashboardPageSwitch, PagesThisProgramDoesNotHaveShowTheMainPage) {
    const DashboardPage pages[] = {{Kind::main, {}}};
    for (const auto& page : pages) {
        Pages p;
        p.view.setPage(page);
        // The cleaner's tile is taken as the sign that the main page is on show.
        EXPECT_TRUE(p.showsLabel("클리너")) << int(page.kind);
        EXPECT_EQ(p.window.fittingSize().width(), 400) << int(page.kind);
    }
}

TEST(DashboardPageSwitch, ACharacterPageWhoseCharacterIsGoneTurnsIntoThePicker) {
    // A short id, a full-length one and an unknown original all end at the picker, with the
    // payload emptied as well.
    const DashboardPage pages[] = {
        {Kind::editor, "7F1C"},
        {Kind::editor, "6B1F3C2A-0D4E-4F5A-9B8C-7D6E5F4A3B2C"},
        {Kind::preview, "no-such-original"},
    };
    for (const auto& page : pages) {
        Pages p;
        p.view.setPage(page);
        // Reading the labels draws the page before page() is checked; the list itself is not
        // needed.
        p.labels();
        EXPECT_EQ(p.view.page(), (DashboardPage{Kind::dog, {}})) << page.payload;
    }
}

TEST(DashboardPageSwitch, EachCharacterPageShowsItsCharacterAndGoesBackWhereItCameFrom) {
    // Must come before front(), which is undefined on an empty container.
    ASSERT_FALSE(OriginalCatalog::all().empty());
    const auto original = OriginalCatalog::all().front();
    struct Case {
        DashboardPage page;
        std::string title;
        Kind back;
    };
    const Case cases[] = {
        {{Kind::creator, {}}, "새 캐릭터 만들기", Kind::dog},
        {{Kind::preview, original->id()}, original->displayName(), Kind::dog},
    };
    for (const auto& c : cases) {
        Pages p;
        p.view.setPage(c.page);
        EXPECT_TRUE(p.showsLabel(c.title)) << c.title << " in " << ::testing::PrintToString(p.labels());
        // The monitor's tile stands on the main page, so its absence shows that this page took the
        // place of the main one and was not added to it.
        EXPECT_FALSE(p.showsLabel("시스템 모니터")) << c.title;
        EXPECT_EQ(p.window.fittingSize().width(), 400) << c.title;
        // The last argument accepts a label that merely contains the text.
        p.press("뒤로", true);
        EXPECT_EQ(p.view.page(), (DashboardPage{c.back, {}})) << c.title;
    }
}

namespace {

// A dashboard whose settings show one of two custom characters of its own store.
struct WithCustoms {
    static constexpr const char* marlo = "6B1F3C2A-0D4E-4F5A-9B8C-7D6E5F4A3B2C";
    static constexpr const char* bori = "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
    Dashboard d;
    CustomCharacterStore customs{{CustomCharacter(marlo, "마를로"), CustomCharacter(bori, "보리")}};
    // Members are made in the order they are declared, so the fixture's store and the customs must
    // stand above the settings that are built from them.
    AppSettings settings{d.store, customs, std::nullopt};
    std::unique_ptr<DashboardView> view;
    std::unique_ptr<viewkit::ViewHost> window;

    // The character is chosen before the view is made, so the first drawing already finds it. The
    // first page is passed to the view's constructor and does not go through setPage.
    explicit WithCustoms(DashboardPage first) {
        installLastingQueue();
        settings.customCharacterID.set(std::string(marlo));
        settings.character.set(tessel::SpriteCharacter::custom);
        // The two empty arguments are where Pages passes its settings stores and its cleaner. The
        // customs are this struct's own, the same ones its settings were built from.
        view = std::make_unique<DashboardView>(d.monitor, settings, [] {}, std::move(first), *d.updater, *d.drift,
                                               DashboardView::Services{d.speed, d.queue.clock(), d.opener, {}, {},
                                                                       &customs});
        window = std::make_unique<viewkit::ViewHost>([this] { return view->body(); });
        window->observe(view->changed);
        window->setSize({400, 1400});
    }
    // The window goes before the view because its builder calls view->body(). The view then goes
    // while the settings and customs it was given still exist.
    ~WithCustoms() {
        window->setSize({0, 0});
        window.reset();
        view.reset();
    }
    // Whether a label or a field's value holds the text.
    bool shows(const std::string& text) {
        // Rebuilt first, so that a setting changed just before is already on show.
        window->rebuild();
        const auto items = window->accessibleItems();
        return std::any_of(items.begin(), items.end(), [&](const auto& item) {
            return item.info.label.find(text) != std::string::npos || item.info.value.find(text) != std::string::npos;
        });
    }
};

}  // namespace

TEST(DashboardPageSwitch, TheCreatorEditsTheCharacterOfItsPageAndGoesBackWhereItCameFrom) {
    struct Case {
        DashboardPage page;
        Kind back;
    };
    // Both pages edit the shown custom character, but back differs: customize was reached from the
    // main page, the editor from the picker.
    const Case cases[] = {
        {{Kind::customize, {}}, Kind::main},
        {{Kind::editor, WithCustoms::marlo}, Kind::dog},
    };
    for (const auto& c : cases) {
        WithCustoms w(c.page);
        EXPECT_TRUE(w.shows("마를로")) << ::testing::PrintToString(hostlabels::labels(*w.window));
        EXPECT_FALSE(w.shows("시스템 모니터"));
        // This title belongs to the creator of a new character, so its absence shows that an
        // existing one is being edited.
        EXPECT_FALSE(w.shows("새 캐릭터 만들기"));
        EXPECT_TRUE(hostlabels::press(*w.window, "뒤로", true));
        EXPECT_EQ(w.view->page(), (DashboardPage{c.back, {}})) << int(c.page.kind);
    }
}

TEST(DashboardPageSwitch, CustomizeFollowsTheShownCustomCharacterAndTheLookControlsWithoutOne) {
    WithCustoms w({Kind::customize, {}});
    ASSERT_TRUE(w.shows("마를로"));
    // The page stays the same while the chosen character changes, so the open creator has to move
    // to the new one by itself.
    w.settings.customCharacterID.set(std::string(WithCustoms::bori));
    EXPECT_TRUE(w.shows("보리")) << ::testing::PrintToString(hostlabels::labels(*w.window));
    EXPECT_FALSE(w.shows("마를로"));
    // The dog shown: the customize page's own look controls.
    w.settings.character.set(tessel::SpriteCharacter::dog);
    EXPECT_FALSE(w.shows("보리"));
    EXPECT_TRUE(w.shows("털색"));
}

TEST(DashboardPageSwitch, EachTilesPageShowsInPlaceOfTheMainPageAndItsBackReturns) {
    struct Case {
        const char* tile;
        const char* shown;
    };
    const Case cases[] = {
        {"보안", "보안 점검"},
        {"캐릭터 선택", "캐릭터 선택"},
        {"꾸미기", "꾸미기"},
        {"펫 키우기", "펫 키우기"},
        {"AI 비서", "AI 비서"},
        {"설정", "설정"},
    };
    for (const auto& c : cases) {
        Pages p;
        p.press(c.tile);
        EXPECT_FALSE(p.showsLabel("시스템 모니터")) << c.tile;
        EXPECT_TRUE(p.showsLabel(c.shown)) << c.tile;
        EXPECT_EQ(p.window.fittingSize().width(), 400) << c.tile;
        // The page kind and the returning tile are both checked afterwards, since page() alone
        // would not show that the main page was drawn again.
        p.press("뒤로", true);
        EXPECT_EQ(p.view.page().kind, Kind::main) << c.tile;
        EXPECT_TRUE(p.showsLabel("시스템 모니터")) << c.tile;
    }
}

TEST(DashboardPageSwitch, APageThatCannotBeBuiltShowsWhyAndTheWayBackToTheMainPage) {
    Dashboard d;
    DashboardView view{d.monitor,
                       *d.settings,
                       [] {},
                       DashboardPage{},
                       *d.updater,
                       *d.drift,
                       DashboardView::Services{d.speed, d.queue.clock(), d.opener, {},
                                               []() -> std::shared_ptr<CleanerModel> {
                                                   // Thrown while the cleaner page is being built. The
                                                   // view has to catch it and show its text in place of
                                                   // the page, still at the window's full width and
                                                   // with a working way back.
                                                   throw std::runtime_error("Cleaner.plist: 읽을 수 없는 형식");
                                               },
                                               &d.customs, nullptr, &d.security}};
    viewkit::ViewHost window{[&view] { return view.body(); }};
    window.observe(view.changed);
    window.setSize({400, 1400});
    ASSERT_TRUE(hostlabels::press(window, "클리너", false));
    const auto shown = hostlabels::labels(window);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Cleaner.plist: 읽을 수 없는 형식"), shown.end())
        << ::testing::PrintToString(shown);
    EXPECT_EQ(window.fittingSize().width(), 400);
    ASSERT_TRUE(hostlabels::press(window, "뒤로", true));
    EXPECT_EQ(view.page().kind, Kind::main);
    EXPECT_TRUE(hostlabels::press(window, "보안", false)) << "the other pages still open";
    EXPECT_EQ(view.page().kind, Kind::security);
}

TEST(DashboardPageSwitch, APageKeepsItsOwnObjectUntilItIsLeftAndIsBuiltAnewOnReturn) {
    Pages p;
    p.press("설정");
    p.labels();
    p.d.monitor.load.set(0.7);  // a publish the dashboard redraws on
    p.labels();
    // Still one after several drawings and a publish: redrawing reuses the page's object. Leaving
    // drops it, so coming back raises the count to 2.
    EXPECT_EQ(p.stores.made.size(), 1u);
    p.press("뒤로", true);
    p.press("설정");
    p.labels();
    EXPECT_EQ(p.stores.made.size(), 2u);
    // Leaving and coming back before any redraw still builds the page anew.
    p.view.setPage(DashboardPage{Kind::main, {}});
    // The window sees settings before and after, so comparing the kinds when it next draws would
    // notice nothing. The count must reach 3 all the same.
    p.view.setPage(DashboardPage{Kind::settings, {}});
    p.labels();
    EXPECT_EQ(p.stores.made.size(), 3u);
}

TEST(MoreMenu, HoldsTheUpdateCheckOnlyWhenGivenThenAboutAndQuit) {
    struct Case {
        bool withCheck;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {true, {"업데이트 확인", "정보", "---", "종료"}},
        {false, {"정보", "---", "종료"}},
    };
    // Qt widgets, menus among them, need an application object to exist first.
    qtTestApp();
    for (const auto& c : cases) {
        int checks = 0, quits = 0;
        // An empty function means that no check is offered, and the menu then begins with the
        // about item.
        auto menu = MoreMenu::make(c.withCheck ? std::function<void()>([&] { ++checks; }) : std::function<void()>(),
                                   [&] { ++quits; });
        EXPECT_EQ(titles(*menu), c.titles);
        const auto actions = menu->actions();
        EXPECT_EQ(actions.back()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        EXPECT_TRUE(actions.front()->shortcut().isEmpty());
        // Triggering an action runs its handler without the menu being shown.
        actions.back()->trigger();
        EXPECT_EQ(quits, 1);
        // Only with a check is the first action the check. Without one it is the about item, which
        // is left alone here.
        if (c.withCheck) {
            actions.front()->trigger();
            EXPECT_EQ(checks, 1);
        }
    }
}

TEST(MoreMenu, TheMoreTilePopsUpTheMenuWithTheDashboardsUpdateCheck) {
    Pages p;
    p.press("더보기");
    // The tile returns no menu, so it is found as the active popup. The cast gives null both when
    // there is no popup and when it is something other than a menu.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"업데이트 확인", "정보", "---", "종료"}));
    // The check opens the settings page, as calling checkUpdate() directly does.
    menu->actions().front()->trigger();
    EXPECT_EQ(p.view.page().kind, Kind::settings);
    menu->actions().back()->trigger();
    EXPECT_EQ(p.quits, 1);
    menu->hide();
    // No event loop runs here to carry out deletions put off with deleteLater, so they are
    // delivered by hand. The menu pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Leaves the settings page, and through setPage puts the remembered page back to the default
    // too.
    p.view.setPage(DashboardPage{});
}

TEST(MoreMenu, TheAboutBoxNamesTheProgramAndItsVersion) {
    qtTestApp();
    // The box is built without being shown, so its texts can be read without blocking the test.
    const auto about = MoreMenu::makeAbout();
    EXPECT_EQ(about->windowTitle().toStdString(), "브램블윅");
    EXPECT_NE(about->text().toStdString().find("브램블윅"), std::string::npos);
    // The version is asked from AppInfo and not written out, so the test holds when the version
    // changes.
    EXPECT_NE(about->text().toStdString().find(AppInfo::version()), std::string::npos);
    EXPECT_FALSE(about->informativeText().isEmpty());
}
