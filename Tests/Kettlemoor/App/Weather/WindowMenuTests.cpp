/*
 * Builds the weather window's menu, chooses items the way a user would and then looks at the
 * window, the service and the store for the effect. Triggering an action only queues its work, so
 * choose() also runs the harness's queue. Titles and check marks belong to the moment the menu was
 * built, so a test calls open() again to see a change. Items are looked up by their visible
 * titles, so a changed title breaks the lookup.
 */
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Support/QtTestApp.hpp"
#include "WindowTestSupport.hpp"

using namespace kettlemoor;

namespace {

// Owns the actions that menuItems() hands out. Pointers from find() or inSubmenu() are good only
// until the next open(), which deletes the old batch.
struct WindowMenu : ::testing::Test {
    weathertest::WindowHarness h;
    std::vector<QAction*> items;

    void SetUp() override {
        qtTestApp();
        // The services are shared by all menus in the process, so they are cleared first and then
        // pointed at this test's queue. TearDown() clears them again before that queue is
        // destroyed.
        FriendMenu::services() = {};
        FriendMenu::services().queue = &h.queue;
        h.make();
    }
    void TearDown() override {
        for (QAction* a : items) delete a;
        FriendMenu::services() = {};
    }

    const std::vector<QAction*>& open() {
        for (QAction* a : items) delete a;
        items = h.window->menuItems();
        return items;
    }
    static std::string title(const QAction* a) { return a->isSeparator() ? "---" : a->text().toStdString(); }
    QAction* find(const std::string& name) {
        for (QAction* a : items)
            if (title(a) == name) return a;
        return nullptr;
    }
    static std::vector<std::string> marked(const QAction* submenu) {
        std::vector<std::string> out;
        for (const QAction* a : submenu->menu()->actions())
            if (a->isChecked()) out.push_back(title(a));
        return out;
    }
    // Chooses an item as the menu does: its action runs once the queue turns.
    void choose(QAction* a) {
        // A title that isn't found arrives here as null and fails the test. The assertion leaves
        // only this helper; the test body goes on.
        ASSERT_NE(a, nullptr);
        a->trigger();
        h.queue.runPending();
    }
    QAction* inSubmenu(const std::string& submenu, const std::string& name) {
        QAction* sub = find(submenu);
        if (!sub) return nullptr;
        for (QAction* a : sub->menu()->actions())
            if (title(a) == name) return a;
        return nullptr;
    }
};

}  // namespace

TEST_F(WindowMenu, HoldsTheWindowsThirteenItemsInOrder) {
    open();
    std::vector<std::string> titles;
    for (const QAction* a : items) titles.push_back(title(a));
    const std::string city = h.service.city().get().name;
    // Thirteen counts the three separators. The summary and the city's name come from the service,
    // so the expected titles are built from it too.
    EXPECT_EQ(titles, (std::vector<std::string>{h.service.summary(), "---", "도시 바꾸기 (" + city + ")", "날씨 미리보기",
                                                 "밤으로 보기", "---", "받침 색", "온도 보이기", "창 크기",
                                                 "항상 위에 두기", "위치 초기화", "---", "날씨 창문 닫기"}));
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(marked(find("받침 색")), std::vector<std::string>{"크림"});
    EXPECT_EQ(marked(find("창 크기")), std::vector<std::string>{"100% 보통"});
    EXPECT_EQ(marked(find("날씨 미리보기")), std::vector<std::string>{"실제 날씨"});
    EXPECT_EQ(marked(find(titles[2])), std::vector<std::string>{city});
    EXPECT_TRUE(find("온도 보이기")->isChecked());
    EXPECT_TRUE(find("항상 위에 두기")->isChecked());
    EXPECT_FALSE(find("밤으로 보기")->isChecked());
}

TEST_F(WindowMenu, TheCitySubmenuListsThePresetsThenTheSearch) {
    open();
    const QMenu* cities = find("도시 바꾸기 (" + h.service.city().get().name + ")")->menu();
    const auto& presets = WeatherCity::presets();
    // The two extra entries are the separator and the search item.
    ASSERT_EQ(cities->actions().size(), qsizetype(presets.size() + 2));
    for (std::size_t i = 0; i < presets.size(); ++i) EXPECT_EQ(title(cities->actions()[qsizetype(i)]), presets[i].name);
    EXPECT_TRUE(cities->actions()[qsizetype(presets.size())]->isSeparator());
    EXPECT_EQ(title(cities->actions().back()), "다른 도시 검색…");

    choose(cities->actions()[2]);
    EXPECT_EQ(h.service.city().get(), presets[2]);
    // The submenu's own title carries the city's name, so it has to be rebuilt and found under the
    // new name.
    open();
    EXPECT_EQ(marked(find("도시 바꾸기 (" + presets[2].name + ")")), std::vector<std::string>{presets[2].name});
}

TEST_F(WindowMenu, ChoicesChangeWhatTheyNameAndMarkOnlyTheirChoice) {
    open();
    choose(inSubmenu("날씨 미리보기", "눈"));
    EXPECT_EQ(h.service.preview().get(), WeatherKind::snow);
    choose(inSubmenu("받침 색", "민트"));
    choose(inSubmenu("창 크기", "200% 크게"));
    open();
    EXPECT_EQ(marked(find("날씨 미리보기")), std::vector<std::string>{"눈"});
    EXPECT_EQ(marked(find("받침 색")), std::vector<std::string>{"민트"});
    EXPECT_EQ(marked(find("창 크기")), std::vector<std::string>{"200% 크게"});
    EXPECT_EQ(h.store->string("weatherTheme"), "mint");
    // The step is stored, not the label: "200% 크게" is step 6.
    EXPECT_EQ(h.store->integer("weatherSize"), 6);
    choose(inSubmenu("날씨 미리보기", "실제 날씨"));
    EXPECT_EQ(h.service.preview().get(), std::nullopt);
}

TEST_F(WindowMenu, AStepOutsideTheRangeMarksNoSize) {
    h.store->set("weatherSize", 9);
    // SetUp() already made a window from an empty store; a new one is needed to read the 9. Labels
    // clamp to the largest size, but the mark doesn't, so not even "200% 크게" is checked.
    h.make();
    open();
    EXPECT_TRUE(marked(find("창 크기")).empty());
}

TEST_F(WindowMenu, SwitchesFlipTheValueTheyFindWhenChosen) {
    open();
    QAction* temp = find("온도 보이기");
    QAction* top = find("항상 위에 두기");
    QAction* night = find("밤으로 보기");
    // Changed after the menu was built: the switch flips the value of the moment it runs.
    h.window->setShowTemp(false);
    // The menu was built while the temperature showed. An action that had remembered that value
    // would leave it off; flipping the present false turns it on.
    choose(temp);
    EXPECT_TRUE(h.window->showTemp());
    choose(top);
    EXPECT_FALSE(h.window->onTop());
    EXPECT_EQ(h.store->boolean("weatherOnTop"), false);
    choose(night);
    EXPECT_TRUE(h.service.previewNight().get());
}

TEST_F(WindowMenu, CloseOnlyStoresTheSwitchOff) {
    h.window->setOn(true);
    open();
    // Taken after setOn(true) has stored its key, so an equal list afterwards shows that closing
    // adds no other key, such as a position.
    const auto keysBefore = h.store->keys();
    choose(find("날씨 창문 닫기"));
    EXPECT_FALSE(h.window->on());
    EXPECT_EQ(h.store->boolean("weatherWindow"), false);
    EXPECT_EQ(h.store->keys(), keysBefore);
}

TEST_F(WindowMenu, AChoiceMadeAfterTheWindowIsGoneDoesNothing) {
    open();
    QAction* close = find("날씨 창문 닫기");
    close->trigger();
    // The choice is already queued when the window goes, so its work runs with no window left to
    // switch off.
    h.window.reset();
    h.queue.runPending();
    EXPECT_FALSE(h.store->has("weatherWindow"));
}
