/*
 * Checks what each hotkey action does once it is triggered, without a desktop or real windows.
 * HotkeyRun::run reaches the app through HotkeyTargets, a set of callbacks that World points at
 * its own switches, stores and log. The actions leave their traces in three places: the settings,
 * the log, and the speech bubble whose text World::run hands back. A test starts with a fresh
 * World, so no bubble or setting carries over from another case.
 */
#include <gtest/gtest.h>

#include <map>

#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

// Desktop friends as plain switches, a social store, and a record of what the actions touched.
struct World {
    // Two separate stores: the hidden list and quiet mode are kept in defaults, the room and its
    // edge in social.
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    std::shared_ptr<platform::MemorySettingsStore> social = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    SpeechBubbleCenter bubbles{queue, [] { return true; }, [] { return false; }};
    std::map<std::string, bool> friends{{"커서 친구", false}, {"대롱대롱 친구", false}, {"바탕화면 러그", false}};
    std::vector<std::string> log;
    HotkeyTargets targets;

    // The callbacks capture this, so a World must stay where it was built; a copy's callbacks
    // would still act on the first object.
    World() {
        targets.desktopSwitches = [this] {
            std::vector<DesktopHide::Switch> switches;
            // The order here is the order of the stored hidden list. Sorted like the friends map,
            // the rug would come before the cursor friend.
            for (const char* name : {"커서 친구", "대롱대롱 친구", "바탕화면 러그"}) {
                switches.push_back({name, [this, name] { return friends.at(name); },
                                    [this, name](bool on) { friends[name] = on; }});
            }
            return switches;
        };
        targets.socialStore = [this] { return social; };
        // Logs the edge found in the store at the moment of the call, which is how a test can tell
        // whether it was stored beforehand.
        targets.clearSeatPositions = [this] { log.push_back("clear seats on " + social->string("social.room.edge").value_or("")); };
        targets.layoutRoom = [this] { log.push_back("layout"); };
        targets.askMeetLine = [this] { log.push_back("meet line"); };
        targets.openFriendWindow = [this](const std::string& id) { log.push_back("window " + id); };
        targets.openRecentLog = [this] { log.push_back("recent"); };
    }

    // Gives an empty text when no bubble is showing. A line from an earlier run may still be
    // current, so an empty answer says something only in a World that hasn't spoken yet.
    std::string run(HotkeyAction action) {
        HotkeyRun::run(action, targets, *defaults, bubbles);
        return bubbles.current() ? bubbles.current()->text : "";
    }
    // Keeps an absent key (nullopt) apart from a stored empty list. A stored value must be an
    // array of strings, as neither is checked.
    std::optional<std::vector<std::string>> hidden() const {
        const auto value = defaults->value("hotkeys.hidden");
        if (!value) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& entry : *value->get<platform::SettingsValue::Array>()) names.push_back(*entry.get<std::string>());
        return names;
    }
};

}  // namespace

TEST(HotkeyRun, FriendsHidesWhatIsShowingAndBringsBackExactlyThat) {
    World world;
    world.friends["커서 친구"] = true;
    world.friends["바탕화면 러그"] = true;
    // With the room off, it must stay out of the hidden list, and the second press must not switch
    // it on.
    world.social->set("social.room", false);

    EXPECT_EQ(world.run(HotkeyAction::friends), "데스크톱 친구들을 숨겼어요");
    EXPECT_EQ(world.hidden(), (std::vector<std::string>{"커서 친구", "바탕화면 러그"}));
    EXPECT_FALSE(world.friends["커서 친구"] || world.friends["바탕화면 러그"]);

    world.friends["대롱대롱 친구"] = true;  // turned on by hand meanwhile: left alone
    // The stored list decides the direction: it still names two friends, so this press restores
    // them even though another friend is showing. The list is removed afterwards, which lets the
    // next press hide again.
    EXPECT_EQ(world.run(HotkeyAction::friends), "데스크톱 친구들이 돌아왔어요");
    EXPECT_TRUE(world.friends["커서 친구"] && world.friends["바탕화면 러그"] && world.friends["대롱대롱 친구"]);
    EXPECT_EQ(world.hidden(), std::nullopt);
    EXPECT_EQ(world.social->boolean("social.room"), false);
}

// The room is no desktop switch. It is hidden through its own setting in the social store and
// remembered in the same list under the name "room".
TEST(HotkeyRun, FriendsHidesTheRoomToo) {
    World world;  // no "social.room": the room reads as showing
    world.run(HotkeyAction::friends);
    EXPECT_EQ(world.social->boolean("social.room"), false);
    EXPECT_EQ(world.hidden(), std::vector<std::string>{"room"});
    world.run(HotkeyAction::friends);
    EXPECT_EQ(world.social->boolean("social.room"), true);
}

TEST(HotkeyRun, FriendsWithNothingShowingStoresNothing) {
    World world;
    world.social->set("social.room", false);
    // An empty list has nothing to bring back, yet the press still clears the key. The second
    // press finds neither a list nor anything showing and must not leave an empty list behind.
    world.defaults->set("hotkeys.hidden", platform::SettingsValue::Array{});
    EXPECT_EQ(world.run(HotkeyAction::friends), "데스크톱 친구들이 돌아왔어요");
    EXPECT_FALSE(world.defaults->has("hotkeys.hidden"));
    EXPECT_EQ(world.run(HotkeyAction::friends), "데스크톱 친구들이 돌아왔어요");
    EXPECT_FALSE(world.defaults->has("hotkeys.hidden"));
}

TEST(HotkeyRun, QuietFlipsQuietModeAndSaysWhichWay) {
    World world;
    world.targets.speaker = [] { return desktop::Point{300, 200}; };
    EXPECT_EQ(world.run(HotkeyAction::quiet), "쉿 모드를 켰어요. 읽지 않은 메시지는 메뉴에 점으로 남아요");
    const SpeechLine& line = *world.bubbles.current();
    EXPECT_EQ(line.source, "system");
    EXPECT_EQ(line.seconds, 3);
    EXPECT_FALSE(line.hold || line.closable || line.under || line.atIcon);
    // The anchor is a function that yields the speaker's position, here the point set above.
    EXPECT_EQ(line.anchor(), (desktop::Point{300, 200}));
    EXPECT_EQ(world.defaults->boolean("quiet.mode"), true);
    EXPECT_EQ(world.run(HotkeyAction::quiet), "쉿 모드를 껐어요") << "asked lines pass quiet mode and the mute";
    EXPECT_EQ(world.defaults->boolean("quiet.mode"), false);
}

TEST(HotkeyRun, TalkWritesToTheMeetFirstThenTheFirstOnlineFriend) {
    struct Case {
        bool meetHasRoom;
        std::vector<std::string> online;
        std::vector<std::string> log;
        std::string line;
    };
    const std::string none = "원격 모임에 들어가 있거나 근처 친구가 접속해 있을 때 쓸 수 있어요";
    // A meet with a room wins even though b is online. Otherwise the order of friendIDs decides: a
    // is offline, so b gets the window and c is passed over. With nobody to write to, a bubble
    // explains when the key works.
    const Case cases[] = {
        {true, {"b"}, {"meet line"}, ""},
        {false, {"b", "c"}, {"window b"}, ""},
        {false, {}, {}, none},
    };
    for (const auto& c : cases) {
        World world;
        world.targets.meetHasRoom = [&] { return c.meetHasRoom; };
        world.targets.friendIDs = [] { return std::vector<std::string>{"a", "b", "c"}; };
        world.targets.isOnline = [&](const std::string& id) {
            return std::find(c.online.begin(), c.online.end(), id) != c.online.end();
        };
        EXPECT_EQ(world.run(HotkeyAction::talk), c.line);
        EXPECT_EQ(world.log, c.log);
    }
}

TEST(HotkeyRun, EdgeActionsStoreTheEdgeBeforeTheRoomIsLaidOutAgain) {
    const std::tuple<HotkeyAction, const char*, const char*> cases[] = {
        {HotkeyAction::top, "top", "친구 상주를 위로 옮겼어요"},
        {HotkeyAction::bottom, "bottom", "친구 상주를 아래로 옮겼어요"},
        {HotkeyAction::left, "left", "친구 상주를 왼쪽으로 옮겼어요"},
        {HotkeyAction::right, "right", "친구 상주를 오른쪽으로 옮겼어요"},
    };
    for (const auto& [action, edge, line] : cases) {
        World world;
        EXPECT_EQ(world.run(action), line);
        EXPECT_EQ(world.social->string("social.room.edge"), edge);
        // The log proves the order: edge stored, seats cleared, room laid out. Clearing first
        // would log "clear seats on " without an edge, since a fresh World has none stored.
        EXPECT_EQ(world.log, (std::vector<std::string>{std::string("clear seats on ") + edge, "layout"}));
    }
}

TEST(HotkeyRun, RecentOpensTheCollectedTalkWithoutALine) {
    World world;
    EXPECT_EQ(world.run(HotkeyAction::recent), "");
    EXPECT_EQ(world.log, std::vector<std::string>{"recent"});
}
