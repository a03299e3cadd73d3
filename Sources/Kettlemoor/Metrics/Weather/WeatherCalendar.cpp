/*
 * Answers calendar questions in one time zone through ICU, and reads two date formats into seconds
 * since 1970. ICU counts in milliseconds, so times are scaled on the way in and out. The const
 * methods of WeatherCalendar each move the one ICU calendar to the time asked about before reading
 * it, so an instance must not be used from two threads at once. internetTime does its own
 * arithmetic, while httpDate leaves the reading to an ICU formatter.
 */
#include "Kettlemoor/Metrics/Weather/WeatherCalendar.hpp"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <tuple>

namespace kettlemoor {
namespace {

// The caller owns the result. ICU answers an unrecognised name with its unknown zone, not with
// null, so that object is deleted and the machine's zone is returned in its place.
icu::TimeZone* zoneNamed(std::string_view zoneID) {
    const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(zoneID.data(), static_cast<int32_t>(zoneID.size())));
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(id);
    if (zone && *zone != icu::TimeZone::getUnknown()) return zone;
    delete zone;
    return icu::TimeZone::createDefault();
}

UDate millis(double seconds) { return seconds * 1000.0; }

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts a leap day at the end of its year; January and
    // February therefore belong to the year before. For 2024-05-01 era is 5, yoe 24, doy 61 and
    // doe 8827, which gives 5 * 146097 + 8827 - 719468 = 19844.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // falls in era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Reads exactly `count` digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

WeatherCalendar::WeatherCalendar(std::string_view zoneID) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone and deletes it, so nothing else may.
    calendar_ = std::make_unique<icu::GregorianCalendar>(zoneNamed(zoneID), icu::Locale::getRoot(), status);
}

WeatherCalendar::~WeatherCalendar() = default;

int WeatherCalendar::hour(double time) const {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(millis(time), status);
    return calendar_->get(UCAL_HOUR_OF_DAY, status);
}

bool WeatherCalendar::sameDay(double a, double b) const {
    UErrorCode status = U_ZERO_ERROR;
    // The era is compared too because ICU counts years within an era. Both readings share one
    // status, so a failure in either makes the answer false.
    const auto dayOf = [&](double t) {
        calendar_->setTime(millis(t), status);
        return std::tuple(calendar_->get(UCAL_ERA, status), calendar_->get(UCAL_YEAR, status),
                          calendar_->get(UCAL_MONTH, status), calendar_->get(UCAL_DATE, status));
    };
    const auto first = dayOf(a);
    const auto second = dayOf(b);
    return U_SUCCESS(status) && first == second;
}

std::optional<double> WeatherCalendar::addingDays(double time, int days) const {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(millis(time), status);
    // Adding to the date field keeps the local time of day over a clock change; adding days *
    // 86400 seconds would move it by the size of the change.
    calendar_->add(UCAL_DATE, days, status);
    const UDate result = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return result / 1000.0;
}

std::string machineZoneID() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

std::optional<double> internetTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS then Z or ±hh:mm
    if (text.size() != 20 && text.size() != 25) return std::nullopt;
    // Only lengths 20 and 25 get here, so the fixed positions read below lie inside the text.
    const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const auto hours = digits(text, 11, 2), minutes = digits(text, 14, 2), seconds = digits(text, 17, 2);
    if (!year || !month || !day || !hours || !minutes || !seconds) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysIn(*year, *month) || *hours > 23 ||
        *minutes > 59 || *seconds > 60)
        return std::nullopt;
    int offset = 0;
    if (text.size() == 20) {
        if (text[19] != 'Z' && text[19] != 'z') return std::nullopt;
    } else {
        const char sign = text[19];
        const auto offHours = digits(text, 20, 2), offMinutes = digits(text, 23, 2);
        if ((sign != '+' && sign != '-') || text[22] != ':' || !offHours || !offMinutes || *offHours > 23 ||
            *offMinutes > 59)
            return std::nullopt;
        offset = (sign == '-' ? -1 : 1) * (*offHours * 3600 + *offMinutes * 60);
    }
    const long long days = daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // Local time less its offset is UTC: 2024-05-01T12:00:00+09:00 gives 19844 * 86400 + 43200 -
    // 32400 = 1714532400.
    return static_cast<double>(days * 86400 + *hours * 3600 + *minutes * 60 + *seconds - offset);
}

std::optional<double> httpDate(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString("EEE, dd MMM yyyy HH:mm:ss zzz"), icu::Locale("en_US_POSIX"),
                                    status);
    if (U_FAILURE(status)) return std::nullopt;
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    // A lenient formatter would roll an out-of-range field over, such as day 32 into the next
    // month.
    formatter.setLenient(false);
    const auto input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    const UDate date = formatter.parse(input, position);
    // The whole text must be the date.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return date / 1000.0;
}

}  // namespace kettlemoor
