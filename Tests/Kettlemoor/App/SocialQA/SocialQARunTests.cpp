/*
 * Checks the observer's printed lines and the long text that SocialQARun builds, calling its
 * static functions without starting a run.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Platform/Text.hpp"

using namespace kettlemoor;

TEST(SocialQARun, ObserverLinesSortAndCutIdsAndNameEachFriendsStatus) {
    EXPECT_EQ(SocialQARun::onlineLine({}), "online []");
    EXPECT_EQ(SocialQARun::onlineLine({"f0e1d2c3-aaaa", "0a1b2c3d4e5f"}), R"(online ["0a1b2c3d", "f0e1d2c3"])");
    SocialFriend first;
    first.nickname = "QA맥A";
    first.status = OfficeStatus::pretendOff;
    SocialFriend second;
    second.nickname = "토리";
    second.status = OfficeStatus::meal;
    EXPECT_EQ(SocialQARun::friendsLine({first, second}), R"(friends ["QA맥A:pretendOff", "토리:meal"])");
    EXPECT_EQ(SocialQARun::friendsLine({}), "friends []");
}

TEST(SocialQARun, LongLineKeepsTwoWholeLinesAndTheStartOfTheThirdWithinTwoHundredCharacters) {
    const auto& line = SocialQARun::longLine();
    std::string gaLine = "QA 첫 줄 ";
    std::string naLine = "QA 둘째 줄 ";
    for (int i = 0; i < 70; ++i) {
        gaLine += "가";
        naLine += "나";
    }
    ASSERT_TRUE(line.starts_with(gaLine + "\n" + naLine + "\nQA 셋째 줄 다"));
    EXPECT_TRUE(line.ends_with("다"));
    // The count is in characters, not UTF-8 bytes. The first line has 7 + 70, the second 8 + 70,
    // and with two line breaks that makes 157, leaving 43 for the part of the third line that is
    // kept.
    EXPECT_EQ(platform::text::characterCount(line), 200U);
}
