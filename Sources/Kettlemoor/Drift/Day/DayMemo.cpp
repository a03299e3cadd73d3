#include "Kettlemoor/Drift/Day/DayMemo.hpp"

#include <algorithm>

#include "Kettlemoor/Drift/Day/DayContent.hpp"
#include "Kettlemoor/Drift/Day/DayText.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "Kettlemoor/Drift/DriftURL.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

using dayText::replacing;
using dayText::trimmedSpaces;

constexpr std::string_view arrow = "→";
constexpr std::string_view asciiArrow = "->";
constexpr std::size_t memoTitleLength = 40;

std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Removes whitespace, "·" and "-" from both ends.
std::string trimmedListMarks(std::string_view text) {
    std::u32string points = tessel::text::codePoints(text);
    const auto trims = [](char32_t c) {
        return c == U'-' || c == U'\u00B7' || c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' ||
               c == U'\f' || c == 0x85 || c == 0xA0 || c == 0x2028 || c == 0x2029 || c == 0x3000 ||
               (c >= 0x2000 && c <= 0x200A);
    };
    std::size_t first = 0, last = points.size();
    while (first < last && trims(points[first])) ++first;
    while (last > first && trims(points[last - 1])) --last;
    return tessel::text::encodeUTF8(std::u32string_view(points).substr(first, last - first));
}

struct Quote {
    std::string_view open, close;
};
constexpr Quote quotes[] = {{"\"", "\""}, {"“", "”"}, {"'", "'"}};

// Takes a quoted title after a title word out of the left side of a line.
std::optional<std::string> takeTitle(std::string& left) {
    const std::string lower = asciiLowered(left);
    const std::string localized = tessel::L("제목에");
    for (const std::string_view word : {std::string_view("제목에"), std::string_view("title has"), std::string_view(localized)}) {
        const auto at = lower.find(asciiLowered(word));
        if (at == std::string::npos) continue;
        std::size_t after = at + word.size();
        while (after < left.size() && left[after] == ' ') ++after;
        for (const auto& quote : quotes) {
            if (left.compare(after, quote.open.size(), quote.open) != 0) continue;
            const std::size_t inside = after + quote.open.size();
            const auto close = left.rfind(quote.close);
            if (close == std::string::npos || close < inside) return std::nullopt;
            std::string title = left.substr(inside, close - inside);
            left = left.substr(0, at) + left.substr(close + quote.close.size());
            return title;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DayMemo::Rule> parseLine(std::string_view raw) {
    const std::string_view line = trimmedSpaces(raw);
    if (line.empty() || line.front() == '#') return std::nullopt;
    if (DayMemo::arrows(line) != 1) return std::nullopt;
    const bool unicodeArrow = line.find(arrow) != std::string_view::npos;
    const auto split = line.find(unicodeArrow ? arrow : asciiArrow);
    const auto label = DriftRuleBook::parseAI(line.substr(split + (unicodeArrow ? arrow.size() : asciiArrow.size())));
    if (!label) return std::nullopt;

    std::string left(trimmedSpaces(line.substr(0, split)));
    const auto title = takeTitle(left);
    left = trimmedListMarks(left);
    if (left.empty()) return std::nullopt;

    DayMemo::Rule rule;
    std::string targetText = left;
    const auto slash = left.find('/');
    if (left.find('.') != std::string::npos && left.find(' ') == std::string::npos && slash != std::string::npos &&
        left.find("://") == std::string::npos) {
        targetText = left.substr(0, slash);
        rule.path = tessel::text::lowered(left.substr(slash));
    }
    rule.target = DriftRuleBook::normalized(targetText);
    if (title) rule.title = tessel::text::lowered(replacing(*title, "\"", "'"));
    rule.label = *label;
    return rule;
}

bool targets(const DayMemo::Rule& rule, const std::optional<std::string>& host, const DriftSample& sample) {
    if (host) return DriftRuleBook::matches(rule.target, *host);
    const std::string target = tessel::text::lowered(rule.target);
    return target == tessel::text::lowered(sample.app) || target == tessel::text::lowered(sample.appName);
}

std::string ruleKey(std::string_view line) { return std::string(trimmedSpaces(line.substr(0, line.find(arrow)))); }

}  // namespace

std::vector<DayMemo::Rule> DayMemo::parse(std::string_view memo) {
    std::vector<Rule> rules;
    for (const auto& line : dayText::lines(memo))
        if (auto rule = parseLine(line)) rules.push_back(std::move(*rule));
    return rules;
}

int DayMemo::arrows(std::string_view line) {
    return static_cast<int>(occurrences(line, arrow) + occurrences(line, asciiArrow));
}

std::optional<DriftLabel> DayMemo::match(const DriftSample& sample, const std::vector<Rule>& rules) {
    const auto host = sample.url ? DriftRuleBook::host(*sample.url) : std::nullopt;
    std::string path;
    if (sample.url)
        if (const auto url = DriftURL::parse(*sample.url)) path = tessel::text::lowered(url->path);
    const std::string title = sample.title ? tessel::text::lowered(replacing(*sample.title, "\"", "'")) : std::string();
    const Rule* lastPlain = nullptr;
    const Rule* lastSpecific = nullptr;
    for (const auto& rule : rules) {
        if (!targets(rule, host, sample)) continue;
        if (rule.path && !dayText::startsWith(path, *rule.path)) continue;
        if (rule.title && title.find(*rule.title) == std::string::npos) continue;
        (rule.path || rule.title ? lastSpecific : lastPlain) = &rule;
    }
    if (lastSpecific) return lastSpecific->label;
    if (lastPlain) return lastPlain->label;
    return std::nullopt;
}

std::string DayMemo::safeTitle(std::string_view title) {
    std::string text = replacing(title, asciiArrow, " ");
    std::u32string points;
    for (const char32_t c : tessel::text::codePoints(text)) {
        const bool newline = c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
        points += (newline || c == U'\u2192') ? U' ' : (c == U'"' ? U'\'' : c);
    }
    return tessel::text::encodeUTF8(points);
}

std::string DayMemo::line(std::string_view key, const std::optional<std::string>& title, DriftLabel label) {
    std::string text(key);
    if (title) {
        const std::string t = DayContent::clean(safeTitle(*title));
        if (!t.empty() && DayContent::titled(key))
            text += " · " + tessel::L("제목에") + " \"" + tessel::text::prefix(t, memoTitleLength) + "\"";
    }
    return text + " → " + labelWord(label);
}

std::string DayMemo::adding(std::string_view line, std::string_view memo) {
    const std::string key = ruleKey(line);
    std::string result;
    for (const auto& kept : dayText::lines(memo)) {
        if (ruleKey(kept) == key) continue;
        result += kept;
        result += '\n';
    }
    result += line;
    while (tessel::text::characterCount(result) > maxLength) {
        const auto newline = result.find('\n');
        if (newline == std::string::npos) break;
        result.erase(0, newline + 1);
    }
    return result;
}

}  // namespace kettlemoor
