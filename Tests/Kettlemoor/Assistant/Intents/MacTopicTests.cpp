/*
 * Checks which machine topics a question asks about and how the collected facts and hints are then
 * cut down to them. mactopic::asked yields a set, where an empty one means that no reading is
 * wanted, and mactopic::focus uses such a set to filter the lines.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Assistant/Intents/MacTopic.hpp"

namespace kettlemoor {
namespace {

using T = MacTopic;
using Topics = mactopic::Topics;

const Topics everything{T::cpu, T::memory, T::storage, T::battery, T::heat, T::network, T::uptime};

TEST(MacTopic, AskedFindsTheTopicsOfAQuestion) {
    // Slowness of the computer asks for every topic except the network.
    Topics slowTopics = everything;
    slowTopics.erase(T::network);
    struct Case {
        const char* question;
        Topics topics;
    };
    // Asking what a CPU is wants a definition and gives no topic, while asking about its usage
    // wants the reading. Internet status counts once the computer is named too.
    const Case cases[] = {
        {"내 컴퓨터 어때?", everything},
        {"내 컴퓨터 상테 어떄?", everything},
        {"메모리 얼마나 써?", {T::memory}},
        {"램 부족해?", {T::memory}},
        {"어떤 앱이 메모리 제일 먹어?", {T::cpu, T::memory}},
        {"CPU가 뭐야?", {}},
        {"CPU 사용량이 뭐야?", {T::cpu}},
        {"배터리 오래 쓰는 법", {}},
        {"배터리 얼마나 남았어? 오래 쓰는 법도", {T::battery}},
        {"컴퓨터가 너무 느려", slowTopics},
        {"와이파이 느려", everything},
        {"인터넷 상태", {}},
        {"내 컴퓨터 인터넷 상태", {T::network}},
        {"오늘 점심 뭐 먹지", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(mactopic::asked(c.question), c.topics) << c.question;
}

TEST(MacTopic, SlownessMentionsAndFocus) {
    EXPECT_TRUE(mactopic::isSlow("my mac lags"));
    // "flagship" contains "lag", so the slow words must match as whole words.
    EXPECT_FALSE(mactopic::isSlow("flagship"));
    EXPECT_TRUE(mactopic::mentions("그럼 배터리는"));
    EXPECT_FALSE(mactopic::mentions("그럼 왜?"));

    const std::vector<std::string> facts{"CPU: 12.0%", "메모리: 40.0% (6 GB / 16 GB, 압력 보통)", "발열: 보통", "바쁜 앱: code"};
    const std::vector<std::string> hints{"CPU 여유 있음", "메모리 넉넉함"};
    // The CPU topic also keeps the busy app line, since that tells what loads the processor.
    const auto [cpuFacts, cpuHints] = mactopic::focus(facts, hints, {T::cpu});
    EXPECT_EQ(cpuFacts, (std::vector<std::string>{"CPU: 12.0%", "바쁜 앱: code"}));
    EXPECT_EQ(cpuHints, (std::vector<std::string>{"CPU 여유 있음"}));
    const auto [heatFacts, heatHints] = mactopic::focus(facts, hints, {T::heat});
    EXPECT_EQ(heatFacts, (std::vector<std::string>{"발열: 보통"}));
    // This hint is not among the hints passed in: focus supplies it for a normal heat reading.
    EXPECT_EQ(heatHints, (std::vector<std::string>{"발열은 정상 범위, 걱정 없음"}));
    EXPECT_EQ(mactopic::focus(facts, hints, everything).first, facts);
    EXPECT_TRUE(mactopic::focus(facts, hints, {}).first.empty());
}

}  // namespace
}  // namespace kettlemoor
