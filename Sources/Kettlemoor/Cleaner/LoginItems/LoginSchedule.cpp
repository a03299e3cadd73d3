/*
 * Turns the settings of a systemd unit into a short Korean phrase that says when it starts. unit()
 * gathers parts in a fixed order (login, repeat interval, calendar, restart, path trigger) and
 * joined() strings them together. Repeat settings pass through span(), which parses the text to
 * seconds, and then interval(), which words them; OnCalendar values go through calendar(). A span
 * that can't be parsed adds no part, whereas a calendar expression of an unhandled shape comes
 * through as written. The current time is passed in rather than read from a clock.
 */
#include "Kettlemoor/Cleaner/LoginItems/LoginSchedule.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <vector>

#include <fmt/format.h>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

// Succeeds only when the whole text is one integer: "09" gives 9, while "*", "0/15" and an empty
// text give nothing. calendar() relies on this to tell fixed values from wildcards and steps.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The double modulo folds any index into 0..6, Sunday first: 7 becomes 0 and -1 becomes 6,
// Saturday.
std::string weekdayName(int index) {
    static const std::array<std::string_view, 7> names{"일", "월", "화", "수", "목", "금", "토"};
    return L(names[static_cast<std::size_t>(((index % 7) + 7) % 7)]);
}

// "Mon".."Sun" (and longer spellings) as 1..7, Sunday as 0.
std::optional<int> weekday(std::string_view text) {
    static const std::array<std::string_view, 7> names{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    if (text.size() < 3) return std::nullopt;
    std::string prefix;
    for (char c : text.substr(0, 3)) prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == prefix) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Yields at least one piece, and an empty piece between adjacent separators. The pieces are views
// into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const auto at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

std::string clock(int hour, int minute) { return fmt::format("{:02d}:{:02d}", hour, minute); }

bool isPast(int year, int month, int day, int hour, int minute, double now) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    const std::time_t at = std::mktime(&local);
    // A date mktime can't represent comes back as -1 and counts as not past.
    return at != static_cast<std::time_t>(-1) && static_cast<double>(at) < now;
}

std::string joined(const std::vector<std::string>& parts) {
    if (parts.empty()) return L("불릴 때만");
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) text += " · " + parts[i];
    return text;
}

// WantedBy can repeat and can name several targets on one line, so each line is split at spaces.
// Empty pieces from doubled spaces match no target.
bool startsAtLogin(const UnitFile& file) {
    for (const auto& line : file.values("Install", "WantedBy")) {
        for (const auto& target : split(line, ' ')) {
            if (target == "default.target" || target == "graphical-session.target") return true;
        }
    }
    return false;
}

}  // namespace

std::string LoginSchedule::autostart() { return L("로그인 때"); }

// Moves to a larger unit only when it divides evenly, so the phrase loses nothing: 172800 gives 2
// days, 7200 gives 2 hours, 5400 stays 90 minutes and 90 stays 90 seconds. Days are tested first
// because a multiple of 86400 is also one of 3600.
std::optional<std::string> LoginSchedule::interval(std::int64_t n) {
    if (n <= 0) return std::nullopt;
    if (n % 86400 == 0) return L("%lld일마다", static_cast<long long>(n / 86400));
    if (n % 3600 != 0) {
        if (n % 60 == 0) return L("%lld분마다", static_cast<long long>(n / 60));
        return L("%lld초마다", static_cast<long long>(n));
    }
    return L("%lld시간마다", static_cast<long long>(n / 3600));
}

// Adds up number and unit pairs from left to right: "1h 30min" is 1 * 3600 + 30 * 60 = 5400. One
// bad pair rejects the whole text, and the final cast drops any fraction of a second.
std::optional<std::int64_t> LoginSchedule::span(std::string_view text) {
    struct Unit {
        std::string_view name;
        double seconds;
    };
    static constexpr Unit units[] = {
        {"usec", 1e-6}, {"us", 1e-6}, {"msec", 1e-3}, {"ms", 1e-3}, {"seconds", 1}, {"second", 1}, {"sec", 1},
        {"s", 1}, {"minutes", 60}, {"minute", 60}, {"min", 60}, {"m", 60}, {"hours", 3600}, {"hour", 3600},
        {"hr", 3600}, {"h", 3600}, {"days", 86400}, {"day", 86400}, {"d", 86400}, {"weeks", 604800},
        {"week", 604800}, {"w", 604800}, {"months", 2629800}, {"month", 2629800}, {"M", 2629800},
        {"years", 31557600}, {"year", 31557600}, {"y", 31557600},
    };
    double total = 0;
    bool any = false;
    text = systemfiles::trim(text);
    while (!text.empty()) {
        std::size_t digits = 0;
        while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.')) ++digits;
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
        // The digit scan accepts several dots, but from_chars stops at the second one. For "1.2.3"
        // it ends after "1.2", short of the scanned run, and the text is rejected.
        if (digits == 0 || error != std::errc{} || end != text.data() + digits) return std::nullopt;
        text.remove_prefix(digits);
        text = systemfiles::trim(text);
        std::size_t letters = 0;
        while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters]))) ++letters;
        // A number without a unit counts as seconds. With letters, 0 marks a unit not found yet.
        // The comparison is case-sensitive, which keeps "m" (minutes) apart from "M" (months).
        double scale = letters == 0 ? 1 : 0;
        for (const auto& unit : units) {
            if (letters > 0 && text.substr(0, letters) == unit.name) scale = unit.seconds;
        }
        if (scale == 0) return std::nullopt;
        total += value * scale;
        any = true;
        text.remove_prefix(letters);
        text = systemfiles::trim(text);
    }
    if (!any || !std::isfinite(total)) return std::nullopt;
    return static_cast<std::int64_t>(total);
}

std::string LoginSchedule::calendar(std::string_view expression, double now) {
    const std::string_view text = systemfiles::trim(expression);
    if (text == "minutely") return L("%lld분마다", 1LL);
    if (text == "hourly") return L("매시 %@분", std::string("00"));
    if (text == "daily") return L("매일 ") + clock(0, 0);
    if (text == "weekly") return L("매주 %@ ", weekdayName(1)) + clock(0, 0);
    if (text == "monthly") return L("매달 %lld일 ", 1LL) + clock(0, 0);

    auto pieces = systemfiles::fields(text);
    std::optional<int> day;
    // This tests whether the optional holds a value, so Sunday, index 0, still counts as a
    // weekday.
    if (!pieces.empty() && pieces.size() <= 3 && weekday(pieces.front())) {
        // weekday() looks at three letters only and would take "Mon..Fri" or "Mon,Wed" for Monday,
        // so lists and ranges are returned as written.
        if (pieces.front().find_first_of(",.") != std::string_view::npos) return std::string(text);
        day = weekday(pieces.front());
        pieces.erase(pieces.begin());
    }
    // With the weekday removed, exactly a date and a time must remain. "Mon *-*-* 09:00:00" leaves
    // "*-*-*" and "09:00:00", which split into three pieces each and end up as Monday 09:00.
    if (pieces.size() != 2) return std::string(text);
    const auto date = split(pieces[0], '-');
    const auto time = split(pieces[1], ':');
    if (date.size() != 3 || time.size() < 2 || time.size() > 3) return std::string(text);
    const auto hour = number(time[0]);
    const auto minute = number(time[1]);
    // The minute must be a plain number; the hour may also be "*", which leads to the hourly
    // phrase below.
    if (!minute || (!hour && time[0] != "*")) return std::string(text);

    const auto year = number(date[0]), month = number(date[1]), dayOfMonth = number(date[2]);
    const bool everyDate = date[0] == "*" && date[1] == "*" && date[2] == "*";
    // A fully numeric date runs once, so now decides whether the phrase says it has passed.
    if (year && month && dayOfMonth && hour && !day) {
        const bool past = isPast(*year, *month, *dayOfMonth, *hour, *minute, now);
        return fmt::format("{}-{:02d}-{:02d} ", *year, *month, *dayOfMonth) + clock(*hour, *minute) +
               (past ? L(" 한 번(지남)") : L(" 한 번"));
    }
    if (day && everyDate && hour) return L("매주 %@ ", weekdayName(*day)) + clock(*hour, *minute);
    // Only the day of the month is fixed: "*-*-01 00:00" reads as the 1st of each month at 00:00.
    if (!day && date[0] == "*" && date[1] == "*" && dayOfMonth && hour)
        return L("매달 %lld일 ", static_cast<long long>(*dayOfMonth)) + clock(*hour, *minute);
    if (!day && everyDate && hour) return L("매일 ") + clock(*hour, *minute);
    if (!day && everyDate && !hour) return L("매시 %@분", fmt::format("{:02d}", *minute));
    return std::string(text);
}

std::string LoginSchedule::unit(std::string_view name, const UnitFile& file, double now) {
    std::vector<std::string> parts;
    if (startsAtLogin(file) || file.value("Timer", "OnStartupSec") || file.value("Timer", "OnBootSec")) {
        parts.push_back(L("로그인 때"));
    }
    // The first key that yields a positive interval wins, so a unit with both settings shows one
    // repeat phrase. An unreadable or zero span falls through to the next key.
    for (const char* key : {"OnUnitActiveSec", "OnUnitInactiveSec"}) {
        if (const auto every = file.value("Timer", key)) {
            if (const auto seconds = span(*every); seconds) {
                if (auto text = interval(*seconds)) {
                    parts.push_back(std::move(*text));
                    break;
                }
            }
        }
    }
    if (const auto calendars = file.values("Timer", "OnCalendar"); !calendars.empty()) {
        std::string text = calendar(calendars.front(), now);
        // Only the first expression is spelled out; the rest are counted, so three OnCalendar
        // lines show the first plus "2 more".
        if (calendars.size() >= 2) text += L(" 외 %lld개", static_cast<long long>(calendars.size() - 1));
        parts.push_back(std::move(text));
    }
    if (const auto restart = file.value("Service", "Restart"); restart && *restart != "no") parts.push_back(L("항상"));
    if (name.ends_with(".path")) parts.push_back(L("파일이 바뀔 때"));
    return joined(parts);
}

}  // namespace kettlemoor
