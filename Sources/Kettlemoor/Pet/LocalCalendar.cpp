// Pet holds the pet's state, rules, model and lines, and the pet room's art.
#include "Kettlemoor/Pet/LocalCalendar.hpp"

#include <cmath>
#include <string>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace kettlemoor {
namespace {
// About 27,000 years: past that no calendar answer means anything.
constexpr std::int64_t kMaxDays = 10'000'000;
}  // namespace

LocalCalendar::LocalCalendar(std::string_view zoneID)
    : zone_(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
          icu::StringPiece(zoneID.data(), static_cast<std::int32_t>(zoneID.size()))))) {}

LocalCalendar::LocalCalendar(std::unique_ptr<icu::TimeZone> zone) : zone_(std::move(zone)) {}

LocalCalendar::~LocalCalendar() = default;

const LocalCalendar& LocalCalendar::system() {
    static const LocalCalendar calendar{std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault())};
    return calendar;
}

std::int64_t LocalCalendar::dayNumber(double date) const {
    if (!std::isfinite(date)) return 0;
    std::int32_t raw = 0;
    std::int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds, for the moment and both offsets; false says the moment is UTC,
    // not local time.
    zone_->getOffset(date * 1000.0, false, raw, dst, status);
    const double offset = U_FAILURE(status) ? 0.0 : (raw + dst) / 1000.0;
    // At UTC+9, 15:00 UTC on day 0 is 54,000 + 32,400 = 86,400 s, so day 1. floor puts one second
    // before 1970 in UTC on day -1, not 0.
    const double day = std::floor((date + offset) / 86'400.0);
    return std::fabs(day) < 1e15 ? static_cast<std::int64_t>(day) : 0;
}

double LocalCalendar::daysBefore(double date, std::int64_t days) const {
    // The bound also makes the negated count fit the 32-bit integer add() takes.
    if (!std::isfinite(date) || days < -kMaxDays || days > kMaxDays) return date;
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(*zone_, status);
    calendar.setTime(date * 1000.0, status);
    // Stepping the date field keeps the clock time across a daylight saving change, which
    // subtracting 86,400 s a day would not. After a failure the ICU calls do nothing, so one check
    // of status at the end is enough.
    calendar.add(UCAL_DATE, static_cast<std::int32_t>(-days), status);
    const UDate moved = calendar.getTime(status);
    return U_FAILURE(status) ? date : moved / 1000.0;
}

}  // namespace kettlemoor
