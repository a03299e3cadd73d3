/*
 * Builds the shared friend menu from hooks that the fixture controls, then reads its actions and
 * triggers them. FriendMenu::services() is global: SetUp fills it before a menu is built, and
 * TearDown clears it because the hooks capture the fixture. A choice passes from a QAction through
 * the manual queue to a hook, which appends to calls, so nothing shows up there until
 * runPending(). The last test opens a real popup and needs the Qt event loop as well.
 */
#include "Kettlemoor/App/Kit/FriendMenu.hpp"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

// The shared menu over hooks the test controls; the main queue is a manual one.
struct MenuFixture : ::testing::Test {
    platform::ManualQueue queue;
    bool rugOn = true;
    bool focusRunning = false;
    bool socialOn = false;
    std::vector<std::string> calls;

    void SetUp() override {
        qtTestApp();
        FriendMenu::Services& s = FriendMenu::services();
        // Start from empty services so that a hook set by an earlier test, such as closeQuickAsk,
        // cannot carry over.
        s = {};
        s.queue = &queue;
        // The setter records the request and leaves rugOn alone, so a test decides separately what
        // state the menu reads next.
        s.toggles = [this] {
            return std::vector<DesktopToggle>{
                {"바탕화면 러그", [this] { return rugOn; }, [this](bool on) { calls.push_back(on ? "rug on" : "rug off"); }}};
        };
        s.focusRunning = [this] { return focusRunning; };
        s.startFocus = [this] { calls.push_back("focus start"); };
        s.stopFocus = [this] { calls.push_back("focus stop"); };
        s.socialOn = [this] { return socialOn; };
        s.socialItems = [] { return std::vector<QAction*>{FriendMenu::item("친구 추가…", false, [] {})}; };
        s.startPlay = [this] { calls.push_back("play"); };
    }
    void TearDown() override { FriendMenu::services() = {}; }

    // Separators become "---", so one comparison covers both order and grouping.
    static std::vector<std::string> titles(const QMenu* menu) {
        std::vector<std::string> out;
        for (QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "---" : a->text().toStdString());
        return out;
    }
    // Gives null for an unknown title and also for an entry that has no submenu.
    static QMenu* sub(const QMenu* menu, const std::string& title) {
        for (QAction* a : menu->actions())
            if (a->text().toStdString() == title) return a->menu();
        return nullptr;
    }
    // Looks at one level and does not descend into submenus, so callers pass the submenu that
    // holds the entry. The menu must not be null.
    static QAction* find(const QMenu* menu, const std::string& title) {
        for (QAction* a : menu->actions())
            if (a->text().toStdString() == title) return a;
        return nullptr;
    }
};

}  // namespace

TEST_F(MenuFixture, PutsTheCallersItemsAboveTheSharedPart) {
    // The caller owns the menu that build() returns. With no items of its own it also gets no
    // leading separator.
    std::unique_ptr<QMenu> bare(FriendMenu::build({}));
    EXPECT_EQ(titles(bare.get()), (std::vector<std::string>{"오늘의 운세", "데스크톱 친구", "설정 열기"}));

    std::unique_ptr<QMenu> own(FriendMenu::build({FriendMenu::item("커서 친구 쉬게 하기", false, [] {})}));
    EXPECT_EQ(titles(own.get()),
              (std::vector<std::string>{"커서 친구 쉬게 하기", "---", "오늘의 운세", "데스크톱 친구", "설정 열기"}));

    QMenu* desktop = sub(own.get(), "데스크톱 친구");
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(titles(desktop), (std::vector<std::string>{"바탕화면 러그", "---", "후원 친구 지금 보기", "집중 시작",
                                                         "숨 고르기 (30초)", "놀이", "포스트잇 붙이기"}));
    EXPECT_TRUE(find(desktop, "바탕화면 러그")->isChecked());
    QMenu* play = sub(desktop, "놀이");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(titles(play), (std::vector<std::string>{"놀이 모드 시작", "별 줍기", "2인 대결", "---", "---", "점심 뽑기",
                                                      "그룹 뽑기…"}));
}

TEST_F(MenuFixture, SocialFriendsAppearOnlyWhileTheHubRuns) {
    std::unique_ptr<QMenu> off(FriendMenu::build({}));
    EXPECT_EQ(find(sub(off.get(), "데스크톱 친구"), "친구 추가…"), nullptr);
    // The hook is asked while a menu is built, so the change shows in a new menu.
    socialOn = true;
    std::unique_ptr<QMenu> on(FriendMenu::build({}));
    EXPECT_NE(find(sub(on.get(), "데스크톱 친구"), "친구 추가…"), nullptr);
}

TEST_F(MenuFixture, ChoicesRunLaterOnTheMainQueueWithTheStateOfTheMomentOfTheClick) {
    std::unique_ptr<QMenu> menu(FriendMenu::build({}));
    QMenu* desktop = sub(menu.get(), "데스크톱 친구");
    find(desktop, "바탕화면 러그")->trigger();
    EXPECT_TRUE(calls.empty()) << "never inside the menu's own handling";
    // The queued task asks for the state when it runs and passes on the opposite: false gives "rug
    // on". Reading it at build or trigger time, when it was true, would give "rug off".
    rugOn = false;  // switched off elsewhere while the menu was open
    queue.runPending();
    EXPECT_EQ(calls, (std::vector<std::string>{"rug on"}));

    find(desktop, "집중 시작")->trigger();
    // Two choices wait in the queue together and must run in the order they were triggered.
    find(sub(desktop, "놀이"), "놀이 모드 시작")->trigger();
    queue.runPending();
    EXPECT_EQ(calls, (std::vector<std::string>{"rug on", "focus start", "play"}));

    focusRunning = true;
    std::unique_ptr<QMenu> again(FriendMenu::build({}));
    QAction* stop = find(sub(again.get(), "데스크톱 친구"), "집중 그만하기");
    ASSERT_NE(stop, nullptr);
    stop->trigger();
    // The menu and its actions are destroyed while the task is still queued, so the task must not
    // depend on them.
    again.reset();
    queue.runPending();
    EXPECT_EQ(calls.back(), "focus stop") << "a scheduled run still happens after the menu is gone";
}

TEST_F(MenuFixture, IsOpenExactlyWhileTheMenuIsShown) {
    // A window an earlier case closed can leave an activation change queued, which would close
    // the menu as soon as it pops.
    QApplication::processEvents();
    bool openWhileShown = false;
    FriendMenu::services().closeQuickAsk = [this] { calls.push_back("quick ask closed"); };
    // Set up before pop(), which does not return until the menu closes; the timer fires inside the
    // menu's own event loop. Closing the popup there is what lets the test go on.
    QTimer::singleShot(50, [&] {
        openWhileShown = FriendMenu::isOpen;
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    FriendMenu::pop({}, QPoint(10, 10));
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(FriendMenu::isOpen);
    EXPECT_EQ(calls, (std::vector<std::string>{"quick ask closed"}));
}
