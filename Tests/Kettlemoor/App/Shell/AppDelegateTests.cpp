/*
 * Checks how files and links opened from outside reach the program, and how the edit menu is laid
 * out and acts. The delegate gets its callbacks and its queue from the test: open() only leaves
 * work on the ManualQueue, and the callbacks run at runPending(), so the tests look both before
 * and after that call. The menu tests address items by position, so adding or moving an item means
 * changing the numbers there too.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "Kettlemoor/App/Shell/AppDelegate.hpp"
#include "Kettlemoor/App/Shell/EditMenu.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

using kettlemoor::AppDelegate;

// The ending is matched in any case and must be the last one, so setup.bramblewick.zip is refused,
// as is a bare name without a dot. Plain paths and file addresses both count, the latter
// percent-decoded: %EB%82%B4 becomes 내. Web addresses never count, whatever their ending.
TEST(AppDelegate, FindsTheFirstSettingsFileAmongTheOpenedOnes) {
    struct Case {
        std::vector<std::string> urls;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{"/home/me/내 설정.bramblewick"}, "/home/me/내 설정.bramblewick"},
        {{"/home/me/Setup.BRAMBLEWICK"}, "/home/me/Setup.BRAMBLEWICK"},
        {{"/a/first.bramblewick", "/a/second.bramblewick"}, "/a/first.bramblewick"},
        {{"/a/picture.png", "/a/next.Bramblewick"}, "/a/next.Bramblewick"},
        {{"file:///tmp/%EB%82%B4.bramblewick"}, "/tmp/내.bramblewick"},
        {{"https://example.com/setup.bramblewick"}, std::nullopt},
        {{"/a/picture.png"}, std::nullopt},
        {{"/a/bramblewick"}, std::nullopt},
        {{"/a/setup.bramblewick.zip"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = AppDelegate::firstSetupFile(c.urls);
        // The path is turned into a string so that both sides have the same optional type. The
        // guard in the message is for the last case, whose list has no front.
        EXPECT_EQ(found ? std::optional(found->string()) : std::nullopt, c.expected)
            << (c.urls.empty() ? "(none)" : c.urls.front());
    }
}

TEST(AppDelegate, ImportsLaterOnTheMainQueueNeverInsideTheOpenCall) {
    platform::ManualQueue queue;
    std::vector<std::string> imported;
    int launches = 0;
    // The callbacks write into the locals above by reference, so those are declared before the
    // delegate and outlive it.
    AppDelegate delegate(queue, {.launch = [&] { ++launches; },
                                 .importSetupFile = [&](const std::filesystem::path& p) { imported.push_back(p.string()); },
                                 .openURL = {}});

    delegate.applicationDidFinishLaunching();
    // Launching is direct: no turn of the queue is needed, unlike opening.
    EXPECT_EQ(launches, 1);

    delegate.open({"/x/a.png", "/x/one.bramblewick", "/x/two.bramblewick"});
    EXPECT_TRUE(imported.empty());
    queue.runPending();
    // The first settings file wins; the second in the same call is dropped, not queued behind it.
    EXPECT_EQ(imported, std::vector<std::string>{"/x/one.bramblewick"});

    delegate.open({"/x/a.png"});
    queue.runPending();
    // A call without a settings file adds no import, so the count stays at one.
    EXPECT_EQ(imported.size(), 1u);
}

TEST(AppDelegate, HandsTheProgramsOwnLinksOnLaterInTheOrderGiven) {
    platform::ManualQueue queue;
    std::vector<std::string> opened;
    AppDelegate delegate(queue, {.launch = {}, .importSetupFile = {}, .openURL = [&](const std::string& url) { opened.push_back(url); }});
    // Only the two links with the program's own scheme go on. The scheme is recognised in any
    // case, yet the link arrives spelled as it was given.
    delegate.open({"https://example.org/meet.html#ABC", "bramblewick://meet?code=A", "/x/a.png", "BRAMBLEWICK://say?text=b"});
    EXPECT_TRUE(opened.empty());
    queue.runPending();
    EXPECT_EQ(opened, (std::vector<std::string>{"bramblewick://meet?code=A", "BRAMBLEWICK://say?text=b"}));
}

TEST(EditMenu, HoldsTheProductItemAndTheEditItemsInOrder) {
    qtTestApp();
    const auto bar = kettlemoor::EditMenu::make();
    const auto top = bar->actions();
    // A wrong count stops the test here, before the indexes below could run past the end.
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QString("브램블윅"));
    EXPECT_EQ(top[0]->menu(), nullptr);
    EXPECT_EQ(top[1]->text(), QString("편집"));

    const QMenu* edit = top[1]->menu();
    ASSERT_NE(edit, nullptr);
    struct Row {
        const char* title;
        const char* keys;
    };
    // A null title marks the separator. It takes position 2, so cutting is item 3 and selecting
    // everything item 6.
    const Row rows[] = {{"실행 취소", "Ctrl+Z"}, {"실행 복귀", "Ctrl+Shift+Z"}, {nullptr, ""},
                        {"오려두기", "Ctrl+X"},  {"복사하기", "Ctrl+C"},       {"붙여넣기", "Ctrl+V"},
                        {"전체 선택", "Ctrl+A"}};
    const auto items = edit->actions();
    ASSERT_EQ(items.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto* item = items[static_cast<qsizetype>(i)];
        if (!rows[i].title) {
            EXPECT_TRUE(item->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(item->text(), QString(rows[i].title)) << i;
        // Without an argument toString() gives the portable form, so the names of the keys do not
        // depend on the user's language.
        EXPECT_EQ(item->shortcut().toString(), QString(rows[i].keys)) << rows[i].title;
    }
}

TEST(EditMenu, ItemsActOnTheFocusedEditor) {
    qtTestApp();
    QLineEdit field;
    field.setText("안녕 친구");
    // The test hands in the lookup of the focused object, so the field acts as the editor without
    // being shown or holding real focus.
    const auto bar = kettlemoor::EditMenu::make([&] { return static_cast<QObject*>(&field); });
    const auto items = bar->actions()[1]->menu()->actions();

    items[6]->trigger();  // select all
    EXPECT_EQ(field.selectedText(), QString("안녕 친구"));
    // Cuts what the step before selected, so the order of these steps matters.
    items[3]->trigger();  // cut
    EXPECT_TRUE(field.text().isEmpty());
    // setText() clears the field's undo history, so the cut is the only step there is to take
    // back.
    items[0]->trigger();  // undo
    EXPECT_EQ(field.text(), QString("안녕 친구"));
}
