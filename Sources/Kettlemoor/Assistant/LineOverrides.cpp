#include "Kettlemoor/Assistant/LineOverrides.hpp"

#include <unicode/uchar.h>

#include "Kettlemoor/Assistant/AssistantSettings.hpp"
#include "TesselCore/Text.hpp"

namespace kettlemoor::LineOverrides {
namespace {

bool isPlaceholderName(std::string_view name) {
    const auto count = tessel::text::characterCount(name);
    if (count < 1 || count > 10) return false;
    for (const char32_t c : tessel::text::codePoints(name)) {
        if (c == U'{' || c == U'}' || u_isUWhiteSpace(static_cast<UChar32>(c))) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> line(std::string_view key, const Values& values, const std::optional<Values>& saved) {
    const Values& lines = saved ? *saved : AssistantSettings::shared().lines.get();
    const auto found = lines.find(std::string(key));
    if (found == lines.end() || found->second.empty()) return std::nullopt;

    const std::string& pattern = found->second;
    std::string filled;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const auto open = pattern.find('{', at);
        const auto close = open == std::string::npos ? std::string::npos : pattern.find('}', open + 1);
        if (close == std::string::npos) break;
        const std::string_view name(pattern.data() + open + 1, close - open - 1);
        const auto value = values.find(std::string(name));
        filled.append(pattern, at, open - at);
        if (isPlaceholderName(name) && value != values.end()) {
            filled += value->second;
            at = close + 1;
        } else {
            // Not a placeholder we fill: keep the brace and look again from the next character.
            filled += '{';
            at = open + 1;
        }
    }
    filled.append(pattern, at, std::string::npos);
    return filled;
}

}  // namespace kettlemoor::LineOverrides
