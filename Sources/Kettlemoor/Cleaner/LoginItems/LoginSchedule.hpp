#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Cleaner/LoginItems/UnitFile.hpp"

namespace kettlemoor {

// When a login item starts, in Korean: "로그인 때 · 2시간마다", "매주 일 09:05", "불릴 때만".
struct LoginSchedule {
    // An autostart entry starts when the user logs in.
    static std::string autostart();
    // A unit by its kind (the file name's extension) and settings; a .timer or .path is read
    // for what triggers it. now is seconds since 1970, for dated runs.
    static std::string unit(std::string_view name, const UnitFile& file, double now);

    // "2시간마다", "90초마다"; nothing for a span of 0.
    static std::optional<std::string> interval(std::int64_t seconds);
    // A systemd time span ("1h 30min", "90", "2d") in whole seconds; nothing when it is not one.
    static std::optional<std::int64_t> span(std::string_view text);
    // An OnCalendar= expression: "매일 06:30", "매주 월 09:00", "매달 1일 00:00", "매시 15분",
    // "2026-03-01 09:00 한 번(지남)"; an expression of another shape is shown as it is written.
    static std::string calendar(std::string_view expression, double now);
};

}  // namespace kettlemoor
