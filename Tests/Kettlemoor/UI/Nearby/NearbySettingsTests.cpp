/*
 * Covers the nearby settings page as a function of three inputs: the stored settings, the state of
 * the bus, and whether discovery runs. The stored switch and the live link are separate things
 * here: pressing the switch changes only the setting, so tests that need the full page set the
 * bus's isOn themselves. The later tests follow text through the name and today's line fields,
 * where the typed, stored and sent forms can differ.
 */
#include <gtest/gtest.h>

#include "NearbyPageFixture.hpp"

using namespace kettlemoor;
using nearbytest::buddy;
using nearbytest::Page;

namespace {

const char* const kOnNote =
    "같은 네트워크의 컴퓨터끼리 코드로 친구를 맺고 대화해요. 켠 동안만 이 컴퓨터가 보이고, 친구가 아닌 컴퓨터는 메시지도 목소리도 "
    "보낼 수 없어요. 로그인이나 인터넷 친구는 아직 없어요.";

std::string fieldValue(viewkit::ViewHost& host, const std::string& placeholder) {
    // Rebuilds first, so the value read reflects settings changed since the last showing. A
    // missing field records a failure besides returning an empty string; otherwise a test that
    // expects an empty value would pass without any field.
    host.rebuild();
    for (const auto& item : host.accessibleItems()) {
        if (item.info.label == placeholder) return item.info.value;
    }
    ADD_FAILURE() << "no field " << placeholder;
    return {};
}

}  // namespace

TEST(NearbySettings, WhileTheLinkIsDownShowsOnlyTheSwitchAndItsNote) {
    Page p;
    p.store->set("social.on", true);  // left on at the last run; the link is down after a relaunch
    EXPECT_EQ(p.texts(), (std::vector<std::string>{"근처 친구 켜기", kOnNote}));

    p.press("근처 친구 켜기");
    // The first press turns the switch off although the link is already down, so the switch
    // follows the stored setting and not the link.
    EXPECT_EQ(p.store->boolean("social.on"), false);
    p.press("근처 친구 켜기");
    EXPECT_EQ(p.store->boolean("social.on"), true);
    EXPECT_FALSE(p.bus.isOn.get()) << "the nearby feature does not run in tests: only the setting changes";
    EXPECT_EQ(p.texts().size(), 2u);
}

// Without the Avahi daemon nobody can be found, whatever the switch says: the page says so each
// time it is shown, and stops saying it once the daemon runs.
TEST(NearbySettings, SaysNobodyCanBeFoundWhileTheLocalDiscoveryDoesNotRun) {
    const std::string missing =
        "이 컴퓨터에서 Avahi(mDNS) 서비스가 돌고 있지 않아서, 켜 두어도 같은 네트워크의 친구를 찾을 수 없고 이 컴퓨터도 보이지 "
        "않아요. avahi-daemon이 돌면 찾을 수 있어요.";
    Page p;
    EXPECT_FALSE(p.says(missing));
    p.discovery = false;
    // The page is told it appeared after the flag changes, because a showing is when the answer is
    // taken up anew.
    p.page->appeared();
    p.store->set("social.on", true);
    EXPECT_EQ(p.texts(), (std::vector<std::string>{"근처 친구 켜기", missing, kOnNote}));
    p.discovery = true;
    p.page->appeared();
    EXPECT_FALSE(p.says(missing));
}

TEST(NearbySettings, WhileTheLinkIsUpShowsItsRowsByState) {
    struct Case {
        std::optional<bool> roomOn;
        bool friends;
        std::vector<std::string> shown, hidden;
    };
    // The first case leaves the room setting unstored and still shows the placement, so unset
    // counts as on. With a stored false the placement goes, while the throwing part and adding
    // friends stay.
    const Case cases[] = {
        {std::nullopt, false, {"내 이름", "오늘 한마디", "친구 캐릭터가 내 화면에 머물기", "ROOM PLACE", "친구 추가"}, {"대화하기"}},
        {false, false, {"친구 캐릭터가 내 화면에 머물기", "THROWING", "친구 추가"}, {"ROOM PLACE", "대화하기"}},
        {true, true, {"ROOM PLACE", "친구 추가", "나래", "대화하기", "삭제"}, {}},
    };
    for (const auto& c : cases) {
        Page p;
        if (c.roomOn) p.store->set("social.room", *c.roomOn);
        if (c.friends) p.bus.friends.set({buddy("A", "나래")});
        p.bus.isOn.set(true);
        for (const auto& text : c.shown) EXPECT_TRUE(p.says(text)) << text;
        for (const auto& text : c.hidden) EXPECT_FALSE(p.says(text)) << text;
    }
}

TEST(NearbySettings, TheRoomSwitchWritesItsSettingAndHidesOnlyThePlacement) {
    Page p;
    p.bus.isOn.set(true);
    p.press("친구 캐릭터가 내 화면에 머물기");
    EXPECT_EQ(p.store->boolean("social.room"), false);
    EXPECT_FALSE(p.says("ROOM PLACE"));
    EXPECT_TRUE(p.says("친구 추가"));
}

TEST(NearbySettings, TheNameFieldsPlaceholderIsTheNameFriendsSee) {
    struct Case {
        std::optional<std::string> stored;
        const char* placeholder;
    };
    // Nothing stored falls back to the character's name, while a stored name of spaces alone falls
    // back to the general word for a friend. The field's value is still the raw stored text: three
    // spaces stay three spaces.
    const Case cases[] = {{std::nullopt, "콩이"}, {"   ", "친구"}, {"나래", "나래"}};
    for (const auto& c : cases) {
        Page p;
        SocialBus::Features features;
        features.characterName = [] { return std::string("콩이"); };
        p.bus.setFeatures(std::move(features));
        p.bus.isOn.set(true);
        if (c.stored) p.store->set("social.nickname", *c.stored);
        EXPECT_EQ(fieldValue(p.host, c.placeholder), c.stored.value_or("")) << c.placeholder;
    }
}

TEST(NearbySettings, SavingTodaysLineKeepsTheFieldAsTyped) {
    Page p;
    p.bus.isOn.set(true);
    p.page->line = "  점심 뭐 먹지";
    p.press("저장");
    // The leading spaces are dropped from what friends get, but the field keeps them, so saving
    // doesn't alter text under the user's cursor.
    EXPECT_EQ(p.bus.todayLine(p.queue.clock().now()), "점심 뭐 먹지");
    EXPECT_EQ(fieldValue(p.host, "40자까지, 친구에게만"), "  점심 뭐 먹지");

    p.page->line = "점심 뭐 먹지";
    p.press("저장");  // unchanged: disabled
    EXPECT_EQ(p.bus.todayLine(p.queue.clock().now()), "점심 뭐 먹지");
    p.page->line = "";
    p.press("저장");
    EXPECT_EQ(p.bus.todayLine(p.queue.clock().now()), "") << "an empty line is saved as empty";
}

TEST(NearbySettings, ALineTypedOnAnEarlierDayGivesWayToTodaysWhenShownAgain) {
    Page p;
    p.page->line = "어제 쓴 말";
    p.page->appeared();
    EXPECT_EQ(p.page->line, "어제 쓴 말") << "the same day: the field keeps what was typed";
    // Moves the clock on by 86,400 seconds, one full day. No line was saved for the new day, so
    // the field comes back empty at the next showing.
    p.queue.clock().setNow(p.queue.clock().now() + 86'400);
    p.page->appeared();
    EXPECT_EQ(p.page->line, "");
}
