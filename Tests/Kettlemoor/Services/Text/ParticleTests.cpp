#include <gtest/gtest.h>

#include "Kettlemoor/Services/Text/Particle.hpp"

namespace kettlemoor {
namespace {

// The particle after a name follows how the name ends when read in Korean, whatever its script.
TEST(Particle, FollowsHowTheWordEndsWhenRead) {
    struct Case {
        const char* word;
        const char* with;  // 과 after a consonant, 와 after a vowel
    };
    const Case cases[] = {
        // Hangul, with what is not read at the end.
        {"콩떡", "과"}, {"마를로", "와"}, {"존댓말", "과"}, {"울음소리 말투", "와"}, {"콩떡'", "과"}, {"보리 (강아지).", "와"}, {"'김' ", "과"}, {"", "와"},
        // Digits by their Korean names: 삼, 이.
        {"3", "과"}, {"2", "와"}, {"버전 10", "과"},
        // Latin names as they are read.
        {"Tom", "과"}, {"Jane", "과"}, {"Kyle", "과"}, {"Bill", "과"}, {"Ming", "과"}, {"Jack", "과"}, {"Matt", "과"},
        {"Bob", "과"}, {"Eric", "과"}, {"Pat", "과"}, {"Philip", "과"}, {"www.coupang.com", "과"},
        {"Kate", "와"}, {"Mark", "와"}, {"Peter", "와"}, {"Max", "와"}, {"Ted", "와"}, {"Rex", "와"}, {"Boot", "와"},
        {"Lee", "와"}, {"Sarah", "와"}, {"Doug", "와"}, {"Kurt", "와"}, {"sync.service", "와"}, {"x", "와"},
        // Names the rules misread, by their readings: 카카오톡, 페이스북, 노트북, 맥북, 아웃룩; 깃허브, 유튜브.
        {"KakaoTalk", "과"}, {"Facebook", "과"}, {"facebook.", "과"}, {"Notebook", "과"}, {"MacBook", "과"},
        {"Outlook", "과"}, {"GitHub", "와"}, {"'GitHub'", "와"}, {"YouTube", "와"},
        // Capitals spelled out: 엠, 엘; 시, 티.
        {"IBM", "과"}, {"HTML", "과"}, {"PC", "와"}, {"ChatGPT", "와"}, {"R", "과"}, {"B", "와"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(particle(c.word, "과", "와"), c.with) << c.word;
        EXPECT_EQ(endsInConsonant(c.word), std::string_view(c.with) == "과") << c.word;
    }
}

}  // namespace
}  // namespace kettlemoor
