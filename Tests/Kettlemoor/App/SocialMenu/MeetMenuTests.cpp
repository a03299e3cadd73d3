/*
 * Checks the remote meet's menu and its invitation links against a real RemoteMeet kept in memory.
 * The menu cases switch the meet on, join a room and hand in cards, building the menu anew after
 * each step and comparing its titles in order. The link case feeds URLs to MeetMenu::openLink and
 * records the two ways it can turn to the user, a spoken line or a question. The fixture swaps the
 * program's default settings store for its own and puts the owner's back when it ends.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/App/SocialMenu/MeetMenu.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/InstalledQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

constexpr const char* kCode = "ABCDEFGHJKMNP";

// A template so that it takes both the menu's own action list and a vector of actions. Separators
// come out as "---", so their place is compared too.
template <class Actions>
std::vector<std::string> titles(const Actions& actions) {
    std::vector<std::string> all;
    for (const QAction* a : actions) all.push_back(a->isSeparator() ? "---" : a->text().toStdString());
    return all;
}

// A meet over memory stores whose relay takes every post and answers no poll; its timers run on
// the program's main queue, which outlives every test.
struct Meet {
    static platform::ManualQueue& queue() {
        static platform::ManualQueue made;
        return made;
    }
    // Installed for the case's time only: the meet's timers turn on it alone.
    testsupport::InstalledQueue installed{queue()};
    // Shared by the talk log, the meet and AppDefaults, so a setting written here, such as the
    // throw key, is the one the menu reads.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    TalkLog talk{store, queue().clock(), std::nullopt};
    MeetCodeStore codes = MeetCodeStore::memory(std::nullopt);
    RemoteMeet meet{store, queue().clock(), codes};
    std::vector<QAction*> items;
    std::vector<std::string> said, asked;
    bool yes = true;

    Meet() {
        qtTestApp();
        AppDefaults::setStore(store);
        meet.setTalk(talk);
        meet.nickname = [] { return std::string("나비"); };
        meet.myStatus = [] { return OfficeStatus::working; };
        meet.relay.post = [](std::string, RemoteMeet::Relay::Posted) {};
        meet.relay.poll = [](std::int64_t, std::string, std::string, RemoteMeet::Relay::Polled) {};
    }
    // The items belong to the fixture and are deleted here. The default store is global, so
    // without the last line the next test would still use this one's settings.
    ~Meet() {
        for (QAction* a : items) delete a;
        AppDefaults::setStore(AppDefaults::owner());
    }
    // Replaces the items of the build before, so pointers into an earlier menu are dead after a
    // second call. An empty result means that the meet offers no menu at all.
    std::vector<std::string> build() {
        for (QAction* a : items) delete a;
        items = MeetMenu::items(meet);
        if (items.empty()) return {};
        EXPECT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->text().toStdString(), "원격 모임");
        return titles(items[0]->menu()->actions());
    }
    // Lines spoken go to said and codes asked about to asked; the question is answered with
    // whatever yes holds at that moment.
    void open(const std::string& url) {
        MeetMenu::openLink(meet, url,
                           {.say = [this](const std::string& line) { said.push_back(line); },
                            .confirm =
                                [this](const std::string& code) {
                                    asked.push_back(code);
                                    return yes;
                                }});
    }
};

// The menu of a joined room while there is nobody to throw at; the throwing case adds one title at
// the end.
const std::vector<std::string> kItems{
    "\U0001F44B", "\U0001F389",      "\u2615",       "\U0001F634",      "\U0001F525",     "\U0001F4AA",
    "\U0001F35A", "\u2764\uFE0F",    "---",          "오늘 운세 보내기", "한마디 보내기…", "낙서 쪽지 보내기…",
    "그룹 뽑기…", "오늘 한마디…", "대화 모아보기…",
};

}  // namespace

TEST(MeetMenu, ShowsOnlyWhileTheMeetIsOnWithARoomAndThrowsOnlyAtMembersWhoSentACard) {
    Meet m;
    EXPECT_TRUE(m.build().empty()) << "off";
    m.meet.setOn(true);
    EXPECT_TRUE(m.build().empty()) << "on without a room";
    m.meet.join(kCode);
    EXPECT_EQ(m.build(), kItems);

    m.store->set(FriendRoom::throwKey, true);
    EXPECT_EQ(m.build(), kItems) << "no card yet: nobody to throw at";
    // The cards go in with 하늘 first, yet the submenu must list 가람 before 하늘.
    m.meet.notes.set({{"bb", FriendCard{"하늘", std::nullopt, std::nullopt}}, {"aa", FriendCard{"가람", std::nullopt, std::nullopt}}});
    auto withThrows = kItems;
    withThrows.push_back("던지기");
    EXPECT_EQ(m.build(), withThrows);
    EXPECT_EQ(titles(m.items[0]->menu()->actions().back()->menu()->actions()), (std::vector<std::string>{"가람", "하늘"}));
}

TEST(MeetMenu, AnInvitationJoinsOnlyAfterAYesAndOnlyWhileTheMeetIsOn) {
    Meet m;
    const std::string link = std::string("bramblewick://meet?code=") + kCode;
    m.open(link);
    EXPECT_EQ(m.said, std::vector<std::string>{"원격 모임은 설정 > 플러그인에서 먼저 켜 주세요"});
    EXPECT_TRUE(m.asked.empty());
    EXPECT_EQ(m.meet.code.get(), std::nullopt) << "the link is not remembered";

    m.meet.setOn(true);
    m.yes = false;
    m.open(link);
    EXPECT_EQ(m.asked, std::vector<std::string>{kCode});
    EXPECT_EQ(m.meet.code.get(), std::nullopt) << "declined";

    m.yes = true;
    m.open(link);
    EXPECT_EQ(m.meet.code.get(), kCode);
    m.open(link);
    // Two questions so far, the declined one and the accepted one; the third opening added none.
    EXPECT_EQ(m.asked.size(), 2u) << "the room already joined asks nothing";

    m.open("bramblewick://meet?code=short");
    m.open("https://example.org/other");
    EXPECT_EQ(m.asked.size(), 2u) << "a link without a code does nothing";
    // Still the single line from the time the meet was off: a bad code and a foreign address are
    // passed over in silence.
    EXPECT_EQ(m.said.size(), 1u);
}
