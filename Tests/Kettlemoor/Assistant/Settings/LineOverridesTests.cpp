/*
 * Checks lines a user may rewrite: unknown() reports placeholders a text may not use, line() fills
 * a saved text with values, and slots() lists the editable lines with their samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"

namespace kettlemoor {
namespace {

using Names = std::vector<std::string>;

// A repeated name is reported at every occurrence, so {시간} comes back twice around {날짜}. {title}
// and {minutes} pass when 제목 and 분 are allowed. Braces around nothing, a space or an eleven-letter
// name, or left unclosed, are plain text.
TEST(LineOverrides, UnknownNamesEveryPlaceholderOutsideTheAllowedOnesInOrder) {
    struct Case {
        const char* text;
        Names allowed;
        Names unknown;
    };
    const Case cases[] = {
        {"{분} 뒤 {제목}", {"분", "제목"}, {}},
        {"{title} in {minutes} min, {coins}", {"분", "제목"}, {"coins"}},
        {"{배터리}% 남고 {시간} {날짜} {시간}", {"배터리"}, {"시간", "날짜", "시간"}},
        {"뜨거워 {배터리}", {}, {"배터리"}},
        {"{배터리 잔량} {} {열한글자가넘는자리표시}", {}, {}},
        {"{{분}}", {}, {"분"}},
        {"{분", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LineOverrides::unknown(c.text, c.allowed), c.unknown) << c.text;
}

TEST(LineOverrides, FillsOnlyTheNamesItIsGiven) {
    // {장소} has no value and {분 뒤} holds a space, so both must come through unchanged.
    const LineOverrides::Values saved{{"nudge.calendar", "{분}분 뒤 {제목} {장소} {분 뒤}"}};
    EXPECT_EQ(LineOverrides::line("nudge.calendar", {{"분", "10"}, {"제목", "회의"}}, saved), "10분 뒤 회의 {장소} {분 뒤}");
    EXPECT_EQ(LineOverrides::line("nudge.hot", {}, saved), std::nullopt);
    // A line written with the placeholders' English names fills the same values.
    const LineOverrides::Values english{{"nudge.calendar", "{title} in {minutes} min {Title}"}};
    // {Title} stays as written because the English names are matched with their case.
    EXPECT_EQ(LineOverrides::line("nudge.calendar", {{"분", "10"}, {"제목", "회의"}}, english), "회의 in 10 min {Title}");
}

TEST(LineOverrides, SlotsComeInTheEditorsOrderWithTheirPlaceholders) {
    const auto slots = LineOverrides::slots();
    // Stops the test on another count, so the indexes below stay in range.
    ASSERT_EQ(slots.size(), 13U);
    const Names ids{"nudge.batteryLow", "nudge.hot",   "nudge.taskDone", "nudge.calendar", "nudge.reminder",
                    "nudge.morning",    "nudge.lunch", "nudge.leave",    "pet.hungry",     "pet.cameHome",
                    "pet.focusDone",    "pet.restDone", "pet.eyeRest"};
    for (std::size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i].id, ids[i]);
    EXPECT_EQ(slots[0].vars, Names{"배터리"});
    EXPECT_EQ(slots[3].vars, (Names{"분", "제목"}));
    EXPECT_EQ(slots[10].vars, Names{"코인"});
    EXPECT_EQ(slots[3].sample, "10분 뒤에 '팀 회의' 있어.");
}

}  // namespace
}  // namespace kettlemoor
