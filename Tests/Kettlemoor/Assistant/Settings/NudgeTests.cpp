/*
 * Pins the wording and the data of the nudges. A nudge wraps one kind with its values; lineKey()
 * and lineValues() give what a rewritten line needs, templatePairs() gives the built-in casual and
 * polite texts, and templates() gives the texts of one speech level. The last test ties these
 * texts to the slots of LineOverrides, so a change of a first casual line must be made in both
 * places.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"
#include "Kettlemoor/Assistant/Settings/Nudge.hpp"

namespace kettlemoor {
namespace {

using Values = std::map<std::string, std::string>;

TEST(Nudge, KeysAndPlaceholderValuesOfEveryKind) {
    struct Case {
        Nudge nudge;
        const char* key;
        Values values;
        std::size_t lines;
    };
    // Runaway, Mail and Morning carry data but offer no placeholder values, so their maps are
    // empty here. Runaway is also the one kind with a single line.
    const Case cases[] = {
        {{Nudge::BatteryLow{10}}, "nudge.batteryLow", {{"배터리", "10"}}, 3},
        {{Nudge::TaskDone{12}}, "nudge.taskDone", {{"분", "12"}}, 3},
        {{Nudge::Runaway{"Xcode"}}, "nudge.runaway", {}, 1},
        {{Nudge::Calendar{"팀 회의", 10, "3층"}}, "nudge.calendar", {{"제목", "팀 회의"}, {"분", "10"}}, 3},
        {{Nudge::Reminder{"약 먹기"}}, "nudge.reminder", {{"제목", "약 먹기"}}, 3},
        {{Nudge::Mail{2, {"민지"}}}, "nudge.mail", {}, 3},
        {{Nudge::Morning{"브리핑"}}, "nudge.morning", {}, 3},
        {{Nudge::Leave{10}}, "nudge.leave", {{"분", "10"}}, 3},
        {{Nudge::Hot{}}, "nudge.hot", {}, 3},
        {{Nudge::Lunch{}}, "nudge.lunch", {}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.nudge.lineKey(), c.key);
        EXPECT_EQ(c.nudge.lineValues(), c.values) << c.key;
        EXPECT_EQ(c.nudge.templatePairs().size(), c.lines) << c.key;
        // The polite list must be as long as the list of pairs, since a later test walks both with
        // one index.
        EXPECT_EQ(c.nudge.templates(true).size(), c.lines) << c.key;
    }
}

// The percent sign after the number is text, also where a space or a Korean letter follows it.
TEST(Nudge, BatteryLinesKeepTheirPercentSigns) {
    const std::vector<Nudge::LinePair> expected = {
        {"배터리가 10%밖에 안 남았어. 충전기 꽂아 줘!", "배터리가 10% 남았어요. 충전기를 꽂아 주세요."},
        {"배터리 10% 남았어. 꺼지기 전에 충전해 줘!", "배터리가 10%뿐이에요. 꺼지기 전에 충전해 주세요."},
        {"배터리가 10%야. 충전기 어디 있어?", "배터리가 10%예요. 충전기를 연결해 주세요."},
    };
    EXPECT_EQ(Nudge{Nudge::BatteryLow{10}}.templatePairs(), expected);
}

// The first line names the minutes before the title and the second the title before the minutes.
// Filling by position instead of by name would swap them in one of the two.
TEST(Nudge, CalendarLinesPutTitleAndMinutesWhereEachLineNamesThem) {
    const Nudge nudge{Nudge::Calendar{"팀 회의", 10, "3층 회의실"}};
    const std::vector<std::string> casual = {
        "10분 뒤에 '팀 회의' 있어.\n장소: 3층 회의실",
        "'팀 회의'까지 10분 남았어. 준비하자!\n장소: 3층 회의실",
        "곧 '팀 회의' 시간이야. 10분 뒤에 시작해.\n장소: 3층 회의실",
    };
    EXPECT_EQ(nudge.templates(false), casual);
    EXPECT_EQ(nudge.templates(true).front(), "10분 뒤에 '팀 회의' 일정이 있어요.\n장소: 3층 회의실");
}

// An empty place or brief must leave no trailing line break or label behind, while a brief of "오늘
// 일정 2개" follows the greeting on its own line.
TEST(Nudge, ExtraLineOnlyForAPlaceOrABrief) {
    struct Case {
        Nudge nudge;
        bool polite;
        const char* first;
    };
    const Case cases[] = {
        {{Nudge::Calendar{"팀 회의", 10, ""}}, false, "10분 뒤에 '팀 회의' 있어."},
        {{Nudge::Morning{""}}, false, "좋은 아침! 오늘도 같이 힘내자."},
        {{Nudge::Morning{"오늘 일정 2개"}}, true, "좋은 아침이에요. 오늘도 같이 힘내요.\n오늘 일정 2개"},
        {{Nudge::Leave{10}}, true, "10분 뒤면 퇴근이에요. 조금만 더 힘내요."},
    };
    for (const auto& c : cases) {
        const auto lines = c.nudge.templates(c.polite);
        const auto pairs = c.nudge.templatePairs();
        // The loop below indexes pairs by the position in lines, so unequal sizes have to end the
        // test first.
        ASSERT_EQ(lines.size(), pairs.size());
        EXPECT_EQ(lines.front(), c.first);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& pair = pairs[i];
            const auto& plain = c.polite ? pair.polite : pair.casual;
            // Compares just the beginning, because a template may go on after the pair's text with
            // an extra line, as the morning brief does.
            EXPECT_EQ(lines[i].substr(0, plain.size()), plain) << c.first;
        }
    }
}

TEST(Nudge, MailNamesItsSendersAfterTheCount) {
    struct Case {
        std::vector<std::string> senders;
        const char* casual;
        const char* polite;
    };
    const Case cases[] = {
        {{}, "새 메일 2통 왔어.", "새 메일이 2통 왔어요."},
        {{"민지"}, "새 메일 2통 왔어. 민지", "새 메일이 2통 왔어요. 민지"},
        {{"민지", "Toss"}, "새 메일 2통 왔어. 민지, Toss", "새 메일이 2통 왔어요. 민지, Toss"},
    };
    for (const auto& c : cases) {
        // Mail differs from the place and the brief: its senders are already part of the pair's
        // text, joined with a comma and a space. With no senders the line ends at the full stop.
        const auto pair = Nudge{Nudge::Mail{2, c.senders}}.templatePairs().front();
        EXPECT_EQ(pair.casual, c.casual);
        EXPECT_EQ(pair.polite, c.polite);
    }
}

TEST(Nudge, ComparesKindAndValues) {
    EXPECT_EQ((Nudge{Nudge::Mail{2, {"a", "b"}}}), (Nudge{Nudge::Mail{2, {"a", "b"}}}));
    // The order of the senders counts as part of the value.
    EXPECT_NE((Nudge{Nudge::Mail{2, {"a", "b"}}}), (Nudge{Nudge::Mail{2, {"b", "a"}}}));
    // Both kinds hold the number 10, so the comparison has to look at the kind too.
    EXPECT_NE((Nudge{Nudge::TaskDone{10}}), (Nudge{Nudge::Leave{10}}));
}

// The line editor shows each nudge's first casual line as the sample of its slot.
TEST(Nudge, EditorSamplesAreTheFirstCasualLines) {
    // The values must be the ones written into the slot samples, such as 10 minutes and '팀 회의' for
    // the calendar.
    const std::map<std::string, Nudge> samples = {
        {"nudge.batteryLow", {Nudge::BatteryLow{10}}}, {"nudge.hot", {Nudge::Hot{}}},
        {"nudge.taskDone", {Nudge::TaskDone{12}}},     {"nudge.calendar", {Nudge::Calendar{"팀 회의", 10, ""}}},
        {"nudge.reminder", {Nudge::Reminder{"약 먹기"}}}, {"nudge.morning", {Nudge::Morning{""}}},
        {"nudge.lunch", {Nudge::Lunch{}}},             {"nudge.leave", {Nudge::Leave{10}}},
    };
    std::size_t seen = 0;
    for (const auto& slot : LineOverrides::slots()) {
        const auto found = samples.find(slot.id);
        // Slots without a nudge here, such as those whose ids begin with "pet.", are passed over.
        if (found == samples.end()) continue;
        ++seen;
        EXPECT_EQ(found->second.lineKey(), slot.id);
        EXPECT_EQ(found->second.templatePairs().front().casual, slot.sample) << slot.id;
    }
    // Catches a key in samples that no slot has, which the skip above would otherwise hide.
    EXPECT_EQ(seen, samples.size());
}

}  // namespace
}  // namespace kettlemoor
