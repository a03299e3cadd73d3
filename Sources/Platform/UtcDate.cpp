/*
 * Turns seconds since the epoch into fixed-shape UTC text and back, in both directions through a
 * std::tm and without the local time zone. Reading checks the shape first, then lets timegm prove
 * that the date exists.
 */
#include "Platform/UtcDate.hpp"

#include <cctype>
#include <cstdio>

namespace platform {

std::string utcDateText(std::time_t seconds) {
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<std::time_t> utcDate(std::string_view text) {
    constexpr std::string_view shape = "0000-00-00T00:00:00Z";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // A '0' in the shape accepts one digit and the other characters only themselves, so
        // number() meets nothing but digits.
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    std::tm fields{};
    // 2026-03 is stored as year 126 and month 2.
    fields.tm_year = number(0, 4) - 1900;
    fields.tm_mon = number(5, 2) - 1;
    fields.tm_mday = number(8, 2);
    fields.tm_hour = number(11, 2);
    fields.tm_min = number(14, 2);
    fields.tm_sec = number(17, 2);
    // timegm rewrites fields in place, so the asked values are kept: 12:30:60 comes back as
    // 12:31:00 and is refused.
    const std::tm asked = fields;
    const std::time_t seconds = ::timegm(&fields);
    // timegm carries overflowing fields into the next ones; a day like February 30 shows up here.
    if (fields.tm_year != asked.tm_year || fields.tm_mon != asked.tm_mon || fields.tm_mday != asked.tm_mday ||
        fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min || fields.tm_sec != asked.tm_sec) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace platform
