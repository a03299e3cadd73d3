/*
 * Turns minutes after midnight into a moment on a given day and back, and formats times and
 * weekday names, with ICU doing the calendar work. date and minutes each build a fresh Gregorian
 * calendar through calendarIn, so no state is kept between calls. ICU counts milliseconds while
 * the callers pass seconds, hence the factor 1000. An ICU failure ends in an empty or zero result
 * instead of an error.
 */
#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace kettlemoor::TimeOfDay {
namespace {

// The caller owns the returned zone; both callers hand it straight to an ICU object that adopts
// it. ICU answers an id it does not know with a zone that behaves as GMT, not with null.
icu::TimeZone* zoneNamed(std::string_view zone) {
    if (zone.empty()) return icu::TimeZone::createDefault();
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(zone.data(), int(zone.size()))));
}

icu::Locale localeNamed(std::string_view locale) {
    return locale.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(locale).c_str());
}

std::unique_ptr<icu::Calendar> calendarIn(std::string_view zone) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(new icu::GregorianCalendar(zoneNamed(zone), status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::optional<double> date(int minutes, double now, std::string_view zone) {
    if (minutes < 0 || minutes >= 24 * 60) return std::nullopt;
    auto calendar = calendarIn(zone);
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // On a day that skips 02:00 to 03:00, minutes 150 (02:30) resolves to 03:00. Both options must
    // be set before getTime, which turns the fields into a moment.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setTime(now * 1000.0, status);
    calendar->set(UCAL_HOUR_OF_DAY, minutes / 60);
    calendar->set(UCAL_MINUTE, minutes % 60);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    // The one check after this also covers setTime, since ICU calls do nothing once status holds a
    // failure.
    const UDate moment = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return moment / 1000.0;
}

int minutes(double date, std::string_view zone) {
    auto calendar = calendarIn(zone);
    if (!calendar) return 0;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date * 1000.0, status);
    const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    const int minute = calendar->get(UCAL_MINUTE, status);
    if (U_FAILURE(status)) return 0;
    return hour * 60 + minute;
}

std::string shortTime(double date, std::string_view locale, std::string_view zone) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, localeNamed(locale)));
    if (!format) return {};
    format->adoptTimeZone(zoneNamed(zone));
    icu::UnicodeString text;
    format->format(date * 1000.0, text);
    return utf8(text);
}

std::array<std::string, 7> weekdaySymbols(std::string_view locale) {
    std::array<std::string, 7> symbols;
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols formatSymbols(localeNamed(locale), status);
    if (U_FAILURE(status)) return symbols;
    int count = 0;
    // ICU's list keeps index 0 empty: Sunday is 1.
    const icu::UnicodeString* names =
        formatSymbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::NARROW);
    // formatSymbols owns the names, so they are copied out as UTF-8 before it goes.
    for (int day = 1; day < count && day <= 7; ++day) symbols[std::size_t(day - 1)] = utf8(names[day]);
    return symbols;
}

}  // namespace kettlemoor::TimeOfDay
