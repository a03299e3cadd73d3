/*
 * Checks the friend list from its pure text function up to the whole hosted page. The page tests
 * first turn the bus on, since the rows need the link, then set friends and online directly and
 * read the result back as labels. Removal runs from a press, through the fixture's recorded
 * question, to a delayed change of the bus's friends that only virtual time brings about.
 */
#include <gtest/gtest.h>

#include "NearbyPageFixture.hpp"

using namespace kettlemoor;
using nearbytest::buddy;
using nearbytest::Page;

TEST(FriendListSection, ShowsTheStatusOnlyOfFriendsOnline) {
    struct Case {
        OfficeStatus status;
        bool online;
        const char* text;
    };
    const Case cases[] = {
        {OfficeStatus::meal, false, "오프라인"},
        {OfficeStatus::pretendOff, false, "오프라인"},
        {OfficeStatus::pretendOff, true, "🫥 퇴근한 척"},
        {OfficeStatus::working, true, "💻 근무 중"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FriendListSection::statusText(c.status, c.online), c.text) << rawValue(c.status);
    }
}

TEST(FriendListSection, ListsFriendsWithTheSameNameAsRowsOfTheirOwn) {
    Page p;
    p.bus.isOn.set(true);
    p.bus.friends.set({buddy("A", "나래", OfficeStatus::focus), buddy("B", "나래", OfficeStatus::focus)});
    // Only B is online, so with equal names and equal statuses the single offline text and the
    // single focus text show that presence is matched by id.
    p.bus.online.set({"B"});
    const auto texts = p.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "나래"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "대화하기"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "오프라인"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "🎧 집중"), 1);
}

TEST(FriendListSection, RemovesAFriendOnlyWhenTheQuestionIsAnsweredYes) {
    Page p;
    p.bus.isOn.set(true);
    p.bus.friends.set({buddy("A", "나래")});
    auto& list = p.page->friendList;

    p.press("삭제");
    ASSERT_EQ(p.removalAsked, 1);
    ASSERT_TRUE(list.removing());
    EXPECT_EQ(list.removing()->id, "A");
    p.answerRemoval(false);
    EXPECT_FALSE(list.removing());
    // Twice the wait that lets a confirmed removal through below, so a removal scheduled in spite
    // of the "no" would have shown by now.
    p.queue.advance(std::chrono::seconds(1));
    EXPECT_EQ(p.bus.friends.get().size(), 1u) << "cancelled: the friend stays";

    p.press("삭제");
    p.answerRemoval(true);
    EXPECT_FALSE(list.removing());
    EXPECT_EQ(p.bus.friends.get().size(), 1u) << "the friend is told first; the row stays a moment";
    p.queue.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(p.bus.friends.get().empty());
}

