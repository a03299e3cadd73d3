/*
 * Checks how contacts are matched to a spoken or typed name. A name is first normalized, then
 * scored against a card from 0 (no match) to 3 (whole name), and rank and addresses build on those
 * scores to order cards and collect where to write. Each test makes its own cards with a small
 * helper and compares exact results, so a change to a score shows up in the ranking and address
 * lists too. The last test replaces the contacts store with callbacks over local flags, so
 * permission can change between calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"

namespace kettlemoor {
namespace {

using ContactsFinder::Card;

// Fills only the names and addresses; a test that needs a nickname, organization or job title sets
// it on the returned card.
Card person(std::string family, std::string given, std::vector<std::string> emails = {},
            std::vector<std::string> phones = {}) {
    Card card;
    card.family = std::move(family);
    card.given = std::move(given);
    card.emails = std::move(emails);
    card.phones = std::move(phones);
    return card;
}

// Spaces go before the ending is looked at, so " 김 민 수 님" becomes 김민수. 김민수씨님 loses both 씨 and 님,
// but 형님 and 아씨 stay whole because a single character would be left.
TEST(ContactsFinderNormalize, DropsSpacesCaseAndOneTrailingHonorificOfALongerName) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {" 김 민 수 님", "김민수"}, {"Kim Minsu", "kimminsu"}, {"민수씨", "민수"},
        {"김민수씨님", "김민수"},   {"형님", "형님"},          {"아씨", "아씨"},
        {"\t", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ContactsFinder::normalize(c.in), c.out) << c.in;
}

// A score of 3 needs the full name in either order or the nickname, 2 the given name or family
// name plus title, and 1 a part such as 바람 in 바람상사. Single characters like 민 or 김 score 0, since
// they would match far too many cards.
TEST(ContactsFinderScore, RanksWholeNamesGivenNamesTitlesAndParts) {
    Card minsu = person("김", "민수");
    minsu.nickname = "민돌이";
    minsu.organization = "바람상사";
    minsu.jobTitle = "영업부장";
    // The whole name sits in the given field here. 박과장 still scores 2, so the family name has to
    // be found at the start of 박하늘.
    Card noFamily = person("", "박하늘");
    noFamily.jobTitle = "과장";
    struct Case {
        const char* name;
        const Card* card;
        int score;
    };
    const Case cases[] = {
        {"김민수", &minsu, 3},     {"민수김", &minsu, 3},      {"민돌이", &minsu, 3},
        {"민수 님", &minsu, 2},    {"김부장", &minsu, 2},      {"이부장", &minsu, 0},
        {"김과장", &minsu, 0},     {"박과장", &noFamily, 2},   {"바람", &minsu, 1},
        {"민", &minsu, 0},         {"김", &minsu, 0},          {"", &minsu, 0},
        {"KIM", &minsu, 0},        {"김 민 수 씨", &minsu, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(ContactsFinder::score(c.name, *c.card), c.score) << c.name;
}

// 최본부장 splits into 최 and 본부장, so a card titled just 부장 scores 0. The other way round, 최부장 fits a
// 본부장 because that title ends with 부장. 본부장 alone leaves no family name in front and scores 0.
TEST(ContactsFinderScore, TheLongestTitleTheNameEndsWithIsTried) {
    // "본부장" ends with "부장": the longer title is the one meant.
    struct Case {
        const char* name;
        const char* family;
        const char* jobTitle;
        int score;
    };
    const Case cases[] = {
        {"최본부장", "최", "본부장", 2},     {"최본부장", "최", "영업본부장", 2}, {"최본부장", "최", "부장", 0},
        {"최부장", "최", "본부장", 2},       {"최부장", "최", "부장", 2},         {"본부장", "", "본부장", 0},
    };
    for (const auto& c : cases) {
        // The given name 영 occurs in none of the tried names, so the score rests on family name
        // and title.
        Card card = person(c.family, "영");
        card.jobTitle = c.jobTitle;
        EXPECT_EQ(ContactsFinder::score(c.name, card), c.score) << c.name << " / " << c.jobTitle;
    }
}

TEST(ContactsFinderRank, KeepsMatchesBestFirstAndEqualScoresInInputOrder) {
    const std::vector<Card> cards{person("이", "민수"), person("김", "민수"), person("박", "지영"),
                                  person("민", "수")};
    // A shared given name is not enough when the family name differs: 이민수 and 민수 drop out.
    const auto ranked = ContactsFinder::rank("김민수", cards);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0], cards[1]);
    const auto both = ContactsFinder::rank("민수", cards);
    // 민수 is the given name of the first two (2) and the whole name of the last (3).
    ASSERT_EQ(both.size(), 3u);
    // The last card moves to the front on its higher score, while the two that tie keep their
    // input order.
    EXPECT_EQ(both[0], cards[3]);
    EXPECT_EQ(both[1], cards[0]);
    EXPECT_EQ(both[2], cards[1]);
}

TEST(ContactsFinderAddresses, AllBestMatchesGiveTheirAddressesOnceEmailsBeforePhones) {
    const std::vector<Card> cards{
        person("이", "민수", {"lee@a.kr", "shared@a.kr"}, {"010-1"}),
        person("김", "민수", {"shared@a.kr", "kim@a.kr"}),
        person("최", "민수", {}, {"010-3"}),
        person("", "민수네", {"weak@a.kr"}),
    };
    EXPECT_EQ(ContactsFinder::addresses("민수", false, cards),
              (std::vector<std::string>{"lee@a.kr", "shared@a.kr", "kim@a.kr"}));
    EXPECT_EQ(ContactsFinder::addresses("민수", true, cards),
              (std::vector<std::string>{"lee@a.kr", "shared@a.kr", "010-1", "kim@a.kr", "010-3"}));
    // A contact with phone numbers only is no candidate for mail.
    EXPECT_TRUE(ContactsFinder::addresses("최민수", false, cards).empty());
    EXPECT_EQ(ContactsFinder::addresses("최민수", true, cards), (std::vector<std::string>{"010-3"}));
    EXPECT_TRUE(ContactsFinder::addresses("아무개", true, cards).empty());
}

TEST(ContactsFinderStore, ReadsAndAsksOnlyAsAccessAllows) {
    int asked = 0;
    bool authorized = false, undecided = true;
    // The callbacks are, in order: is access granted, is it still undecided, ask the owner, read
    // the cards. The first two capture by reference, so flipping a flag below changes what the
    // store answers next.
    const ContactsFinder::Store store{
        [&] { return authorized; }, [&] { return undecided; },
        [&](std::function<void(bool)> done) {
            ++asked;
            done(true);
        },
        [] { return std::vector<Card>{person("김", "민수", {"kim@a.kr"})}; }};
    // Starts empty, so the first check also proves that the callback ran.
    std::optional<bool> allowed;
    ContactsFinder::requestIfNeeded(store, [&](bool ok) { allowed = ok; });
    EXPECT_EQ(allowed, true);
    EXPECT_EQ(asked, 1);
    // The owner's yes went to the callback, but authorized is still false, and reading goes by
    // that flag alone.
    EXPECT_TRUE(ContactsFinder::cards(store).empty());

    // Neither granted nor undecided means refused: the answer is false at once and the owner is
    // not asked again.
    undecided = false;
    ContactsFinder::requestIfNeeded(store, [&](bool ok) { allowed = ok; });
    EXPECT_EQ(allowed, false);
    EXPECT_EQ(asked, 1);

    authorized = true;
    ContactsFinder::requestIfNeeded(store, [&](bool ok) { allowed = ok; });
    EXPECT_EQ(allowed, true);
    EXPECT_EQ(ContactsFinder::cards(store).size(), 1u);
}

}  // namespace
}  // namespace kettlemoor
