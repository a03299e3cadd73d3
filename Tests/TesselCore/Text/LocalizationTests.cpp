/*
 * Checks how Korean sentences, which serve as their own lookup keys, become the text shown to the
 * user. A strings table is parsed, a Localizer looks the key up in it, or keeps the key where no
 * entry exists, and the formatter then puts the values into the placeholders. Tables are written
 * inline except where the shipped one is read through a resource directory. The tests that change
 * environment variables do so through a guard object, because those variables belong to the whole
 * process and would leak into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TesselCore/Text/Localization.hpp"

using tessel::Language;
using tessel::LocalizedValue;
using tessel::Localizer;
namespace localization = tessel::localization;

namespace {

// Sets environment variables for one test and puts them back afterwards.
class Environment {
public:
    // The old value is saved only on the first change of a name, so setting the same variable
    // twice in one test still restores what was there before the test. A null value removes the
    // variable, which is not the same as setting it to an empty string.
    void set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied, because the storage getenv points to may be changed by the
            // setenv that follows.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    // Keyed by variable name. nullopt records that the variable did not exist, so the destructor
    // unsets it instead of leaving it empty.
    std::map<std::string, std::optional<std::string>> saved_;
};

// Lets a call pass its values as a braced list; the named parameter keeps them alive while format
// reads them.
std::string fill(std::string_view format, std::vector<LocalizedValue> values = {}) {
    return localization::format(format, values);
}

}  // namespace

TEST(Localization, UntranslatedKeyComesBackWithItsValuesInserted) {
    // 2.25 is exact in binary, so one decimal is a true tie and rounds to the even digit: 2.2, not
    // 2.3.
    EXPECT_EQ(tessel::L("아직 번역되지 않은 %@의 %d번째 산책 (%.1f km)", "보리", 3, 2.25),
              "아직 번역되지 않은 보리의 3번째 산책 (2.2 km)");
    EXPECT_EQ(tessel::L("번역 없는 문장"), "번역 없는 문장");
}

TEST(Localization, EnglishTranslationTakesTheValuesInOrderAndIsSharedByEveryCallOfTheKey) {
    // The second entry turns the order round: %2$@ takes the second value and %1$@ the first, so
    // the translation can name them in its own order.
    const Localizer english(Language::english, localization::parseStringsTable(R"(
        "%@의 레벨이 %d이 되었어요" = "%@ reached level %d";
        "%@가 %@를 불렀어요" = "%2$@ was called by %1$@";
    )"));
    // The key is the sentence before any value is filled in, which is why one entry serves both
    // value lists.
    const std::string key = "%@의 레벨이 %d이 되었어요";
    const LocalizedValue bori[] = {"보리", 3};
    const LocalizedValue kong[] = {"콩이", 12};
    EXPECT_EQ(english.text(key, bori), "보리 reached level 3");
    EXPECT_EQ(english.text(key, kong), "콩이 reached level 12");

    const LocalizedValue pair[] = {"보리", "콩이"};
    EXPECT_EQ(english.text("%@가 %@를 불렀어요", pair), "콩이 was called by 보리");

    // With an empty table the key itself becomes the format, so Korean needs no table of its own.
    const Localizer korean(Language::korean, {});
    EXPECT_EQ(korean.text(key, bori), "보리의 레벨이 3이 되었어요");
}

TEST(Localization, ACountOfOneTakesTheSingularWhereTheTableHasOne) {
    const auto table = localization::parseStringsTable(R"(
        "친구 %lld명이 나와 있어요" = "%lld friends are out";
        "%@ 외 %lld명" = "%@ and %lld others";
        "%.1f km 걸었어요" = "Walked %.1f km";
    )");
    // The singular forms sit in a second table under the same keys. The entry for the walked
    // distance must not be used: it would show up if the double 1.0 were taken for a count.
    const auto singulars = localization::parseStringsTable(R"(
        "친구 %lld명이 나와 있어요" = "%lld friend is out";
        "%@ 외 %lld명" = "%@ and one other";
        "%.1f km 걸었어요" = "Walked one km";
    )");
    const Localizer english(Language::english, table, singulars);
    // The singulars hold an English text for the key checked at the end, so that check fails if a
    // Korean localizer consults them.
    const Localizer korean(Language::korean, {}, singulars);
    struct Case {
        const char* key;
        std::vector<LocalizedValue> values;
        std::string english;
    };
    // Only exactly 1 takes the singular, whether it is stored signed or unsigned; 0 and -1 take
    // the plural.
    const Case cases[] = {
        {"친구 %lld명이 나와 있어요", {0}, "0 friends are out"},
        {"친구 %lld명이 나와 있어요", {1}, "1 friend is out"},
        {"친구 %lld명이 나와 있어요", {std::uint64_t{1}}, "1 friend is out"},
        {"친구 %lld명이 나와 있어요", {2}, "2 friends are out"},
        {"친구 %lld명이 나와 있어요", {-1}, "-1 friends are out"},
        {"%@ 외 %lld명", {"보리", 1}, "보리 and one other"},  // the first number counts, not the first value
        {"%@ 외 %lld명", {"보리", 3}, "보리 and 3 others"},
        {"%.1f km 걸었어요", {1.0}, "Walked 1.0 km"},  // a measure is no count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(english.text(c.key, c.values), c.english);
    }
    const LocalizedValue one[] = {1};
    EXPECT_EQ(korean.text("친구 %lld명이 나와 있어요", one), "친구 1명이 나와 있어요");
}

TEST(Localization, ChoosesEnglishOnlyWhenTheFirstPreferredLanguageIsEnglish) {
    struct Case { const char* language; const char* all; const char* messages; const char* lang; Language expected; };
    // A null stands for an unset variable. The empty LANGUAGE in the fifth row is passed over, so
    // LC_MESSAGES decides before LANG, and in ":en_GB" the empty first entry is skipped. "eng"
    // begins with "en" but is another language tag, so a plain prefix test would get it wrong.
    const Case cases[] = {
        {"en_US", nullptr, nullptr, "ko_KR.UTF-8", Language::english},
        {"ko:en", nullptr, nullptr, "en_US.UTF-8", Language::korean},   // the first entry decides
        {":en_GB", nullptr, nullptr, nullptr, Language::english},
        {nullptr, "en_GB.UTF-8", nullptr, "ko_KR.UTF-8", Language::english},
        {"", nullptr, "en", "ko_KR.UTF-8", Language::english},
        {nullptr, nullptr, nullptr, "en@euro", Language::english},
        {nullptr, nullptr, nullptr, "ko_KR.UTF-8", Language::korean},
        {nullptr, nullptr, nullptr, "eng", Language::korean},
        {nullptr, nullptr, nullptr, "C", Language::korean},
        {nullptr, nullptr, nullptr, nullptr, Language::korean},
    };
    for (const auto& c : cases) {
        // A new guard for each row puts the variables back before the next one. All four are set
        // or removed every time, so the locale of the machine running the test has no say.
        Environment env;
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.all);
        env.set("LC_MESSAGES", c.messages);
        env.set("LANG", c.lang);
        EXPECT_EQ(localization::languageFromEnvironment(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Localization, EnglishFromTheEnvironmentReadsTheShippedTable) {
    Environment env;
    env.set("LANGUAGE", "en_US");
    // The two adjacent literals are joined at compile time, so BW_SOURCE_DIR has to be defined as
    // a quoted string.
    env.set("KETTLEMOOR_RESOURCES", BW_SOURCE_DIR "/Resources");
    const Localizer localizer = Localizer::fromEnvironment();
    EXPECT_EQ(localizer.language(), Language::english);
    EXPECT_EQ(localizer.text("브램블윅"), "Bramblewick");
    EXPECT_EQ(localizer.text("전체 선택"), "Select All");

    env.set("KETTLEMOOR_RESOURCES", "/nonexistent");
    EXPECT_EQ(Localizer::fromEnvironment().text("편집"), "편집");  // no table: the Korean text
}

TEST(Localization, StringsTableReadsEscapesAndCommentsAndSkipsMalformedEntries) {
    // The input opens with a UTF-8 byte order mark, which must not spoil the first entry. The
    // entry without a semicolon and the unquoted one after it are both dropped, and reading
    // resumes at the next good entry. \UD83D\UDE00 is a surrogate pair that has to become one
    // character. The last value has no closing quote, so its entry is left out.
    const auto table = localization::parseStringsTable(
        "\xEF\xBB\xBF/* header\n comment */\n"
        "\"줄\\n바꿈\" = \"line\\nbreak \\\"quoted\\\" back\\\\slash\";\n"
        "// a line comment\n"
        "\"깨진 줄\" = \"no semicolon\"\n"
        "unquoted = \"value\";\n"
        "\"탭\" /* inside */ = \"a\\tb\";\n"
        "\"이모지\" = \"\\UD83D\\UDE00 \\U00E9\";\n"
        "\"중복\" = \"first\";\n\"중복\" = \"second\";\n"
        "\"끝\" = \"unterminated");
    // A key that occurs twice keeps its later value.
    const Localizer::Table expected{
        {"줄\n바꿈", "line\nbreak \"quoted\" back\\slash"},
        {"탭", "a\tb"},
        {"이모지", "\U0001F600 \u00E9"},
        {"중복", "second"},
    };
    EXPECT_EQ(table, expected);
}

TEST(Localization, FormatFillsEachKindOfPlaceholder) {
    struct Case { const char* format; std::vector<LocalizedValue> values; const char* expected; };
    // 97.25 and 2.5 are exact ties and round to even, giving 97.2 and 2. %05.1f turns 3.14159 into
    // 3.1 and pads it with zeros to five characters. A double given to %d loses its fraction, so
    // 2.9 becomes 2 and not 3.
    const std::vector<Case> cases = {
        {"%d개 %ld개 %lld개 %u개", {3, -4L, 5LL, 6u}, "3개 -4개 5개 6개"},
        {"%.1f%% / %.0f / %f", {97.25, 2.5, 1.5}, "97.2% / 2 / 1.500000"},
        {"%05.1f|%-4d|%4d|%+d", {3.14159, 7, 7, 7}, "003.1|7   |   7|+7"},
        {"%x %X %#x", {255, 255, 255}, "ff FF 0xff"},
        {"%'d원", {1234567}, "1,234,567원"},
        {"%1$@ %2$d %1$@", {"보리", 2}, "보리 2 보리"},
        {"%@ + %@", {1, 2.5}, "1 + 2.5"},            // numbers for a text placeholder
        {"%d점 %.1f점", {"많은", 3}, "많은점 3.0점"},  // a text for a number, an integer for a double
        {"%d", {2.9}, "2"},
        {"%lld", {1'000'000'000'000LL}, "1000000000000"},
        {"100%", {}, "100%"},
        {"%c와 %k", {1}, "%c와 %k"},                   // unknown specifiers stay as written
    };
    for (const auto& c : cases) EXPECT_EQ(localization::format(c.format, c.values), c.expected) << c.format;
}

TEST(Localization, FormatThatDoesNotMatchItsValuesStaysSane) {
    struct Case { const char* format; std::vector<LocalizedValue> values; const char* expected; };
    // Values left over are ignored. %5$@ asks for a value past the end and yields nothing, while
    // %0$@ stays as written because positions start at 1. A lone % or an unfinished %l at the end
    // is also kept.
    const std::vector<Case> cases = {
        {"%s%n%@%@%@", {"a"}, "a"},                      // %n writes nothing; missing values give nothing
        {"%@ %@ %@", {}, "  "},
        {"%5$@ and %0$@", {"x"}, " and %0$@"},
        {"%d %d", {1, 2, 3}, "1 2"},
        {"%", {1}, "%"},
        {"끝%l", {1}, "끝%l"},
    };
    for (const auto& c : cases) EXPECT_EQ(localization::format(c.format, c.values), c.expected) << c.format;
    // Taken literally, the width and the precision would ask for about two billion characters. 600
    // bounds both capped fields together and is not the cap itself.
    EXPECT_LE(fill("%999999999d|%.999999999f", {1, 1.0}).size(), 600u);  // widths are capped
}
