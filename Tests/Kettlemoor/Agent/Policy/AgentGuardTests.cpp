/*
 * Tests the checks an agent's act goes through: secrets in its texts, copied received text, daily
 * caps and the rules for its fields. Most tests are tables whose expected messages are compared as
 * whole lists, so a missing, extra or reordered concern fails. The clock is a fixed constant and
 * the airport lookup is passed in as a function, which keeps the results independent of the day
 * and of real airport data. The last test runs the combined check to see that each kind of act
 * hands over its texts for scanning.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;
using Kind = Concern::Kind;

const AgentDate now = AgentDate(1'750'000'000s);

// Keeps the order of the concerns, so comparing the result checks order and count as well as
// wording.
std::vector<std::string> messages(const std::vector<Concern>& concerns) {
    std::vector<std::string> texts;
    for (const auto& concern : concerns) texts.push_back(concern.message);
    return texts;
}

struct SecretCase {
    const char* text;
    std::vector<std::string> expected;
};

TEST(AgentGuardSecrets, FindsEachKindInItsFixedOrder) {
    const std::string otp = "인증번호처럼 보이는 숫자가 있어서 보낼 수 없어요";
    const std::string card = "카드번호처럼 보이는 숫자가 있어서 보낼 수 없어요";
    const std::string rrn = "주민등록번호처럼 보이는 숫자가 있어서 보낼 수 없어요";
    const std::string password = "비밀번호가 들어 있어서 보낼 수 없어요";
    const std::string key = "API 키처럼 보이는 값이 있어서 보낼 수 없어요";
    const std::string account = "계좌번호와 송금 이야기가 있어요. 계좌가 맞는지 꼭 확인해 주세요";
    // Near misses sit beside the matches. A code word inside a longer word or a nine-digit number
    // is no one-time code, and a card number has to pass the Luhn check even when other digits
    // stand before it. A password needs four characters, and the key prefix has to be in lower
    // case. An account number counts only together with the word for a transfer; neither is enough
    // alone.
    for (const auto& row : {
             SecretCase{"인증번호는 482913 이에요", {otp}},
             SecretCase{"482913 is your Verification  Code", {otp}},
             SecretCase{"lotpx 482913", {}},
             SecretCase{"인증 482913555", {}},
             SecretCase{"카드 4111 1111 1111 1111 로 결제", {card}},
             SecretCase{"번호 12 4111-1111-1111-1111", {card}},
             SecretCase{"4111 1111 1111 1112", {}},
             SecretCase{"900101-1234567", {rrn}},
             SecretCase{"9001015234567", {}},
             SecretCase{"password: abcd", {password}},
             SecretCase{"비밀번호는 'hunter2!'", {password}},
             SecretCase{"password: abc", {}},
             SecretCase{"키는 ghp_abcdefghijklmnopqrst12 입니다", {key}},
             SecretCase{"키는 GHP_abcdefghijklmnopqrst12 입니다", {}},
             SecretCase{"110-123-456789 으로 이체해 줘", {account}},
             SecretCase{"110-123-456789 계좌", {}},
             SecretCase{"이체 부탁해", {}},
             SecretCase{"OTP 1234, password=secret99", {otp, password}},
         }) {
        const auto found = AgentGuard::secrets(row.text);
        EXPECT_EQ(messages(found), row.expected) << row.text;
        for (const auto& concern : found) {
            EXPECT_EQ(concern.kind, Kind::secret);
            // The account concern is the only one that does not block: it asks the owner to check
            // the number, while the others stop the act.
            EXPECT_EQ(concern.blocking, concern.message != account) << row.text;
        }
    }
}

TEST(AgentGuardSecrets, LuhnWalksFromTheRight) {
    // Every second digit from the right is doubled. Here that gives 8 for the 4 and 2 for each of
    // seven ones, 22 in all, plus eight plain ones: 30, which divides by ten. Ending in 2 makes it
    // 31. An empty string sums to 0 and passes, so callers have to check the length themselves,
    // and a character that is no digit fails.
    EXPECT_TRUE(AgentGuard::luhn("4111111111111111"));
    EXPECT_FALSE(AgentGuard::luhn("4111111111111112"));
    EXPECT_TRUE(AgentGuard::luhn(""));
    EXPECT_FALSE(AgentGuard::luhn("41x1"));
}

TEST(AgentGuardForwarding, RefusesTwelveCharactersOfAReceivedLineCopiedOut) {
    // The line breaks come in both forms and there is a double space inside the second line. The
    // outgoing text has a single space there, so the match depends on spaces being evened out.
    const std::vector<std::string> received{"첫 줄\r\n오늘  저녁 7시에 강남역 2번 출구\n짧은줄"};
    // The shared part is 19 characters long and holds eight different stretches of twelve, yet
    // only one concern is raised.
    EXPECT_EQ(AgentGuard::forwarding({"엄마, 오늘 저녁 7시에 강남역 2번 출구에서 봐"}, received).size(), 1U);
    EXPECT_TRUE(AgentGuard::forwarding({"엄마, 저녁에 봐"}, received).empty());
    EXPECT_TRUE(AgentGuard::forwarding({""}, received).empty());
    // An eleven-character line copied whole does not count; twelve do.
    EXPECT_TRUE(AgentGuard::forwarding({"보냄: abcdefghijk"}, {"abcdefghijk"}).empty());
    EXPECT_EQ(AgentGuard::forwarding({"보냄: abcdefghijkl"}, {"abcdefghijkl"}).size(), 1U);
}

TEST(AgentGuardCaps, AllowsTheLastActOfTheDayAndRefusesTheNext) {
    using T = AgentActionType;
    // The counts are what has already been done that day, without the act being checked. They hold
    // messages sent, calendar and reminder changes, and goals, with limits of 20, 30 and 10: after
    // 19 sends the twentieth still passes, and after 20 the next is refused. A search falls under
    // none of them.
    const auto refused = [](T type, AgentGuard::Counts counts) { return !AgentGuard::caps(type, counts).empty(); };
    EXPECT_FALSE(refused(T::mailSend, {19, 0, 0}));
    EXPECT_TRUE(refused(T::messageSend, {20, 0, 0}));
    EXPECT_FALSE(refused(T::eventAdd, {0, 29, 0}));
    EXPECT_TRUE(refused(T::reminderDone, {0, 30, 0}));
    EXPECT_FALSE(refused(T::goalCreate, {0, 0, 9}));
    EXPECT_TRUE(refused(T::goalCreate, {0, 0, 10}));
    EXPECT_FALSE(refused(T::shopSearch, {99, 99, 99}));
}

struct SchemaCase {
    const char* what;
    AgentAction action;
    std::vector<std::string> expected;
};

AgentAction event(AgentDate start, AgentDate end) {
    return {AgentAction::EventAdd{{"회의", start, end, std::nullopt, std::nullopt, true}}};
}
AgentAction flight(std::string from, std::string to, AgentDate depart, std::optional<AgentDate> back,
                   std::int64_t adults) {
    return {AgentAction::FlightSearch{{std::move(from), std::move(to), depart, back, adults, std::nullopt}}};
}
// No name and the owner's own words as the source, so only the address can be at fault in the rows
// below.
Recipient to(std::string address) { return {std::nullopt, std::move(address), Provenance::ownerWords}; }

TEST(AgentGuardSchema, ChecksTheFieldsOfEachKind) {
    // A start that is neither past nor too far ahead, so that a row trips only the rule it is
    // about.
    const auto soon = now + 1h;
    // Several concerns can come from one act, as in the flight with three. The lookup accepts
    // every code but XXX, so "icn" is refused by the check's own rule on upper case. An event a
    // minute ago is past, but a flight a minute ago still passes because departures are judged by
    // the day. A return ten minutes from now does count as before a departure in an hour.
    for (const auto& row : {
             SchemaCase{"an event a minute ago", event(now - 1min, now + 1h), {"이미 지난 날짜예요"}},
             SchemaCase{"an event ending as it starts", event(soon, soon), {"끝나는 시간이 시작보다 앞이에요"}},
             SchemaCase{"an event 401 days ahead", event(now + 401 * 24h, now + 402 * 24h), {"400일보다 먼 날짜예요"}},
             SchemaCase{"mail without to and a bad cc",
                        {AgentAction::MailSend{{std::nullopt, {}, {to("친구@")}, "s", "b"}}},
                        {"받는 사람이 없어요", "메일 주소 모양이 아니에요: 친구@"}},
             SchemaCase{"a message to a phone and to a name",
                        {AgentAction::MessageSend{{to("010-1234-5678"), to("엄마")}, "곧 가"}},
                        {"메일 주소나 전화번호가 아니에요: 엄마"}},
             SchemaCase{"a message to nobody", {AgentAction::MessagePrepare{{}, "곧 가"}}, {"받는 사람이 없어요"}},
             SchemaCase{"a flight from a lower-case code", flight("icn", "KIX", soon, std::nullopt, 1),
                        {"모르는 공항 코드예요: icn"}},
             SchemaCase{"a flight to an unknown airport", flight("ICN", "XXX", soon, std::nullopt, 1),
                        {"모르는 공항 코드예요: XXX"}},
             SchemaCase{"a flight home and back wrong", flight("ICN", "ICN", soon, now + 10min, 10),
                        {"출발지와 도착지가 같아요", "돌아오는 날이 가는 날보다 앞이에요", "인원은 1명에서 9명까지예요"}},
             SchemaCase{"a flight earlier today", flight("ICN", "KIX", now - 1min, std::nullopt, 1), {}},
             SchemaCase{"a goal every 59 minutes",
                        {AgentAction::GoalCreate{{"가격", PriceWatch{"에어팟", 100000, std::nullopt}, 59}}},
                        {"맡긴 일은 60분보다 자주 확인할 수 없어요"}},
             SchemaCase{"a goal every hour", {AgentAction::GoalCreate{{"가격", AgentGoal{"p"}, 60}}}, {}},
         }) {
        const auto found = AgentGuard::schema(row.action, now, [](std::string_view code) { return code != "XXX"; });
        EXPECT_EQ(messages(found), row.expected) << row.what;
        for (const auto& concern : found) EXPECT_TRUE(concern.kind == Kind::schema && concern.blocking);
    }
}

// The value means different things by kind: the link's destination for a click, the text for
// typing, the option for a select.
AgentAction webStep(WebStep::Kind kind, std::string pageURL, std::optional<std::string> value = std::nullopt) {
    WebStep step;
    step.kind = kind;
    step.pageURL = std::move(pageURL);
    step.value = std::move(value);
    return {AgentAction::Web{step}};
}

// The addresses a web step would go to get the approval card's look for tricks, the first trick
// alone, and a bound on their length.
TEST(AgentGuardSchema, WebStepsGoOnlyToPlainAddresses) {
    using K = WebStep::Kind;
    const std::string hidden = "주소에 보이지 않는 제어 문자(글자 방향 바꾸기 등)가 있어서 하지 않아요";
    const std::string encoded = "사이트 이름이 %로 감춰져 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요";
    const std::string lookAlike = "사이트 이름에 모양이 비슷한 다른 글자가 섞여 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요";
    const std::string tooLong = "주소가 2,000자를 넘어서 확인할 수 없어 하지 않아요";
    const std::string site = "https://shop.example.com/";
    // Addresses of exactly 2,000 and 2,001 scalars, the letters beyond ASCII counted once each.
    const std::string longest = site + std::string(2000 - site.size() - 1, 'a') + "가";
    // The site is 25 characters, so 1,974 letters and one Korean syllable bring the longest
    // address to 2,000 scalars. In UTF-8 that is already 2,002 bytes, so a limit counted in bytes
    // would wrongly refuse it.
    const std::string over = longest + "a";
    // Only an address the step would go to is checked: the page for open, the value for a click. A
    // click without a value, typing and selecting go to no address, so bad ones pass there. When
    // several tricks meet, one message comes back, and the hidden character comes first. Non-Latin
    // site names are fine by themselves; the mix of similar letters from two scripts is what gets
    // refused.
    for (const auto& row : {
             SchemaCase{"a plain page", webStep(K::open, site), {}},
             SchemaCase{"a direction change", webStep(K::open, "https://shop.example.com/\u202Egpj.exe"), {hidden}},
             SchemaCase{"a direction change written as escapes", webStep(K::open, "https://a.com/%E2%80%AE"), {hidden}},
             SchemaCase{"a hidden character and every other trick",
                        webStep(K::open, "https:/u@%61.com/\u200B" + std::string(2000, 'a')), {hidden}},
             SchemaCase{"an encoded site name", webStep(K::open, "https://%73hop.example.com/"), {encoded}},
             SchemaCase{"a user part before the site", webStep(K::open, "https://shop.example.com@evil.example/"),
                        {"사이트 이름 앞에 @가 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요"}},
             SchemaCase{"a mixed-script site name", webStep(K::open, "https://\u0430pple.com/"), {lookAlike}},
             SchemaCase{"a punycode look-alike", webStep(K::open, "https://xn--pple-43d.com/"), {lookAlike}},
             SchemaCase{"a Korean site name", webStep(K::open, "https://xn--3e0b707e.kr/"), {}},
             SchemaCase{"2,000 scalars", webStep(K::open, longest), {}},
             SchemaCase{"2,001 scalars", webStep(K::open, over), {tooLong}},
             SchemaCase{"a link leading to a look-alike",
                        webStep(K::click, site, "https://xn--pple-43d.com/"), {lookAlike}},
             SchemaCase{"a button on a page with a bad address", webStep(K::click, "https://xn--pple-43d.com/"), {}},
             SchemaCase{"typing an address", webStep(K::type, site, "https://xn--pple-43d.com/"), {}},
             SchemaCase{"choosing an option", webStep(K::select, "https://%61.com/", "\u202E"), {}},
         }) {
        const auto found = AgentGuard::schema(row.action, now, [](std::string_view) { return true; });
        EXPECT_EQ(messages(found), row.expected) << row.what;
        for (const auto& concern : found) EXPECT_TRUE(concern.kind == Kind::schema && concern.blocking);
    }
}

TEST(AgentActionTexts, OutboundTextsEndWithTheRecipientsNames) {
    const Recipient unnamed{std::nullopt, "a@x.kr", Provenance::contact};
    const Recipient named{"지연", "jy@x.kr", Provenance::contact};
    const Recipient copied{"민수", "ms@x.kr", Provenance::contact};
    const AgentAction mail{AgentAction::MailSend{{std::nullopt, {unnamed, named}, {copied}, "제목", "본문"}}};
    // Names follow the subject and body, main recipients before copied ones. A recipient without a
    // name adds nothing, and addresses are left out.
    EXPECT_EQ(mail.outboundTexts(), (std::vector<std::string>{"제목", "본문", "지연", "민수"}));
    const AgentAction message{AgentAction::MessageSend{{named, unnamed}, "곧 가"}};
    EXPECT_EQ(message.outboundTexts(), (std::vector<std::string>{"곧 가", "지연"}));
    const AgentAction search{AgentAction::ShopSearch{"물티슈", std::nullopt}};
    // A search has no outbound text, yet its query is still scanned, so the two lists must not be
    // treated as the same.
    EXPECT_TRUE(search.outboundTexts().empty());
    EXPECT_EQ(search.scannedTexts(), std::vector<std::string>{"물티슈"});
}

TEST(AgentGuardAll, ScansEveryTextTheActSendsOrKeeps) {
    const std::string card = "4111 1111 1111 1111";
    // Runs the combined check and keeps only the secrets, so that other kinds of concern about
    // these acts do not affect the comparison.
    const auto secretsIn = [](const AgentAction& action) {
        std::vector<Concern> found;
        for (auto& concern : AgentGuard::all(action, Origin::chat, "", now, now, {}, {}, [](std::string_view) { return true; }))
            if (concern.kind == Kind::secret) found.push_back(std::move(concern));
        return found;
    };
    const auto mailTo = [](std::string name) {
        return AgentAction{AgentAction::MailSend{{std::nullopt, {{std::move(name), "a@x.kr", Provenance::ownerWords}}, {}, "s", "b"}}};
    };
    struct Case {
        const char* what;
        AgentAction action;
    };
    const Case cases[] = {
        {"a recipient's name", mailTo(card)},
        {"a message recipient's name", {AgentAction::MessageSend{{{card, "010-1234-5678", Provenance::ownerWords}}, "곧 가"}}},
        {"a shopping query", {AgentAction::ShopSearch{card, ShopStore::naver}}},
        {"a remembered fact", {AgentAction::MemoryAdd{"카드", card}}},
        {"a remembered fact's name", {AgentAction::MemoryAdd{card, "카드"}}},
        {"a price watch", {AgentAction::GoalCreate{{"가격", PriceWatch{card, 100000, std::nullopt}, 180}}}},
        {"a goal's request", {AgentAction::GoalCreate{{"일", AgentGoal{card}, 180}}}},
    };
    // Comparing with a direct scan of the card number requires the same concern exactly once;
    // scanning a text twice and reporting it twice would fail.
    for (const auto& c : cases) EXPECT_EQ(secretsIn(c.action), AgentGuard::secrets(card)) << c.what;
    EXPECT_TRUE(secretsIn({AgentAction::ShopSearch{"물티슈 100매", std::nullopt}}).empty());

    // The remembered fact repeats 17 characters of this line, above the limit of twelve, so
    // storing received text is checked just like sending it.
    const std::vector<std::string> received{"내일 오후 세 시에 본사 회의실에서 만나요"};
    const AgentAction kept{AgentAction::MemoryAdd{"약속", "내일 오후 세 시에 본사 회의실"}};
    EXPECT_FALSE(AgentGuard::all(kept, Origin::chat, "", now, now, received, {}, [](std::string_view) { return true; }).empty())
        << "a received text copied into what the agent keeps";
}

}  // namespace
}  // namespace kettlemoor
