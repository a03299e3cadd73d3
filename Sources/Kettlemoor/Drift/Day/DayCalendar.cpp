#include "Kettlemoor/Drift/Day/DayCalendar.hpp"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"

namespace kettlemoor::dayCalendar {

namespace {

std::unique_ptr<icu::Calendar> at(double date, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    UErrorCode status = U_ZERO_ERROR;
    copy->setTime(date * 1000.0, status);
    if (U_FAILURE(status)) return nullptr;
    return copy;
}

}  // namespace

std::unique_ptr<icu::Calendar> inZone(std::string_view zoneID) {
    UErrorCode status = U_ZERO_ERROR;
    auto* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(zoneID.data(), static_cast<int32_t>(zoneID.size()))));
    return std::make_unique<icu::GregorianCalendar>(zone, icu::Locale::getRoot(), status);
}

bool isWeekend(double date, const icu::Calendar& calendar) {
    const auto copy = at(date, calendar);
    if (!copy) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool weekend = copy->isWeekend(date * 1000.0, status);
    return U_SUCCESS(status) && weekend;
}

namespace {

std::string formatWith(icu::SimpleDateFormat& formatter, double date, const icu::Calendar& calendar) {
    formatter.setTimeZone(calendar.getTimeZone());
    icu::UnicodeString text;
    formatter.format(date * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string format(double date, std::string_view pattern, std::string_view locale, const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
                                    icu::Locale(std::string(locale).c_str()), status);
    if (U_FAILURE(status)) return {};
    return formatWith(formatter, date, calendar);
}

std::string formatSkeleton(double date, std::string_view skeleton, const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    // The program's language, whatever the system's locale says.
    const icu::Locale locale(appLocale().c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(skeleton.data(), static_cast<int32_t>(skeleton.size()))), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    return formatWith(formatter, date, calendar);
}

}  // namespace kettlemoor::dayCalendar
