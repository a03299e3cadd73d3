/*
 * Builds the rug's context menu on an in-memory store and checks its entries, its check marks and
 * what choosing an entry changes. Triggering an entry only posts work to a queue, so each test
 * runs the queue before it looks at the store or the recorded actions. The last test follows a
 * picked photo through its two hand-overs, first to a background job that saves it and then back
 * to the main queue, where the settings change and the result is reported.
 */
#include "Kettlemoor/App/Rug/RugMenu.hpp"

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

struct RugMenuFixture : ::testing::Test {
    struct App {
        App() { qtTestApp(); }
    } app;
    platform::ManualQueue queue;
    RugStore store{std::make_shared<platform::MemorySettingsStore>()};
    RugMenu::Choices choices{{RugFace::character, RugFace::stripes},
                             {{std::nullopt, "지금 캐릭터"}, {std::string("fox"), "여우"}},
                             {FocusTheme::strawberry, FocusTheme::sky}};
    std::vector<std::string> ran;
    std::vector<QAction*> items;

    void SetUp() override { FriendMenu::services().queue = &queue; }
    // The entries belong to the fixture, so the ones left from the last build are deleted here.
    // The queue pointer is global and must not outlive the fixture's queue.
    void TearDown() override {
        for (QAction* a : items) delete a;
        FriendMenu::services().queue = nullptr;
    }
    // Check marks show the settings as they were when the menu was built, so a test calls this
    // again after a change before it reads them.
    void build() {
        for (QAction* a : items) delete a;
        items = RugMenu::items(store, choices,
                               {[this] { ran.push_back("smooth"); }, [this] { ran.push_back("centre"); },
                                [this] { ran.push_back("photo"); }});
    }
    QAction* top(const std::string& title) {
        for (QAction* a : items)
            if (a->text().toStdString() == title) return a;
        // ADD_FAILURE records the problem without returning, which lets a function that returns a
        // value use it; the ASSERT macros work only in void functions.
        ADD_FAILURE() << "no entry " << title;
        return nullptr;
    }
    // The entries of a submenu as "title" or "title ✓".
    std::vector<std::string> submenu(const std::string& title) {
        std::vector<std::string> out;
        for (QAction* a : top(title)->menu()->actions())
            out.push_back(a->text().toStdString() + (a->isChecked() ? " ✓" : ""));
        return out;
    }
    void choose(const std::string& menu, const std::string& entry) {
        for (QAction* a : top(menu)->menu()->actions())
            if (a->text().toStdString() == entry) a->trigger();
        queue.runPending();
    }
    void set(const std::function<void(RugPrefs&)>& change) {
        RugPrefs p = store.prefs.get();
        change(p);
        store.prefs.set(p);
    }
};

}  // namespace

TEST_F(RugMenuFixture, SubmenusListTheirChoicesWithTheCurrentOneChecked) {
    set([](RugPrefs& p) { p.shape = RugShape::character; });  // no finish stored: looks real
    build();
    struct Case {
        const char* menu;
        std::vector<std::string> entries;
    };
    // Apart from the shape set above, the checked entries are those of the default settings. The
    // real finish is checked because the character shape has no finish stored.
    const Case cases[] = {
        {"러그 그림", {"캐릭터 ✓", "줄무늬"}},
        {"러그 캐릭터", {"지금 캐릭터 ✓", "여우"}},
        {"러그 색", {"🍓 딸기우유 ✓", "☁️ 하늘"}},
        {"러그 모양", {"네모", "캐릭터 모양 ✓"}},
        {"러그 질감", {"기본", "리얼 ✓"}},
        {"러그 크기", {"작게", "보통 ✓", "크게", "아주 크게"}},
        {"부드러움", {"빳빳", "보통 ✓", "흐물"}},
    };
    for (const Case& c : cases) EXPECT_EQ(submenu(c.menu), c.entries) << c.menu;
}

TEST_F(RugMenuFixture, ChoosingAnEntryWritesOnlyItsFieldAfterTheMenuReturns) {
    set([](RugPrefs& p) {
        p.on = true;
        p.shape = RugShape::character;
    });
    build();
    choose("러그 질감", "기본");
    // Clearing the field would not do: with the character shape an empty finish shows as real
    // again, as the test above relies on.
    EXPECT_EQ(store.prefs.get().finish, RugFinish::plain) << "plain is stored explicitly";
    build();
    EXPECT_EQ(submenu("러그 질감"), (std::vector<std::string>{"기본 ✓", "리얼"}));

    RugPrefs before = store.prefs.get();
    // All three choices come from one menu, built before any of them. Each must change its field
    // in the settings as they are now; writing back settings copied at build time would undo the
    // choice before it.
    choose("러그 캐릭터", "여우");
    choose("러그 색", "☁️ 하늘");
    choose("러그 크기", "아주 크게");
    RugPrefs expected = before;
    expected.character = "fox";
    expected.color = FocusTheme::sky;
    expected.size = RugSize::huge;
    // Comparing the whole settings also shows that no other field was touched.
    EXPECT_EQ(store.prefs.get(), expected);

    build();
    choose("러그 캐릭터", "지금 캐릭터");
    EXPECT_EQ(store.prefs.get().character, std::nullopt);
}

TEST_F(RugMenuFixture, PlainEntriesRunTheirActionsAndPutAwayTurnsTheRugOff) {
    set([](RugPrefs& p) { p.on = true; });
    build();
    int announced = 0;
    auto watch = store.willChange.connect([&] { ++announced; });
    for (const char* title : {"빳빳하게 펼치기", "러그를 화면 가운데로", "내 이미지로 러그…"}) top(title)->trigger();
    EXPECT_TRUE(ran.empty()) << "actions run on the main queue, after the menu";
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"smooth", "centre", "photo"}));
    // None of the three actions touches the settings here, as they only add to ran. Putting the
    // rug away below is the one change that is announced.
    EXPECT_EQ(announced, 0);

    top("러그 치우기")->trigger();
    queue.runPending();
    EXPECT_FALSE(store.prefs.get().on);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(items[items.size() - 2]->isSeparator()) << "a separator before the last entry";
}

TEST_F(RugMenuFixture, APickedPhotoIsStoredInTheBackgroundThenPrintedOnTheRug) {
    struct Case {
        const char* name;
        std::optional<std::string> problem;
        RugFace faceAfter;
        int announcements;
    };
    const Case cases[] = {
        {"stored", std::nullopt, RugFace::photo, 2},
        {"refused", std::string("사진이 너무 커요"), RugFace::stripes, 0},
    };
    for (const Case& c : cases) {
        set([](RugPrefs& p) {
            p.on = false;
            p.face = RugFace::stripes;
        });
        std::vector<std::function<void()>> jobs;
        std::vector<std::filesystem::path> saved;
        std::vector<std::optional<std::string>> results;
        int announced = 0;
        // Connected after the settings are prepared, so that only changes made by usePhoto are
        // counted. It is declared after announced, which its callback refers to, and so is
        // destroyed first.
        auto watch = store.willChange.connect([&] { ++announced; });
        RugMenu::usePhoto(
            "/tmp/picked.png", store, queue, [&](std::function<void()> job) { jobs.push_back(std::move(job)); },
            [&](const std::filesystem::path& file) {
                saved.push_back(file);
                return c.problem;
            },
            [&](std::optional<std::string> problem) { results.push_back(problem); });
        EXPECT_TRUE(saved.empty()) << c.name << ": nothing is read on the main thread";
        ASSERT_EQ(jobs.size(), 1u) << c.name;
        // Stands in for the background thread. The file is saved during this call, while the
        // outcome is only posted and has to wait for runPending().
        jobs[0]();
        EXPECT_EQ(saved, (std::vector<std::filesystem::path>{"/tmp/picked.png"})) << c.name;
        EXPECT_TRUE(results.empty()) << c.name << ": the result waits for the main queue";
        queue.runPending();
        EXPECT_EQ(results, (std::vector<std::optional<std::string>>{c.problem})) << c.name;
        // A refused picture leaves the stripes in place and announces nothing, so a failed pick
        // does not disturb the rug.
        EXPECT_EQ(store.prefs.get().face, c.faceAfter) << c.name;
        EXPECT_FALSE(store.prefs.get().on) << c.name << ": picking a photo does not turn the rug on";
        EXPECT_EQ(announced, c.announcements) << c.name;
    }
}
