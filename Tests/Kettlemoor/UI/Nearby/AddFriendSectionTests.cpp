/*
 * Tests the part of the nearby page that adds a friend by a six-digit code: what the field keeps,
 * when similar machines bring a warning, how the own code is shown, and what has to be chosen
 * before a connection is tried. The shared page fixture supplies the bus whose state the tests
 * set, and records each attempt in dialed.
 */
#include <gtest/gtest.h>

#include "NearbyPageFixture.hpp"

using namespace kettlemoor;
using nearbytest::Page;

namespace {

// Each machine gets the same address and port, so a difference in the results can only come from
// the id or the nickname.
NearbyMac mac(const std::string& id, const std::string& nickname) {
    return NearbyMac{id, nickname, {"192.168.1.20", 50123, std::nullopt}};
}

}  // namespace

TEST(AddFriendSection, TheCodeFieldKeepsSixASCIIDigits) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Other characters are dropped before the cut to six: 12a3-45 67 leaves 1234567, then 123456.
    // Arabic-Indic digits are turned into ASCII ones.
    const Case cases[] = {
        {"12a3-45 67", "123456"},
        {"1234567", "123456"},
        {"١٢٣٤٥٦", "123456"},
        {"코드", ""},
    };
    for (const auto& c : cases) {
        Page p;
        p.page->addFriend.type(c.typed);
        EXPECT_EQ(p.page->addFriend.typed(), c.kept) << c.typed;
    }
}

TEST(AddFriendSection, WarnsOfMachinesThatCouldBeTakenForEachOther) {
    struct Case {
        std::vector<NearbyMac> nearby;
        bool warns;
    };
    // An equal id is enough for a warning even under different names. Names are compared by how
    // they read, so case, width and the number of spaces make no difference.
    const Case cases[] = {
        {{mac("A", "나래"), mac("B", "가온")}, false},
        {{mac("A", "나래"), mac("B", "나래")}, true},
        {{mac("A", "나래"), mac("A", "가온")}, true},
        {{mac("A", "Mina"), mac("B", "mina")}, true},
        {{mac("A", "나래"), mac("B", "나\u3164래")}, true},   // a Hangul filler reads as nothing
        {{mac("A", "Ｍｉｎａ"), mac("B", "Mina")}, true},     // full-width
        {{mac("A", "나 래"), mac("B", "나  래")}, true},
        {{mac("A", "나래")}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddFriendSection::lookAlike(c.nearby), c.warns) << c.nearby.back().nickname;
    }
}

TEST(AddFriendSection, ShowsTheOwnCodeInTwoGroupsWhileOneIsShown) {
    Page p;
    p.bus.isOn.set(true);
    EXPECT_TRUE(p.says("내 코드 보여주기"));
    EXPECT_TRUE(p.says("코드를 보여주고 있는 컴퓨터가 근처에 없어요. 친구 컴퓨터에서 '내 코드 보여주기'를 눌러 주세요."));
    // Leading zeros show that the code is handled as text; as a number it would shrink to 42.
    p.bus.code.set("000042");
    EXPECT_TRUE(p.says("000 042"));
    EXPECT_TRUE(p.says("그만"));
    EXPECT_FALSE(p.says("내 코드 보여주기"));
}

TEST(AddFriendSection, ConnectsOnlyAPickedMachineWithSixDigitsThenEmptiesTheField) {
    Page p;
    p.bus.isOn.set(true);
    p.bus.nearby.set({mac("A", "나래"), mac("B", "가온")});
    EXPECT_TRUE(p.says("6자리 코드"));
    auto& section = p.page->addFriend;

    // Each condition is missing once, first the machine and then the sixth digit, before both are
    // met.
    section.type("123456");
    p.press("연결");
    EXPECT_TRUE(p.dialed.empty()) << "nothing picked: disabled";
    EXPECT_EQ(section.typed(), "123456");

    section.picked = p.bus.nearby.get()[1];
    section.type("12345");
    p.press("연결");
    EXPECT_TRUE(p.dialed.empty()) << "five digits: disabled";

    section.type("123456");
    p.press("연결");
    ASSERT_EQ(p.dialed.size(), 1u);
    EXPECT_EQ(p.dialed[0], (std::pair<std::string, std::string>{"B", "123456"}));
    EXPECT_EQ(section.typed(), "");
    EXPECT_EQ(section.picked, p.bus.nearby.get()[1]) << "the chosen machine stays chosen";
}
