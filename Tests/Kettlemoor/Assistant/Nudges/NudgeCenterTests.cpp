#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

// A centre over a battery that reads 8% and a bubble that may refuse.
struct Center : testing::Test {
    platform::ManualQueue queue;
    bool shows = true;
    std::vector<std::string> said, pushed;
    NudgeRules::Choice choice;
    NudgeCenter center{queue, [](std::function<void()> work) { work(); },
                       [this] {
                           NudgeRules::Reading reading;
                           reading.now = queue.clock().now();
                           reading.minute = 15 * 60;
                           reading.weekday = 4;
                           reading.day = "2026-12-30";
                           reading.battery = 8;
                           return reading;
                       },
                       NudgeCenter::Hooks{
                           .choice = [this] { return choice; },
                           .polite = [] { return true; },
                           .runaway = {},
                           .say =
                               [this](const std::string& line) {
                                   said.push_back(line);
                                   return shows;
                               },
                           .push = [this](const Nudge&, const std::string& line) { pushed.push_back(line); },
                           .morning = {},
                       }};

    void round() {
        center.round();
        queue.runPending();
    }
};

TEST_F(Center, ALineTheBubbleRefusedIsTriedAgainAndOnlyAShownOneGoesToThePhone) {
    queue.clock().setNow(1'767'000'000);
    shows = false;
    round();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("8%"), std::string::npos) << said[0];
    EXPECT_TRUE(pushed.empty());

    shows = true;
    queue.clock().advance(60);
    round();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(pushed, std::vector<std::string>{said[1]});
    queue.clock().advance(3600);
    round();
    EXPECT_EQ(said.size(), 2u) << "the same low battery is told once";
}

TEST_F(Center, NothingIsSaidWhileTheSettingsSayNone) {
    choice.frequency = NudgeFrequency::off;
    round();
    choice.frequency = NudgeFrequency::often;
    choice.mutedUntil = queue.clock().now() + 600;
    round();
    EXPECT_TRUE(said.empty());
}

TEST(NudgeLine, TheUsersOwnLineIsFilledInElseACannedOneOfTheSpeechLevel) {
    const Nudge low{Nudge::BatteryLow{8}};
    EXPECT_EQ(NudgeCenter::line(low, false, 0, std::map<std::string, std::string>{{"nudge.batteryLow", "충전! {배터리}%"}}),
              "충전! 8%");
    const std::map<std::string, std::string> none;
    EXPECT_EQ(NudgeCenter::line(low, false, 0, none), low.templates(false)[0]);
    EXPECT_EQ(NudgeCenter::line(low, true, 4, none), low.templates(true)[1]);
}

}  // namespace
