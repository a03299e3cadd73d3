/*
 * Checks how a Persona gets its voice and how it dresses lines of text. resolve settles the style
 * and cries from the user's choice, the character's own values and its kind. flavor, exclaim and
 * dress then decorate a line, choosing words by a hash of the line and the local date, so a line
 * keeps its decoration for a whole day. The last tests cover the text cleaning that limits lines
 * and cries by visible characters.
 */
#include "TesselCore/Persona.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Support/ScopedZone.hpp"

namespace tessel {
namespace {

using namespace std::chrono;
using Strings = std::vector<std::string>;

// Noon UTC is one local date in every zone from UTC-11 to UTC+11; the cases whose expected texts
// hang on that date run in UTC, so Kiritimati or a Seoul run gives them the same day.
Persona::Day noonUTC(int year, unsigned month, unsigned day) {
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} + 12h;
}

const Persona::Day jan5 = noonUTC(2026, 1, 5);

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(PersonaStyle, RawTextsAreExactAndCaseSensitive) {
    EXPECT_EQ(fromRawValue<PersonaStyle>(std::string("auto")), PersonaStyle::auto_);
    EXPECT_EQ(fromRawValue<PersonaStyle>(std::string("polite")), PersonaStyle::polite);
    EXPECT_EQ(fromRawValue<PersonaStyle>(std::string("Polite")), std::nullopt);
    EXPECT_EQ(nlohmann::json("shy").get<PersonaStyle>(), PersonaStyle::shy);
    // An unknown text is an error when it comes through JSON, whereas fromRawValue answers it with
    // an empty optional.
    EXPECT_THROW(nlohmann::json("loud").get<PersonaStyle>(), nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json(PersonaStyle::cry).dump(), "\"cry\"");
}

TEST(PersonaStyle, OnlyPoliteSpeaksFormally) {
    for (PersonaStyle style : allCases<PersonaStyle>()) {
        EXPECT_EQ(banmal(style), style != PersonaStyle::polite) << rawValue(style);
    }
}

// A chosen style other than auto wins, then the character's own style unless that is auto too, and
// last the default for its kind. Cries follow a shorter path: a given list if it has entries,
// otherwise the list for the kind.
TEST(Persona, ResolvePicksTheStyleAndCries) {
    struct Case {
        const char* name;
        SpriteCharacter character;
        std::optional<std::string> id;
        PersonaStyle chosen;
        std::optional<PersonaStyle> own;
        Strings cries;
        PersonaStyle style;
        Strings expectedCries;
    };
    const Strings own{"  삐약  ", ""};  // kept as given, never cleaned
    // For originals the id matters: the tan cat gets a cat's style and cries, while one without an
    // id gets the friendly style and the neutral cries.
    const Case cases[] = {
        {"auto cat", SpriteCharacter::cat, {}, PersonaStyle::auto_, {}, {}, PersonaStyle::proud, Persona::catCries()},
        {"own auto falls back", SpriteCharacter::cat, {}, PersonaStyle::auto_, PersonaStyle::auto_, {},
         PersonaStyle::proud, Persona::catCries()},
        {"own voice", SpriteCharacter::original, "pack-fox", PersonaStyle::auto_, PersonaStyle::shy, {},
         PersonaStyle::shy, Persona::neutralCries()},
        {"chosen wins", SpriteCharacter::original, "pack-fox", PersonaStyle::polite, PersonaStyle::shy, {},
         PersonaStyle::polite, Persona::neutralCries()},
        {"own cries kept", SpriteCharacter::dog, {}, PersonaStyle::auto_, {}, own, PersonaStyle::friendly, own},
        {"dog", SpriteCharacter::dog, {}, PersonaStyle::auto_, {}, {}, PersonaStyle::friendly, Persona::dogCries()},
        {"custom", SpriteCharacter::custom, {}, PersonaStyle::auto_, {}, {}, PersonaStyle::friendly,
         Persona::neutralCries()},
        {"tan cat", SpriteCharacter::original, "original-tan-cat", PersonaStyle::auto_, {}, {}, PersonaStyle::proud,
         Persona::catCries()},
        {"original without id", SpriteCharacter::original, {}, PersonaStyle::auto_, {}, {}, PersonaStyle::friendly,
         Persona::neutralCries()},
    };
    for (const Case& c : cases) {
        const Persona p = Persona::resolve("나비", c.character, c.id, c.chosen, c.own, c.cries);
        EXPECT_EQ(p.name, "나비") << c.name;
        EXPECT_EQ(p.style, c.style) << c.name;
        EXPECT_EQ(p.cries, c.expectedCries) << c.name;
    }
}

TEST(Persona, CryListsAreTheBuiltInTexts) {
    EXPECT_EQ(Persona::dogCries(), (Strings{"멍!", "왕왕", "끄응…"}));
    EXPECT_EQ(Persona::catCries(), (Strings{"냐앙", "먀?", "냥냥"}));
    EXPECT_EQ(Persona::neutralCries(), (Strings{"음!", "오!", "흠흠"}));
}

TEST(Persona, DayHashIsFNV1aOfTheTextAndTheLocalDate) {
    const testsupport::ScopedZone utc("UTC");  // noon UTC give or take five hours is one local day
    // "hi2026-1-5": the month and day carry no leading zeros.
    EXPECT_EQ(Persona::dayHash("hi", jan5), 1861430368u);
    // Here the hashed text differs from the line above in its last byte alone, and the results lie
    // 50332857 apart, which is 3 times the FNV prime 16777619.
    EXPECT_EQ(Persona::dayHash("hi", noonUTC(2026, 1, 6)), 1911763225u);
    EXPECT_EQ(Persona::dayHash("산책 가자", noonUTC(2026, 12, 31)), 1007120354u);
    // These are 17:00 and 07:00 on the same date, so the time of day must not enter the hash.
    EXPECT_EQ(Persona::dayHash("hi", jan5 + 5h), Persona::dayHash("hi", jan5 - 5h));
}

TEST(Persona, FlavorAddsALeadOrTailChosenByTheHash) {
    const testsupport::ScopedZone utc("UTC");
    // hi: hash % 4 == 0, bit 2 clear, (hash >> 3) even -> first lead. c: second lead. g: second tail.
    // 밥 먹자: hash % 4 == 1 -> unchanged.
    struct Case {
        const char* line;
        PersonaStyle style;
        const char* expected;
    };
    // The auto style speaks like the friendly one. The calm, polite and cry rows use lines that
    // other styles do decorate, so it is the style that leaves them bare.
    const Case cases[] = {
        {"hi", PersonaStyle::friendly, "있지, hi"}, {"hi", PersonaStyle::auto_, "있지, hi"},
        {"hi", PersonaStyle::proud, "흥, hi"},      {"c", PersonaStyle::friendly, "저기, c"},
        {"g", PersonaStyle::friendly, "g 히히"},    {"g", PersonaStyle::shy, "g …헤헤"},
        {"g", PersonaStyle::bright, "g 아자!"},      {"밥 먹자", PersonaStyle::friendly, "밥 먹자"},
        {"hi", PersonaStyle::calm, "hi"},           {"hi", PersonaStyle::polite, "hi"},
        {"g", PersonaStyle::cry, "g"},
    };
    for (const Case& c : cases) {
        const Persona p{"나비", c.style, {}};
        EXPECT_EQ(p.flavor(c.line, jan5), c.expected) << c.line << " " << rawValue(c.style);
    }
    // A day later the hash of the same line is 1911763225, which leaves 1 when divided by 4, so
    // the friendly lead from the table is gone.
    EXPECT_EQ(Persona({"", PersonaStyle::friendly, {}}).flavor("hi", noonUTC(2026, 1, 6)), "hi");
}

TEST(Persona, DressWrapsLinesInTheVoice) {
    const Persona cat{"나비", PersonaStyle::cry, Persona::catCries()};
    // The cry a line gets is the one exclaim puts before " (".
    const auto cry = [&](const std::string& line) {
        const std::string loud = cat.exclaim(line, jan5);
        return loud.substr(0, loud.find(" ("));
    };
    // The limit is 60 characters, not bytes: 60 of these letters take 180 bytes in UTF-8 and still
    // fit in brackets on one line. The 61st moves the text to a line of its own, as does a line
    // break inside it.
    const std::string sixty = repeated("냥", 60);
    const std::string sixtyOne = repeated("냥", 61);
    struct Case {
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"hi", "먀? (hi)"},  // hash % 3 == 1
        {sixty, cry(sixty) + " (" + sixty + ")"},
        {sixtyOne, cry(sixtyOne) + "\n" + sixtyOne},
        {"a\nb", cry("a\nb") + "\na\nb"},
        {"", cry("") + " ()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cat.dress(c.line, false, jan5), c.expected) << c.line;
        // The flag makes no difference in the cry style.
        EXPECT_EQ(cat.dress(c.line, true, jan5), c.expected) << c.line;
    }

    for (PersonaStyle style : allCases<PersonaStyle>()) {
        // In the other styles the flag decides: without it the line is returned untouched, and
        // with it the line goes through flavor.
        if (style == PersonaStyle::cry) continue;
        const Persona p{"나비", style, {}};
        EXPECT_EQ(p.dress("hi", false, jan5), "hi") << rawValue(style);
        EXPECT_EQ(p.dress("hi", true, jan5), p.flavor("hi", jan5)) << rawValue(style);
    }
}

TEST(Persona, ExclaimUsesTheNeutralCriesWhenItHasNone) {
    const testsupport::ScopedZone utc("UTC");
    const Persona quiet{"", PersonaStyle::polite, {}};
    // The empty cry list is replaced by the neutral one, and the hash of "hi" leaves 1 when
    // divided by 3, which picks the second entry.
    EXPECT_EQ(quiet.exclaim("hi", jan5), "오! (hi)");
    // At 80 characters dress would put the text on a second line; exclaim keeps it on one at any
    // of the lengths tried here.
    EXPECT_EQ(quiet.exclaim(repeated("가", 80), jan5).find('\n'), std::string::npos);
}

TEST(Persona, OneLineSqueezesWhiteSpaceAndCutsByCharacters) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // The limit counts what a reader sees as one character. Each thumb is two code points, a hand
    // and a skin tone, and a limit of 2 keeps two whole thumbs. In "ab cd" a limit of 3 leaves "ab
    // ", and the blank at the end is trimmed.
    const Case cases[] = {
        {"  하나\n\n둘 셋\t넷  ", 100, "하나 둘 셋 넷"},
        {"ab cd", 3, "ab"},  // the cut ends on a blank
        {"abc", 0, ""},
        {"한글과\u200B영어", 100, "한글과 영어"},  // a format character counts as a control
        {"가\u3000\u3000나", 100, "가 나"},        // ideographic spaces
        {"👍🏽👍🏽👍🏽", 2, "👍🏽👍🏽"},
    };
    for (const Case& c : cases) EXPECT_EQ(Persona::oneLine(c.text, c.max), c.expected) << c.text;
}

TEST(Persona, CleanCriesKeepsSixShortOneLineCries) {
    // The empty cry and the nine-letter one are dropped before counting, so they don't use up any
    // of the six places; "5" and "6" are what is lost.
    const std::vector<std::string> raw{"  냐옹 ", "", "abcdefghi", "a\nb", "1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(Persona::cleanCries(raw), (Strings{"냐옹", "a b", "1", "2", "3", "4"}));
    EXPECT_EQ(Persona::cleanCries(std::nullopt), Strings{});
    // Eight letters are the longest cry allowed, counted as characters although they take 24
    // bytes.
    EXPECT_EQ(Persona::cleanCries(Strings{"가나다라마바사아"}), Strings{"가나다라마바사아"});
}

}  // namespace
}  // namespace tessel
