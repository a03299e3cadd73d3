/*
 * Checks the wording for dates, time spans and finished acts. The first test fixes the date format
 * as literal text, and the others build their expected strings from NativeSummary::when. Dates
 * follow the app's language, so expectations with an AM or PM marker depend on appIsEnglish.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Native/NativeSummary.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "NativeFakes.hpp"

namespace kettlemoor {
namespace {

using testsupport::localTime;

TEST(NativeSummaryWhen, WritesMonthDayWeekdayAndTheHourWithoutALeadingZero) {
    // 14:05 becomes 2:05: the hour has no leading zero but the minute keeps its own.
    EXPECT_EQ(NativeSummary::when(localTime(6, 14, 5)), appIsEnglish() ? "Oct 6 (Tue) 2:05 PM" : "10월 6일 (화) 오후 2:05");
}

TEST(NativeSummarySpan, TheEndOfOneDayIsOnlyItsTimeWithTheMarkerWhenItCrossesNoon) {
    const bool english = appIsEnglish();
    struct Case {
        AgentDate start, end;
        std::string endText;
    };
    // 14:00 to 15:00 stays within the afternoon, so the end is just 3:00. 11:00 to 13:00 crosses
    // noon and needs the marker, and 23:00 to 01:00 ends on another day, so the full date is
    // written again.
    const Case cases[] = {
        {localTime(6, 14, 0), localTime(6, 15, 0), "3:00"},
        {localTime(6, 9, 0), localTime(6, 11, 30), "11:30"},
        {localTime(6, 11, 0), localTime(6, 13, 0), english ? "1:00 PM" : "오후 1:00"},
        {localTime(6, 23, 0), localTime(7, 1, 0), NativeSummary::when(localTime(7, 1, 0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeSummary::span(c.start, c.end), NativeSummary::when(c.start) + "~" + c.endText);
}

TEST(NativeSummaryLines, SayWhatWasAddedOrCompleted) {
    const EventDraft event{"회의", localTime(6, 14, 0), localTime(6, 15, 0), "3층", "메모", true};
    // Place and notes are set on the event but do not appear in the line.
    EXPECT_EQ(NativeSummary::eventAdded(event), "일정을 추가했어요: 회의, " +
                                                    NativeSummary::span(event.start, event.end) +
                                                    ". 초대는 캘린더 앱에서 해 주세요.");
    EXPECT_EQ(NativeSummary::reminderAdded(ReminderDraft{"우유", std::nullopt, std::nullopt, true}),
              "미리알림을 추가했어요: 우유");
    const AgentDate due = localTime(6, 9, 0);
    EXPECT_EQ(NativeSummary::reminderAdded(ReminderDraft{"우유", due, std::nullopt, true}),
              "미리알림을 추가했어요: 우유, " + NativeSummary::when(due));
    EXPECT_EQ(NativeSummary::reminderDone("우유"), "미리알림을 완료했어요: 우유");
    // Without a title the colon goes too, and the sentence ends in a full stop.
    EXPECT_EQ(NativeSummary::reminderDone(""), "미리알림을 완료했어요.");
}

}  // namespace
}  // namespace kettlemoor
