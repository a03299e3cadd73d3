// The lines the character says that are put together from pieces: a line with the voice's lead
// or tail, a cry before it, a step counter, a particle chosen after a name. In English every
// piece is English (these cases run in the English process, see Tests/CMakeLists.txt); in Korean
// they read as they always have.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/App/ClickGames/HideAndSeekRules.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherCity.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"
#include "Kettlemoor/Services/Draws/LunchMenu.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Texts/SourceTexts.hpp"
#include "Platform/ManualQueue.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::Persona;
using tessel::PersonaStyle;

// The language is asked of the shared localizer, one for the whole process; the tests skip
// themselves when it is not the one they are written for.
bool textsAreEnglish() { return tessel::Localizer::shared().language() == tessel::Language::english; }

// Forty noons from a fixed day: enough for the day's pick to take leads, tails and bare lines.
std::vector<Persona::Day> fortyTourDays() {
    // The start is a constant and not today, so the days are the same on every run. 86,400 seconds
    // is one day, and the last is 39 days after the first.
    std::vector<Persona::Day> days;
    for (int i = 0; i < 40; ++i) days.push_back(Persona::Day{std::chrono::seconds(1'750'000'000 + i * 86'400)});
    return days;
}

// Listed by hand: a voice added to PersonaStyle is not heard here until it is added to this list
// too. EveryLeadEndsItsOwnSentence goes through allCases instead.
const std::vector<PersonaStyle>& everyVoice() {
    static const std::vector<PersonaStyle> styles{PersonaStyle::auto_,  PersonaStyle::friendly, PersonaStyle::calm,
                                                  PersonaStyle::shy,    PersonaStyle::proud,    PersonaStyle::bright,
                                                  PersonaStyle::polite, PersonaStyle::cry};
    return styles;
}

// Every tour line as each voice says it on each of the days, through the speech bubbles.
std::vector<std::string> tourLinesSaid() {
    std::vector<std::string> said;
    for (const PersonaStyle style : everyVoice()) {
        for (const Persona::Day day : fortyTourDays()) {
            // New for every voice and day, so that no bubble or tour progress from the pair before
            // decides what is shown. The queue is declared before the center that is given it and
            // so outlives it.
            platform::ManualQueue queue;
            SpeechBubbleCenter center{queue, [] { return false; }, [] { return false; }};
            Tour tour{[style] { return Persona{"Kong", style, {}}; }, [day] { return day; }};
            for (int i = 0; i < Tour::lineCount; ++i) {
                // A step that shows nothing is passed over. The text is taken from the bubble and
                // not from the tour, so it is the line as it is finally shown.
                if (tour.show(i, center) && center.current()) said.push_back(center.current()->text);
            }
        }
    }
    return said;
}

// A line dressed by every voice on every day, with the built-in cries of each kind of character.
std::vector<std::string> dressedByEveryVoice(const std::string& line) {
    // Eight voices, three lists of cries and forty days, each dressed and exclaimed: 8 x 3 x 40 x
    // 2 = 1,920 texts from one line.
    std::vector<std::string> said;
    const std::vector<std::vector<std::string>> cries{Persona::dogCries(), Persona::catCries(), Persona::neutralCries()};
    for (const PersonaStyle style : everyVoice()) {
        for (const auto& list : cries) {
            const Persona persona{"Kong", style, list};
            for (const Persona::Day day : fortyTourDays()) {
                said.push_back(persona.dress(line, true, day));
                said.push_back(persona.exclaim(line, day));
            }
        }
    }
    return said;
}

std::string hideAndSeekFoundLine(int finds) {
    HideRounds rounds;
    // Three finds are given 2.5, 5 and 7.5, each above the one before, so the first stays the
    // lowest.
    for (int i = 0; i < finds; ++i) rounds.found(2.5 * (i + 1));
    return rounds.foundLine();
}

std::string lineWithoutName(std::string line, const std::string& name) {
    // Takes out every occurrence, since the name is Korean on purpose and would fail the language
    // check by itself. The name must not be empty: find would match at 0 each time and the loop
    // would not end.
    for (auto at = line.find(name); at != std::string::npos; at = line.find(name)) line.erase(at, name.size());
    return line;
}

// The lines are held as a function and not as a list, so the texts are put together when a test
// asks for them, after it has checked the language.
struct ComposedKind {
    const char* name;
    std::function<std::vector<std::string>()> lines;
};

// The Korean name the lines with a particle are given; English texts keep it and nothing after it.
const std::string kKoreanTitleOrName = "콩이";

const std::vector<ComposedKind>& composedKinds() {
    static const std::vector<ComposedKind> list{
        {"the voice's leads", [] {
             std::vector<std::string> all;
             // Each lead is put before a plain English text, so Korean in the result can come only
             // from the lead. A voice without leads adds nothing.
             for (const PersonaStyle style : everyVoice())
                 for (const auto& lead : tessel::leads(style)) all.push_back(lead + "Click me");
             return all;
         }},
        {"the voice's tails", [] {
             std::vector<std::string> all;
             for (const PersonaStyle style : everyVoice())
                 for (const auto& tail : tessel::tails(style)) all.push_back("Found you" + tail);
             return all;
         }},
        {"the tour with its step counter", tourLinesSaid},
        {"a hide-and-seek find, dressed", [] { return dressedByEveryVoice(hideAndSeekFoundLine(1)); }},
        {"the last hide-and-seek find, dressed", [] { return dressedByEveryVoice(hideAndSeekFoundLine(3)); }},
        {"the next event after a Korean title", [] {
             // Gives a fixed English time whatever it is asked, so Korean found in the line is the
             // sentence's own.
             const auto clock = [](double) { return std::string("3 PM"); };
             const FriendQuickAsk::Event event{0, kKoreanTitleOrName};
             return std::vector<std::string>{lineWithoutName(FriendQuickAsk::nextEvent(event, true, true, clock), kKoreanTitleOrName),
                                             lineWithoutName(FriendQuickAsk::nextEvent(event, true, false, clock), kKoreanTitleOrName)};
         }},
        {"a line with a particle after a Korean name", [] {
             // 콩이 ends in a vowel, so the particle chosen from 이 and 가 is 가. In English
             // koreanPiece has to leave it out, or Korean is still found once the name is removed.
             const auto piece = [](const char* a, const char* b) { return koreanPiece(particle(kKoreanTitleOrName, a, b)); };
             return std::vector<std::string>{
                 lineWithoutName(tessel::L("%@%@ 던져서 날아왔어!", kKoreanTitleOrName, piece("이", "가")), kKoreanTitleOrName),
                 lineWithoutName(tessel::L("%@%@ 친구가 됐어요", kKoreanTitleOrName, piece("과", "와")), kKoreanTitleOrName),
                 lineWithoutName(tessel::L("%@%@ 쓰는 중", kKoreanTitleOrName, piece("이", "가")), kKoreanTitleOrName),
             };
         }},
    };
    return list;
}

TEST(BubblesEnglish, NoPieceOfAComposedLineIsKorean) {
    if (!textsAreEnglish()) GTEST_SKIP() << "runs with LANGUAGE=en";
    for (const ComposedKind& kind : composedKinds()) {
        const auto lines = kind.lines();
        // An empty list would pass the loop below without checking anything.
        ASSERT_FALSE(lines.empty()) << kind.name;
        for (const std::string& line : lines) EXPECT_FALSE(texts::isKorean(line)) << kind.name << ": " << line;
    }
}

TEST(BubblesEnglish, TheVoiceStillFlavoursEnglishLines) {
    if (!textsAreEnglish()) GTEST_SKIP() << "runs with LANGUAGE=en";
    // Over forty days a friendly voice leads or tails some of the tour's lines.
    int flavoured = 0;
    const auto plain = Tour::lines(false, false);
    // A line counts as flavoured when it is not among the plain ones. One is enough for the test,
    // because how many there are depends on the day's pick.
    for (const std::string& line : tourLinesSaid())
        if (std::find(plain.begin(), plain.end(), line) == plain.end()) ++flavoured;
    EXPECT_GT(flavoured, 0);
    EXPECT_EQ(tessel::leads(PersonaStyle::friendly), (std::vector<std::string>{"Hey! ", "Psst! "}));
    EXPECT_EQ(Persona::dogCries().front(), "Woof!");
}

// A lead is a word of its own in English: it ends its sentence, so the line after it keeps its
// capital ("Psst! Hide and seek!", never "Say, Hide and seek!").
TEST(BubblesEnglish, EveryLeadEndsItsOwnSentence) {
    if (!textsAreEnglish()) GTEST_SKIP() << "runs with LANGUAGE=en";
    for (const PersonaStyle style : tessel::allCases<PersonaStyle>()) {
        for (const std::string& lead : tessel::leads(style)) {
            // The space at the end belongs to the lead, since the line is joined on as it is.
            const bool ends = lead.ends_with("! ") || lead.ends_with(". ") || lead.ends_with("… ");
            EXPECT_TRUE(ends) << "'" << lead << "'";
        }
    }
}

TEST(BubblesEnglish, ACharacterWithoutANameIsNotCalledByItsSectionsHeading) {
    if (!textsAreEnglish()) GTEST_SKIP() << "runs with LANGUAGE=en";
    EXPECT_EQ(CustomCharacter::defaultName(), "My character");
    EXPECT_EQ(CustomCharacter::defaultName(2), "My character 2");
    // The section's heading is a text of its own, and the name given to an unnamed character must
    // stay different from it.
    EXPECT_EQ(tessel::L("나만의 캐릭터"), "My own characters");
}

// Texts kept in tables by their Korean key and looked up when shown: every entry has English.
TEST(ShownTablesEnglish, EveryEntryOfTheTablesIsEnglish) {
    if (!textsAreEnglish()) GTEST_SKIP() << "runs with LANGUAGE=en";
    struct Table {
        const char* name;
        std::function<std::vector<std::string>()> texts;
    };
    const Table tables[] = {
        {"weather", [] {
             std::vector<std::string> all;
             // Going through EnumCases brings a new weather kind under the check by itself; the
             // statuses and lunch categories below do the same.
             for (const WeatherKind kind : tessel::EnumCases<WeatherKind>::values) {
                 const auto [casual, polite] = phrase(kind);
                 all.insert(all.end(), {title(kind), casual, polite});
                 for (const auto& quip : quips(kind)) all.push_back(quip);
             }
             return all;
         }},
        {"weather cities", [] {
             std::vector<std::string> all;
             for (const auto& city : WeatherCity::presets()) all.push_back(city.name);
             return all;
         }},
        {"office statuses", [] {
             std::vector<std::string> all;
             for (const OfficeStatus status : tessel::EnumCases<OfficeStatus>::values) all.push_back(label(status));
             return all;
         }},
        {"lunch menus", [] {
             std::vector<std::string> all;
             for (const LunchCategory category : tessel::EnumCases<LunchCategory>::values) {
                 all.push_back(label(category));
                 // The catalogue keeps its menus under their Korean names, so it is the result of
                 // shownName that has to be English, not the stored name.
                 for (const auto name : LunchMenu::catalogue(category)) all.push_back(LunchMenu::shownName(name));
             }
             return all;
         }},
    };
    for (const Table& table : tables) {
        const auto shown = table.texts();
        ASSERT_FALSE(shown.empty()) << table.name;
        for (const std::string& text : shown) EXPECT_FALSE(texts::isKorean(text)) << table.name << ": " << text;
    }
    EXPECT_EQ(LunchMenu::shownName("김치찌개"), "Kimchi stew");
    // This name is not in the catalogue and comes back unchanged; its % is plain text and must not
    // be read as a format mark.
    EXPECT_EQ(LunchMenu::shownName("엄마표 100% 김밥"), "엄마표 100% 김밥") << "the user's own menu, as written";
}

TEST(BubbleLines, KoreanPiecesReadAsBefore) {
    if (textsAreEnglish()) GTEST_SKIP() << "runs in Korean";
    struct Case {
        const char* name;
        std::string line, expected;
    };
    // Pieces are joined without a separator, so the spaces in the expected texts are their own:
    // the two leads each end in one, while the cries have none.
    const Case cases[] = {
        {"friendly leads", tessel::leads(PersonaStyle::friendly)[0] + tessel::leads(PersonaStyle::friendly)[1], "있지, 저기, "},
        {"shy tails", tessel::tails(PersonaStyle::shy)[0] + tessel::tails(PersonaStyle::shy)[1], " (부끄) …헤헤"},
        {"dog cries", Persona::dogCries()[0] + Persona::dogCries()[1] + Persona::dogCries()[2], "멍!왕왕끄응…"},
        {"a particle after a name", tessel::L("%@%@ 던져서 날아왔어!", kKoreanTitleOrName,
                                              koreanPiece(particle(kKoreanTitleOrName, "이", "가"))),
         "콩이가 던져서 날아왔어!"},
        {"a built-in lunch", LunchMenu::shownName("김치찌개"), "김치찌개"},
        {"the next event", FriendQuickAsk::nextEvent(FriendQuickAsk::Event{0, "회의"}, true, true,
                                                     [](double) { return std::string("오후 3시"); }),
         "다음 일정은 오후 3시 '회의'예요."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, c.expected) << c.name;
}

}  // namespace
}  // namespace kettlemoor
