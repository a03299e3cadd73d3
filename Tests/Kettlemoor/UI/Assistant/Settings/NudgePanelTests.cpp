/*
 * Checks NudgePanel against a fixed clock and time zone: muting for an hour, how often the
 * character speaks first, and the note saying who writes its lines. Clicks on the rendered panel
 * write to the assistant settings, and the tests read those back along with the labels. The zone
 * is set for the whole process, so the fixture puts the former one back when a test ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unicode/timezone.h>

#include "../../Components/SheetHost.hpp"
#include "Kettlemoor/UI/Assistant/Settings/NudgePanel.hpp"
#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"
#include "SettingsPageFixture.hpp"
#include "Support/HostLabels.hpp"

namespace kettlemoor {
namespace {

using settingspage::PageWorld;

// 05:00 UTC is 14:00 in Seoul, nine hours ahead.
constexpr double twoPMInSeoul = 1772946000;  // 2026-03-08T05:00:00Z

struct Nudges : ::testing::Test, PageWorld {
    NudgePanel panel{state};
    // Field initialisers run before the constructor body, so this copy is taken while the former
    // zone is still the default. adoptDefault takes ownership of it in the destructor, so it is
    // not deleted here.
    icu::TimeZone* previousZone = icu::TimeZone::createDefault();

    Nudges() {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Seoul"));
        queue.clock().setNow(twoPMInSeoul);
    }
    ~Nudges() override { icu::TimeZone::adoptDefault(previousZone); }

    bool shows(const std::string& label) {
        sheettest::SheetHost page([this] { return panel.body(); });
        const auto all = hostlabels::labels(page.host);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
};

TEST_F(Nudges, AnHourOfQuietEndsAnHourLaterAndTakesTheCurrentLineDown) {
    EXPECT_TRUE(shows("말풍선 잠시 끄기"));
    sheettest::SheetHost page([this] { return panel.body(); });
    page.click("1시간 조용히");
    // The end is counted from the queue's clock: 1772946000 plus 3600 seconds is 1772949600, or
    // 15:00 in Seoul.
    EXPECT_EQ(assistant.mutedUntil.get(), twoPMInSeoul + 3600);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(shows(TimeOfDay::shortTime(twoPMInSeoul + 3600) + "까지 조용히 있어요"));

    page.click("다시 말하기");
    EXPECT_EQ(assistant.mutedUntil.get(), std::nullopt);
    EXPECT_EQ(dismissed, 1) << "speaking again takes nothing down";
    EXPECT_TRUE(shows("1시간 조용히"));
}

TEST_F(Nudges, AMuteTimeThatHasPassedMutesNothingAndStaysStored) {
    // One minute in the past. Muting is decided by comparing with the clock, so the old value can
    // stay stored without effect.
    assistant.mutedUntil.set(twoPMInSeoul - 60);
    EXPECT_FALSE(panel.muted());
    EXPECT_TRUE(shows("말풍선 잠시 끄기"));
    EXPECT_EQ(assistant.mutedUntil.get(), twoPMInSeoul - 60);
}

TEST_F(Nudges, TheFrequencySegmentsWriteTheChoiceAtOnce) {
    // Starts from another choice, so that segment 0 makes a real change to off.
    assistant.nudges.set(NudgeFrequency::normal);
    sheettest::SheetHost page([this] { return panel.body(); });
    ASSERT_TRUE(hostlabels::pressSegment(page.host, "먼저 말 걸기", 0));
    EXPECT_EQ(assistant.nudges.get(), NudgeFrequency::off);
    EXPECT_EQ(store->string("assistant.nudges"), "off");
}

// Under the AI switch: who writes the lines, and why the set lines are said when no AI can.
TEST_F(Nudges, TheAISwitchSaysWhoWritesTheLines) {
    const std::string none = "'AI 엔진'에서 내 AI를 고르기 전에는 정해 둔 대사로 말해요.";
    const std::string missing = "claude 프로그램을 찾지 못해서 정해 둔 대사로 말해요.";
    const std::string writes =
        "내 AI가 상황에 맞게 대사를 새로 써요. 답이 없거나 늦으면 정해 둔 대사로 말하고, '대사 고치기'에서 고친 대사는 그대로 말해요.";
    struct Case {
        const char* name;
        bool on;
        std::optional<BYOProvider> provider;
        BYOSettings::Method method;
        std::optional<std::string> program;
        std::optional<std::string> shown;
    };
    // The first row has a program but no provider, and the missing choice decides. The API row has
    // no program and needs none, so it gets the same text as a program that was found.
    const Case cases[] = {
        {"no AI chosen", true, std::nullopt, BYOSettings::Method::cli, "/usr/bin/claude", none},
        {"its program missing", true, BYOProvider::claude, BYOSettings::Method::cli, std::nullopt, missing},
        {"its program found", true, BYOProvider::claude, BYOSettings::Method::cli, "/usr/bin/claude", writes},
        {"an API key, no program", true, BYOProvider::claude, BYOSettings::Method::api, std::nullopt, writes},
        {"switched off", false, BYOProvider::claude, BYOSettings::Method::cli, "/usr/bin/claude", std::nullopt},
    };
    for (const auto& c : cases) {
        assistant.aiNudges.set(c.on);
        byo.provider.set(c.provider);
        byo.method.set(c.method);
        programPath = c.program;
        // All three texts are checked for each row, so a wrong one shown beside the right one
        // fails. When switched off, shown is empty and equals none of them, so all three must be
        // absent.
        for (const auto& text : {none, missing, writes}) EXPECT_EQ(shows(text), c.shown == text) << c.name << ": " << text;
    }
}

}  // namespace
}  // namespace kettlemoor
