/*
 * Turns a measured speed and its age into short display texts. age() handles the first minute
 * itself and passes older readings to relative(), which picks a unit and lets ICU word it, with a
 * plain count of minutes as the fallback.
 */
#include "Kettlemoor/Metrics/Commands/SpeedRow.hpp"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

struct Span {
    double seconds;
    URelativeDateTimeUnit unit;
};

// The largest unit that fits, as a relative date reads: "3시간 전" rather than "200분 전".
constexpr Span spans[] = {
    {365 * 86'400.0, UDAT_REL_UNIT_YEAR}, {30 * 86'400.0, UDAT_REL_UNIT_MONTH}, {7 * 86'400.0, UDAT_REL_UNIT_WEEK},
    {86'400.0, UDAT_REL_UNIT_DAY},        {3'600.0, UDAT_REL_UNIT_HOUR},       {60.0, UDAT_REL_UNIT_MINUTE},
};

std::string relative(double secondsAgo) {
    static std::once_flag once;
    static std::unique_ptr<icu::RelativeDateTimeFormatter> formatter;
    static std::mutex mutex;  // an ICU formatter is not safe for concurrent use
    // The language is read once, at the first call, so a later change doesn't reach this
    // formatter. If ICU fails here, the pointer stays null and creation is not tried again.
    std::call_once(once, [] {
        const char* locale = tessel::Localizer::shared().language() == tessel::Language::english ? "en_US" : "ko_KR";
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::RelativeDateTimeFormatter>(icu::Locale(locale), nullptr, UDAT_STYLE_SHORT,
                                                                     UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_SUCCESS(status)) formatter = std::move(made);
    });
    for (const auto& span : spans) {
        // The spans run from largest to smallest, so the first one that fits wins: 7,500 seconds
        // skip the day and match the hour, giving floor(2.08) = 2.
        if (secondsAgo < span.seconds) continue;
        const double count = std::floor(secondsAgo / span.seconds);
        if (!formatter) break;
        std::lock_guard lock(mutex);
        icu::UnicodeString text;
        UErrorCode status = U_ZERO_ERROR;
        // A negative count means the past. formatNumeric keeps the number, where format() could
        // choose a word such as "yesterday".
        formatter->formatNumeric(-count, span.unit, text, status);
        if (U_FAILURE(status)) break;
        std::string utf8;
        return text.toUTF8String(utf8);
    }
    // Reached when ICU gave no text; 7,500 seconds then read as 125 minutes.
    return tessel::L("%d분 전", static_cast<std::int64_t>(secondsAgo / 60));
}

}  // namespace

std::string SpeedRow::number(double mbps) { return mbps < 10 ? fmt::format("{:.1f}", mbps) : fmt::format("{:.0f}", mbps); }

std::string SpeedRow::age(double date, double now) {
    const double since = now - date;
    // A date later than now gives a negative age and also lands here.
    if (since < 60) return tessel::L("방금");
    return relative(since);
}

}  // namespace kettlemoor
