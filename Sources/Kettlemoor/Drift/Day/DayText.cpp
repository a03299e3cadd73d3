#include "Kettlemoor/Drift/Day/DayText.hpp"

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::dayText {

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> result;
    std::u32string line;
    const auto flush = [&] {
        if (!line.empty()) result.push_back(tessel::text::encodeUTF8(line));
        line.clear();
    };
    for (const char32_t c : tessel::text::codePoints(text)) {
        if (c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029)
            flush();
        else
            line += c;
    }
    flush();
    return result;
}

std::string_view trimmedSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string replacing(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const auto found = text.find(from, at);
        if (found == std::string_view::npos) break;
        out.append(text.substr(at, found - at));
        out.append(to);
        at = found + from.size();
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace kettlemoor::dayText
