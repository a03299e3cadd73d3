#pragma once

#include <cstdint>
#include <string>

#include "Kettlemoor/Cleaner/Clean/CleanerApp.hpp"

namespace kettlemoor {

// The texts of the cleaner's rows.
struct CleanerText {
    // "아직 지켜보는 중", "방금 씀", "1시간 5분 넘게 안 씀", "4분째 안 씀"
    static std::string idle(const CleanerApp& app);
    // "512 MB · CPU 3% · 아직 지켜보는 중 · 재생·작업 중"
    static std::string appLine(const CleanerApp& app);
    // "12일 전에 마지막으로 씀"; both times in seconds since 1970
    static std::string lastUsed(double date, double now);
    // File sizes in decimal units: "999 MB", "1.5 GB". The unit is chosen before rounding, so
    // 999,600,000 bytes read "1000 MB".
    static std::string size(std::uint64_t bytes);
};

}  // namespace kettlemoor
