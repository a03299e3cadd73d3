// Drift/Day holds the day record: blocks, recorder, memo, own-AI batch, CSV export.
#include "Kettlemoor/Drift/Day/DayAI.hpp"

#include <charconv>
#include <memory>

#include "Kettlemoor/Drift/Day/DayContent.hpp"
#include "Kettlemoor/Drift/Day/DayText.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t profileLength = 80;
constexpr std::size_t memoLines = 30;
constexpr std::size_t memoLength = 1500;
constexpr std::size_t appLength = 40;
constexpr std::size_t titleLength = 80;

// Page titles and app names are outside text: on one line each, so that none can pose as a
// further numbered screen or as an instruction line of the prompt.
std::string oneLine(std::string_view text) {
    std::u32string points;
    for (const char32_t c : tessel::text::codePoints(text)) {
        const bool breaks = c == 0x85 || c == 0x2028 || c == 0x2029 || tessel::text::isControl(c);
        points += breaks ? U' ' : c;
    }
    return tessel::text::encodeUTF8(points);
}

}  // namespace

DayAI::Item::Item(std::string app, std::optional<std::string> site, std::optional<std::string> title)
    : app(std::move(app)), site(std::move(site)), title(std::move(title)) {}

DayAI::Item::Item(const DriftSample& sample) : app(sample.appName) {
    if (sample.url) site = DriftRuleBook::host(*sample.url);
    if (sample.title) {
        std::string cleaned = DayContent::clean(*sample.title);
        if (!cleaned.empty()) title = std::move(cleaned);
    }
}

std::string DayAI::Item::key() const { return site.value_or(app) + "|" + title.value_or(""); }

bool DayAI::allowed(const DriftOwnAI& ai) { return ai.provider == DriftOwnAI::Provider::claude || !ai.commandLine; }

std::string DayAI::consentName(const DriftOwnAI& ai) {
    std::string name;
    switch (ai.provider) {
    case DriftOwnAI::Provider::claude: name = "claude"; break;
    case DriftOwnAI::Provider::chatGPT: name = "chatgpt"; break;
    case DriftOwnAI::Provider::gemini: name = "gemini"; break;
    }
    return name + (ai.commandLine ? ".cli" : ".api");
}

std::vector<DayAI::Item> DayAI::pick(const std::vector<Item>& items, const std::set<std::string>& asked) {
    std::vector<Item> chosen;
    std::set<std::string> keys;
    for (const auto& item : items) {
        if (chosen.size() >= batchSize) break;
        const std::string key = item.key();
        if (asked.contains(key) || !keys.insert(key).second) continue;
        chosen.push_back(item);
    }
    return chosen;
}

std::string DayAI::prompt(const std::vector<Item>& items, std::string_view profile, std::string_view memo) {
    std::vector<std::string> lines;
    lines.push_back("업무: " + (profile.empty() ? std::string("알 수 없음") : tessel::text::prefix(profile, profileLength)));
    const auto memoAll = dayText::lines(memo);
    std::string rules;
    for (std::size_t i = memoAll.size() > memoLines ? memoAll.size() - memoLines : 0; i < memoAll.size(); ++i) {
        if (!rules.empty()) rules += '\n';
        rules += memoAll[i];
    }
    if (!rules.empty()) lines.push_back("내 기준(사용자가 직접 고친 규칙, 우선):" + tessel::text::prefix(rules, memoLength));
    lines.push_back("화면:");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        std::string line = std::to_string(i + 1) + ". 앱 " + tessel::text::prefix(oneLine(item.app), appLength);
        if (item.site) line += " · 사이트 " + oneLine(*item.site);
        if (item.title) line += " · 제목 " + tessel::text::prefix(oneLine(*item.title), titleLength);
        lines.push_back(std::move(line));
    }
    lines.push_back("줄마다 '번호: 집중' 또는 '번호: 중립' 또는 '번호: 딴짓'으로만 답해.");
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

std::vector<std::optional<DriftLabel>> DayAI::parse(std::string_view answer, std::size_t count) {
    std::vector<std::optional<DriftLabel>> labels(count);
    for (const auto& raw : dayText::lines(answer)) {
        const std::string_view line = dayText::trimmedSpaces(raw);
        std::size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        if (digits == 0) continue;
        std::size_t n = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + digits, n);
        if (error != std::errc() || end != line.data() + digits) continue;
        if (n < 1 || n > count) continue;
        labels[n - 1] = DriftRuleBook::parseAI(line.substr(digits));
    }
    return labels;
}

void DayAI::classify(const std::vector<Item>& items, std::string_view profile, std::string_view memo, const Send& send,
                     std::function<void(std::map<std::string, DriftLabel>)> done) {
    if (items.empty()) {
        done({});
        return;
    }
    send(prompt(items, profile, memo), [items, done = std::move(done)](std::optional<std::string> answer) {
        std::map<std::string, DriftLabel> labels;
        if (answer) {
            const auto read = parse(*answer, items.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                if (read[i]) labels[items[i].key()] = *read[i];
        }
        done(std::move(labels));
    });
}

}  // namespace kettlemoor
