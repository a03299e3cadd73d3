/*
 * Builds the friend menu from a real SocialBus and FriendRoom over memory settings and compares
 * its titles with the state of the moment. A case sets friends, presence, unread marks, versions
 * or seats first and builds afterwards, since a built menu does not follow later changes. Choosing
 * an item is checked as well: its work goes to a queue that the test turns by hand. The plugin
 * set, the hotkey targets and the menu services are shared by the whole process, so whatever
 * changes them sets them back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Social/FriendRoom/RoomFakes.hpp"
#include "Support/LastingQueue.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/App/SocialMenu/SocialFriendMenu.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

SocialFriend buddy(const std::string& id, const std::string& nickname) {
    return SocialFriend{id, nickname, {}, OfficeStatus::working, 0};
}

// Separators become "---", so a missing or extra one fails the comparison.
std::vector<std::string> titles(const QMenu& menu) {
    std::vector<std::string> all;
    for (const QAction* a : menu.actions()) all.push_back(a->isSeparator() ? "---" : a->text().toStdString());
    return all;
}

// The members stand in order of need: the room and the bus are built from the store and queue
// above them, and the bus also from lunch.
struct Menu {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    roomtest::FakeRoomScreens screens;
    roomtest::FakeRoomPanels panels;
    FriendRoom room{store, queue, screens, panels};
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    std::vector<QAction*> items;

    Menu() {
        qtTestApp();
        // The menu's actions find their queue through this shared service. It points into the
        // fixture, so the destructor must clear it before the queue goes.
        FriendMenu::services().queue = &queue;
        room.emoteHooks.hub = &bus;
        bus.isOn.set(true);  // the friend link is up unless a test takes it down
    }
    ~Menu() {
        for (QAction* a : items) delete a;
        FriendMenu::services().queue = nullptr;
    }
    // Puts a friend in the room without touching the bus: being seated and being online are
    // separate facts here. The id serves as the nickname too.
    void seat(const std::string& id) { room.seats.push_back(std::make_shared<RoomSeat>(buddy(id, id), 0)); }
    // The top item's title and its submenu.
    QMenu& build() {
        // Deletes the items of the build before, so a reference to an earlier submenu must not be
        // used after another build.
        for (QAction* a : items) delete a;
        items = friendMenu(bus, room);
        EXPECT_EQ(items.size(), 2u);
        EXPECT_TRUE(items[0]->isSeparator());
        return *items[1]->menu();
    }
    std::string top() const { return items[1]->text().toStdString(); }
    // Builds the menu anew on each call, so it shows the state at the time of the call. The title
    // has to match with its marks, such as "나래 ●" for an online friend. When none matches, the
    // failure is recorded and the whole menu is returned so that the caller still has a valid
    // reference.
    QMenu& friendSubmenu(const std::string& title) {
        for (QAction* a : build().actions()) {
            if (a->text().toStdString() == title && a->menu()) return *a->menu();
        }
        ADD_FAILURE() << "no friend item " << title;
        return *items[1]->menu();
    }
};

// The items that close the menu while the link is up, with or without friends.
const std::vector<std::string> kTail{"그룹 뽑기…", "오늘 한마디…", "친구 추가…"};

}  // namespace

TEST(SocialFriendMenu, WithoutFriendsStartsWithTheRoomsItemsAndNoSeparator) {
    Menu m;
    EXPECT_EQ(titles(m.build()), kTail);
    EXPECT_EQ(m.top(), "친구");
}

TEST(SocialFriendMenu, WhileTheLinkIsDownOnlyOpensTheNearbyPage) {
    Menu m;
    m.bus.friends.set({buddy("A", "나래")});
    m.bus.unread.set({"A"});
    m.bus.isOn.set(false);
    EXPECT_EQ(titles(m.build()), std::vector<std::string>{"친구 추가…"});
    // The unread friend leaves no dot on the title while the link is down.
    EXPECT_EQ(m.top(), "친구");
}

TEST(SocialFriendMenu, MarksUnreadInFrontAndOnlineBehindForTheMomentItIsBuilt) {
    Menu m;
    m.bus.friends.set({buddy("A", "나래"), buddy("B", "가온")});
    m.bus.online.set({"B"});
    m.bus.unread.set({"A"});
    std::vector<std::string> expected{"• 나래", "가온 ●", "---"};
    expected.insert(expected.end(), kTail.begin(), kTail.end());
    EXPECT_EQ(titles(m.build()), expected);
    // One unread friend is enough to mark the top title too.
    EXPECT_EQ(m.top(), "• 친구");

    m.bus.unread.set({});
    EXPECT_EQ(titles(m.build())[0], "나래");
    EXPECT_EQ(m.top(), "친구");
}

TEST(SocialFriendMenu, AFriendsItemsFollowWhatTheFriendCanDoNow) {
    struct Case {
        bool online;
        std::optional<std::int64_t> version;
        bool seated;
        std::vector<std::string> items;
        bool netPlay = false;
        bool throwing = false;  // the throwing game is on: a seated friend can be thrown at
    };
    // The doodle note needs a friend who is online with version 2 or later; an unknown version
    // counts as too old. The two games need the netPlay plugin and an online friend, and even
    // version 1 will do. 던지기 needs just a seat, online or not, and the paper ball a seat with the
    // throwing game on.
    const Case cases[] = {
        {false, 3, false, {"대화하기", "프로필 카드"}},
        {false, 3, true, {"대화하기", "프로필 카드", "던지기"}},
        {true, 1, false, {"대화하기", "프로필 카드"}},
        {true, std::nullopt, false, {"대화하기", "프로필 카드"}},
        {true, 2, false, {"대화하기", "프로필 카드", "낙서 쪽지 보내기…"}},
        {true, 3, true, {"대화하기", "프로필 카드", "낙서 쪽지 보내기…", "던지기"}},
        {true, 1, false, {"대화하기", "프로필 카드", "같이 뛰기", "별 대결"}, true},
        {false, 1, false, {"대화하기", "프로필 카드"}, true},
        {false, 3, true, {"대화하기", "프로필 카드", "던지기", "🎯 종이 뭉치"}, false, true},
        {true, 3, false, {"대화하기", "프로필 카드", "낙서 쪽지 보내기…"}, false, true},
    };
    installLastingQueue();  // the throw's title reads the season board's owned items
    auto& plugins = PluginCenter::shared().open;
    // The set of open plugins is shared by the process, so it is kept here and put back after the
    // loop.
    const auto opened = plugins.get();
    for (const auto& c : cases) {
        plugins.set(c.netPlay ? std::set<PluginID>{PluginID::netPlay} : std::set<PluginID>{});
        Menu m;
        m.bus.friends.set({buddy("A", "나래")});
        if (c.online) m.bus.online.set({"A"});
        if (c.version) m.bus.versions["A"] = *c.version;
        if (c.seated) m.seat("A");
        m.store->set(FriendRoom::throwKey, c.throwing);
        EXPECT_EQ(titles(m.friendSubmenu(c.online ? "나래 ●" : "나래")), c.items)
            << "online " << c.online << " version " << c.version.value_or(0) << " seated " << c.seated << " throwing "
            << c.throwing;
    }
    plugins.set(opened);
}

TEST(SocialFriendMenu, ChatOpensThatFriendsWindowAfterTheMenuClosed) {
    Menu m;
    m.bus.friends.set({buddy("A", "나래"), buddy("B", "가온")});
    std::vector<std::string> opened;
    auto& targets = HotkeyTargets::shared();
    // The hook set below captures a local vector, so the saved one must return before this case
    // ends.
    const auto saved = targets.openFriendWindow;
    targets.openFriendWindow = [&](const std::string& id) { opened.push_back(id); };
    // The first item of a friend's submenu is 대화하기.
    m.friendSubmenu("가온").actions()[0]->trigger();
    EXPECT_TRUE(opened.empty()) << "runs on the queue, not inside the menu";
    m.queue.runPending();
    targets.openFriendWindow = saved;
    EXPECT_EQ(opened, std::vector<std::string>{"B"});
}
