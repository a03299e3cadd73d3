#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string PersonalReads::line(std::string_view text, std::size_t limit) {
    std::u32string joined, piece;
    auto flush = [&] {
        if (piece.empty()) return;
        if (!joined.empty()) joined += U' ';
        joined += piece;
        piece.clear();
    };
    for (const char32_t c : tessel::text::codePoints(text)) {
        if (isLineBreak(c)) flush();
        else piece += c;
    }
    flush();
    return tessel::text::prefix(tessel::text::encodeUTF8(joined), limit);
}

std::string PersonalReads::stamp(double date) {
    const bool representable = std::isfinite(date) && date > double(std::numeric_limits<std::time_t>::min()) &&
                               date < double(std::numeric_limits<std::time_t>::max());
    const std::time_t seconds = representable ? std::time_t(std::floor(date)) : 0;
    std::tm local{};
    if (!representable || ::localtime_r(&seconds, &local) == nullptr) return "0000-00-00 00:00";
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

std::string PersonalReads::day(double date) { return WorkHours::day(date); }

std::string PersonalReads::cap(const std::vector<std::string>& lines) {
    std::string text;
    const std::size_t shown = std::min(lines.size(), maxLines);
    for (std::size_t i = 0; i < shown; ++i) text += (i ? "\n" : "") + lines[i];
    if (lines.size() > maxLines)
        text += "\n" + tessel::L("…외 %lld개", static_cast<long long>(lines.size() - maxLines));
    return text;
}

}  // namespace kettlemoor
