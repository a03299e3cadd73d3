// Texts checks what the program says: the English table against the Sources, and this desktop's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "Kettlemoor/Texts/OtherDesktopWords.hpp"
#include "Kettlemoor/Texts/SourceTexts.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace {

using tessel::LocalizedValue;
namespace localization = tessel::localization;

const texts::SourceTexts& sources() {
    static const texts::SourceTexts read = texts::readSourceTexts(BW_SOURCE_DIR "/Sources");
    return read;
}

tessel::Localizer::Table shippedTable(const char* name) {
    std::ifstream file(std::string(BW_SOURCE_DIR "/Resources/en.lproj/") + name, std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return localization::parseStringsTable(contents);
}

const tessel::Localizer::Table& englishTable() {
    static const tessel::Localizer::Table table = shippedTable("Localizable.strings");
    return table;
}

// The order in which a format uses its values, read by filling it with markers: what the
// program's own formatter takes for a placeholder is what counts.
std::string valuesUsed(std::string_view format) {
    std::vector<LocalizedValue> markers;
    for (int i = 1; i <= 9; ++i) markers.emplace_back(std::string("\x1F") + char('0' + i));
    const std::string filled = localization::format(format, markers);
    std::string used;
    for (std::size_t at = filled.find('\x1F'); at != std::string::npos; at = filled.find('\x1F', at + 1))
        used += filled[at + 1];
    return used;
}

// A line to paste into the table.
std::string entryLine(const std::string& key) {
    std::string escaped;
    for (const char c : key) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return "\"" + escaped + "\" = \"\";";
}

}  // namespace

TEST(SourceTexts, FindsTheKeysOfTheHelpersCalls) {
    const std::string code = R"cpp(
        #include "Kettlemoor/안녕.hpp"
        std::string L(std::string_view key);  // the helper itself: "주석"
        auto a = tessel::L("하나");
        auto b = L("두 " "줄" "\n이에요", count);
        auto c = L(open ? "펼침" : "접힘");
        auto d = menu.L("멤버") + item->L("화살표");
        auto k = count > 1 ? L("여럿") : L("하나");
        auto e = L(names[index("색인")]);
        auto f = L(u8"\uC608 \"따옴표\"");
        auto g = Text(R"(원문 "그대로")");
        /* L("주석 안") */ int digits = 1'000; char quote = '"';
        auto h = L("끝");
    )cpp";
    texts::SourceTexts read;
    texts::readSource(code, "Example.cpp", read);
    std::vector<std::string> keys;
    for (const auto& [key, file] : read.keys) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"끝", "두 줄\n이에요", "여럿", "예 \"따옴표\"", "접힘", "펼침", "하나"}));
    EXPECT_TRUE(read.literals.count("원문 \"그대로\"")) << "raw literal";
    EXPECT_TRUE(read.literals.count("색인"));
    EXPECT_FALSE(read.literals.count("주석 안"));
    EXPECT_FALSE(read.literals.count("Kettlemoor/안녕.hpp"));
}

TEST(EnglishTable, EveryKoreanKeyInTheSourcesHasAnEntry) {
    std::string missing;
    for (const auto& [key, file] : sources().keys)
        if (texts::isKorean(key) && !englishTable().count(key)) missing += entryLine(key) + "  // " + file.string() + "\n";
    EXPECT_TRUE(missing.empty()) << "Texts without English (add them to Resources/en.lproj/Localizable.strings):\n"
                                 << missing;
}

TEST(EnglishTable, HoldsNoKeyTheSourcesNoLongerSay) {
    std::string stale;
    for (const auto& [key, english] : englishTable())
        if (!sources().literals.count(key)) stale += entryLine(key) + "\n";
    EXPECT_TRUE(stale.empty()) << "Entries whose Korean text is no longer in Sources:\n" << stale;
}

// Each value once, in whatever order the English words want them (numbered placeholders such as
// %2$lld put them elsewhere than the Korean does).
TEST(EnglishTable, EveryEntryUsesEachOfItsKeysValues) {
    struct Case {
        const char* format;
        const char* used;
    };
    // The marker reading itself: what the formatter counts as a placeholder.
    for (const Case& c : {Case{"%@와 %lld개", "12"}, Case{"CPU %.0f%%", "1"}, Case{"85% 이상", ""},
                          Case{"85% or more", "1"}, Case{"%2$@ %1$@", "21"}, Case{"100%!", ""}})
        EXPECT_EQ(valuesUsed(c.format), c.used) << c.format;

    const auto sorted = [](std::string used) {
        std::sort(used.begin(), used.end());
        return used;
    };
    for (const auto& [key, english] : englishTable())
        EXPECT_EQ(sorted(valuesUsed(english)), sorted(valuesUsed(key))) << entryLine(key) << " -> " << english;
}

// The English lines whose words come in another order than the Korean ones, filled as the
// program fills them: each value lands where its English words are.
TEST(EnglishTable, PutsEachValueWhereItsEnglishWordsAre) {
    struct Case {
        const char* key;
        std::vector<LocalizedValue> values;
        const char* english;
    };
    const Case cases[] = {
        {"오늘 할 일 %lld개 중 %lld개 했어. %lld개 남았어.", {4LL, 3LL, 1LL}, "Done 3 of 4 to-dos today. 1 to go."},
        {"오늘 할 일 %lld개 중 %lld개 했어요. %lld개 남았어요.", {4LL, 3LL, 1LL}, "Done 3 of 4 to-dos today. 1 to go."},
        {"%@ %@%@ 실행하는 항목이에요.", {"at login", "sync", ""}, "This item runs sync at login."},
        {"%@ %@에 온 %@", {"from Mom", "14:05", "Mail"}, "Mail from Mom, 14:05"},
        {"그 전 %@ %lld개", {"texts", 3LL}, "3 texts before that"},
        {"%@ 온 %@ %@", {"from Mom", "texts", "3"}, "3 texts from Mom"},
        {"%@ 받은 %@ %@", {"today", "texts", "the latest 3 of the"}, "the latest 3 of the texts received today"},
        {"최근 받은 %@ %@", {"texts", "3"}, "3 texts received recently"},
        {"%@%@ 친구가 됐어요", {"Tom", ""}, "You and Tom are friends now"},
        // One Korean word, two meanings: the timer goes on, the program starts again.
        {"이어서 하기", {}, "Resume"},
        {"다시 시작", {}, "Restart"},
        // A look named inside a sentence, not as its tab reads.
        {"평소 모습이 담긴 그림을 골라 주세요", {}, "Pick a picture of its usual look"},
        {"바쁠 때 모습이 담긴 그림을 골라 주세요", {}, "Pick a picture of how it looks busy"},
    };
    for (const Case& c : cases) {
        const auto found = englishTable().find(c.key);
        ASSERT_NE(found, englishTable().end()) << c.key;
        EXPECT_EQ(localization::format(found->second, c.values), c.english) << c.key;
    }
}

// A line of labels joined by " · " (the day's summary, the fortune's card) writes each label as
// the first one: "Focus 4 h · Drifting 30 min", never "Focus 4 h · drifting 30 min".
TEST(EnglishTable, LabelsJoinedByADotEachStartWithACapital) {
    for (const char* key : {"집중 %@ · 딴짓 %@", "중립 %@ · 자리 비움 %@", "행운의 물건: %@ · 행운의 색: %@"}) {
        const auto found = englishTable().find(key);
        ASSERT_NE(found, englishTable().end()) << key;
        const std::string& english = found->second;
        for (std::size_t at = 0; at != std::string::npos; at = english.find(" · ", at)) {
            if (at > 0) at += std::string_view(" · ").size();
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(english[at]))) << key << " -> " << english;
        }
    }
}

TEST(EnglishTable, EverySingularIsTheSingularOfAnEntry) {
    const auto singulars = shippedTable("Singulars.strings");
    EXPECT_FALSE(singulars.empty());
    for (const auto& [key, english] : singulars) {
        EXPECT_TRUE(englishTable().count(key)) << "no entry for the singular " << entryLine(key);
        EXPECT_EQ(valuesUsed(english), valuesUsed(key)) << entryLine(key) << " -> " << english;
    }
}

TEST(OtherDesktopWords, AreFoundAsWordsOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"이 맥에서만", {"맥"}},        {"맥이 바빠요", {"맥"}},     {"맥주 한 잔", {}},
        {"구독 계정", {}},             {"독 위에서", {"독 "}},      {"메뉴바에 CPU % 표시", {"메뉴바"}},
        {"⌥ 누른 채 클릭", {"⌥"}},     {"Why is my Mac slow?", {"Mac"}}, {"iMac", {}},
        {"Docker cache", {}},          {"Ctrl+Alt+Shift+D", {}},    {"시스템 모니터", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts::otherDesktopWordsIn(c.text), c.found) << c.text;
}

TEST(OtherDesktopWords, NoKoreanOrEnglishTextUsesThem) {
    std::string found;
    for (const auto& [key, file] : sources().keys)
        for (const auto& word : texts::otherDesktopWordsIn(key)) found += word + " in \"" + key + "\" (" + file.string() + ")\n";
    for (const auto& [key, english] : englishTable())
        for (const auto& word : texts::otherDesktopWordsIn(english)) found += word + " in \"" + english + "\"\n";
    EXPECT_TRUE(found.empty()) << found;
}
