/*
 * Writes the localised result lines for calendar and reminder acts. Dates are printed through ICU
 * patterns, while span() uses the local calendar fields only to decide how much of the end to
 * repeat.
 */
#include "Kettlemoor/Agent/Native/NativeSummary.hpp"

#include <chrono>
#include <ctime>

#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::NativeSummary {

using tessel::L;

namespace {

// Searching backwards from position 0 tests only the start, so "en" and "en-US" both count.
bool english() { return appLocale().rfind("en", 0) == 0; }

// The date in the pattern, the program's locale and the system's time zone.
std::string formatted(AgentDate date, const char* pattern) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    // A date that cannot be formatted becomes empty text, and the rest of the line is still shown.
    return icutext::patterned(static_cast<UDate>(millis), icutext::unicode(pattern)).value_or(std::string());
}

std::tm local(AgentDate date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

}  // namespace

std::string when(AgentDate date) { return formatted(date, english() ? "MMM d (E) h:mm a" : "M월 d일 (E) a h:mm"); }

std::string span(AgentDate start, AgentDate end) {
    const std::tm from = local(start), to = local(end);
    // The year is compared too, since the day of the year alone would match the same day in
    // different years.
    if (from.tm_year != to.tm_year || from.tm_yday != to.tm_yday) return when(start) + "~" + when(end);
    // 10:00 to 11:30 ends in "~11:30"; 11:00 to 13:00 crosses noon and ends in "~오후 1:00", or
    // "~1:00 PM" in English.
    const bool sameHalf = (from.tm_hour < 12) == (to.tm_hour < 12);
    const char* pattern = sameHalf ? "h:mm" : (english() ? "h:mm a" : "a h:mm");
    return when(start) + "~" + formatted(end, pattern);
}

std::string eventAdded(const EventDraft& event) {
    return L("일정을 추가했어요: %@, %@. 초대는 캘린더 앱에서 해 주세요.", event.title, span(event.start, event.end));
}

std::string reminderAdded(const ReminderDraft& reminder) {
    if (!reminder.due) return L("미리알림을 추가했어요: %@", reminder.title);
    return L("미리알림을 추가했어요: %@, %@", reminder.title, when(*reminder.due));
}

std::string reminderDone(std::string_view title) {
    // Without a title, a sentence of its own avoids a dangling colon.
    if (title.empty()) return L("미리알림을 완료했어요.");
    return L("미리알림을 완료했어요: %@", std::string(title));
}

}  // namespace kettlemoor::NativeSummary
