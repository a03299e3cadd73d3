/*
 * Checks how AgentPlanner turns a model's JSON answer into an AgentPlan, which can hold an action,
 * questions for the owner or contact choices, and how it extracts JSON, reads dates and builds
 * prompts. Tests of actions go through plan(), which hands parse() the owner's words, a pointed
 * address and the contacts in book. Recipients and questions are judged against those words, so
 * they are as much an input as the JSON. The fixture sets the local zone for each test, while
 * expected instants are built in UTC.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"
#include "Support/CommaDecimalLocale.hpp"
#include "Support/ScopedZone.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Local times in these tests are Seoul's (UTC+9, no daylight saving).
class AgentPlannerTest : public testing::Test {
private:
    testsupport::ScopedZone seoul_{"Asia/Seoul"};
};

// Takes months from 1 to 12 and a UTC clock time. timegm ignores the zone set by the fixture, so
// utc(2026, 10, 6, 6) stays 06:00 UTC, which is 15:00 in Seoul.
AgentDate utc(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm t{};
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = hour, t.tm_min = minute;
    return std::chrono::system_clock::from_time_t(timegm(&t));
}

// 민수 has a single address in mixed case, 지연 has three entries of which two differ only in letter
// case, and other names give an empty list.
const AgentPlanner::Lookup book = [](const std::string& name) -> std::vector<std::string> {
    if (name == "민수") return {"Minsu@Example.com"};
    if (name == "지연") return {"jy@work.kr", "jy@home.kr", "JY@work.kr"};
    return {};
};

AgentPlan plan(const json& action, std::string_view words, std::optional<std::string> pointed = std::nullopt) {
    return AgentPlanner::parse({{"say", "좋아"}, {"action", action}}, words, pointed, book);
}

TEST_F(AgentPlannerTest, ReadsEachKindWithItsRulesAndFloors) {
    struct Case {
        const char* name;
        json action;
        std::optional<AgentAction> expected;
    };
    // An event without a readable end lasts one hour: 15:00 in Seoul is 06:00 UTC, so it ends at
    // 07:00 UTC. A missing end and the text "bad" give the same result.
    const auto event = [](AgentDate start, AgentDate end) {
        return AgentAction{AgentAction::EventAdd{{"치과", start, end, std::nullopt, std::nullopt, true}}};
    };
    // Airport codes written in lower case come back in upper case. The depart day means local
    // midnight, so 2026-11-10 becomes 15:00 UTC on the 9th.
    const auto flight = [](std::int64_t adults) {
        return AgentAction{AgentAction::FlightSearch{{"GMP", "CJU", utc(2026, 11, 9, 15), std::nullopt, adults, std::nullopt}}};
    };
    const json flightBase = {{"type", "flight_search"}, {"from_airport", "gmp"}, {"to_airport", "cju"}, {"depart", "2026-11-10"}};
    const auto withAdults = [&](json adults) {
        json a = flightBase;
        a["adults"] = std::move(adults);
        return a;
    };
    const auto agentGoal = [](std::string title, std::string prompt, std::int64_t minutes) {
        return AgentAction{AgentAction::GoalCreate{{std::move(title), AgentGoal{std::move(prompt)}, minutes}}};
    };
    // Without a title the goal takes the first 30 characters of its prompt, including the space in
    // position 30. The cut counts characters, not bytes, since a Hangul syllable takes three bytes
    // in UTF-8.
    const std::string longPrompt = "매일 아침 환율을 확인해서 1300원 아래로 떨어지면 알려 주고 그때까지 계속 지켜봐 줘";
    // Adults fall back to 1 when the value is below 1, exceeds a signed 64-bit integer or is
    // malformed text, so " 2" gives 1 while "+3" gives 3; 3.9 is cut to 3. Goal intervals have a
    // floor of 60 minutes and default to 180, so 5 becomes 60 and 61 stays. An unreadable due date
    // is dropped and the reminder kept, but an event without a usable start is not planned.
    const Case cases[] = {
        {"event with zone, no end", {{"type", "event_add"}, {"title", "치과"}, {"start", "2026-10-06T15:00:00+09:00"}},
         event(utc(2026, 10, 6, 6), utc(2026, 10, 6, 7))},
        {"event in local time", {{"type", "event_add"}, {"title", "치과"}, {"start", "2026-10-06 15:00"}, {"end", "bad"}},
         event(utc(2026, 10, 6, 6), utc(2026, 10, 6, 7))},
        {"event with a day only", {{"type", "event_add"}, {"title", "치과"}, {"start", "2026-10-06"}}, std::nullopt},
        {"event with a blank title", {{"type", "event_add"}, {"title", "  "}, {"start", "2026-10-06T15:00"}}, std::nullopt},
        {"reminder due on a day",
         {{"type", "reminder_add"}, {"title", " 우유 "}, {"due", "2026-10-06"}},
         AgentAction{AgentAction::ReminderAdd{{" 우유 ", utc(2026, 10, 5, 15), std::nullopt, true}}}},
        {"reminder with an unreadable due",
         {{"type", "reminder_add"}, {"title", "우유"}, {"due", "내일"}},
         AgentAction{AgentAction::ReminderAdd{{"우유", std::nullopt, std::nullopt, true}}}},
        {"reminder done", {{"type", "reminder_done"}, {"reminder_id", "r1"}},
         AgentAction{AgentAction::ReminderDone{"r1", ""}}},
        {"flight, missing adults", flightBase, flight(1)},
        {"flight, zero adults", withAdults(0), flight(1)},
        {"flight, -3 adults", withAdults(-3), flight(1)},
        {"flight, two adults", withAdults(2), flight(2)},
        {"flight, adults as text", withAdults("2"), flight(2)},
        {"flight, adults as spaced text", withAdults(" 2"), flight(1)},
        {"flight, fraction cut", withAdults(3.9), flight(3)},
        {"flight, two signs", withAdults("+-2"), flight(1)},
        {"flight, signed text", withAdults("+3"), flight(3)},
        {"flight, beyond 64 bits", withAdults(json::parse("18446744073709551615")), flight(1)},
        {"flight, huge float", withAdults(1e300), flight(1)},
        {"flight without depart", {{"type", "flight_search"}, {"from_airport", "GMP"}, {"to_airport", "CJU"}}, std::nullopt},
        {"shop, unknown store", {{"type", "shop_search"}, {"query", "우산"}, {"store", "Naver"}},
         AgentAction{AgentAction::ShopSearch{"우산", std::nullopt}}},
        {"shop, coupang", {{"type", "shop_search"}, {"query", "우산"}, {"store", "coupang"}},
         AgentAction{AgentAction::ShopSearch{"우산", ShopStore::coupang}}},
        {"goal too often", {{"type", "goal_create"}, {"prompt", "환율"}, {"every_minutes", 5}}, agentGoal("환율", "환율", 60)},
        {"goal at 61", {{"type", "goal_create"}, {"prompt", "환율"}, {"every_minutes", 61}}, agentGoal("환율", "환율", 61)},
        {"goal without title", {{"type", "goal_create"}, {"prompt", longPrompt}},
         agentGoal("매일 아침 환율을 확인해서 1300원 아래로 떨어지면 ", longPrompt, 180)},
        {"price watch",
         {{"type", "goal_create"}, {"goal_kind", "price_watch"}, {"query", "에어팟"}, {"target_price", "200000"}},
         AgentAction{AgentAction::GoalCreate{{"에어팟", PriceWatch{"에어팟", 200000, std::nullopt}, 180}}}},
        {"price watch without query falls to the prompt",
         {{"type", "goal_create"}, {"goal_kind", "price_watch"}, {"prompt", "환율"}}, agentGoal("환율", "환율", 180)},
        {"price watch without query or prompt", {{"type", "goal_create"}, {"goal_kind", "price_watch"}}, std::nullopt},
        {"memory", {{"type", "memory_add"}, {"memory_key", "배송지"}, {"memory_value", "서울"}},
         AgentAction{AgentAction::MemoryAdd{"배송지", "서울"}}},
        {"undo without id", {{"type", "undo"}}, std::nullopt},
        {"kakao", {{"type", "kakao_prepare"}, {"body", "늦어"}}, AgentAction{AgentAction::KakaoPrepare{"늦어"}}},
        {"message without recipients", {{"type", "message_prepare"}, {"body", "늦어"}},
         AgentAction{AgentAction::MessagePrepare{{}, "늦어"}}},
    };
    for (const auto& c : cases) {
        const AgentPlan p = plan(c.action, "부탁");
        EXPECT_EQ(p.action, c.expected) << c.name;
        // A known kind that lacks a required field yields one general question. A refused kind,
        // tested next, yields no question at all.
        if (!c.expected) {
            EXPECT_EQ(p.ask, std::vector<std::string>{"다시 한번 자세히 말해 줄래?"}) << c.name;
        }
    }
}

TEST_F(AgentPlannerTest, RefusesActsItMayNotPlan) {
    struct Case { const char* name; json answer; };
    // Kinds are matched with their letter case, and the action must be an object: the array row
    // wraps a complete undo and is still refused.
    const Case cases[] = {
        {"web step", {{"say", "s"}, {"action", {{"type", "web_step"}, {"pageURL", "https://pay.example"}}}}},
        {"unknown kind", {{"say", "s"}, {"action", {{"type", "bank_transfer"}, {"to", "123-456"}}}}},
        {"kind in other case", {{"say", "s"}, {"action", {{"type", "MAIL_SEND"}}}}},
        {"kind not a text", {{"say", "s"}, {"action", {{"type", 3}}}}},
        {"action not an object", {{"say", "s"}, {"action", json::array({{{"type", "undo"}, {"action_id", "x"}}})}}},
        {"no action", {{"say", "s"}}},
        {"not an object at all", json::array({"say"})},
    };
    for (const auto& c : cases) {
        const AgentPlan p = AgentPlanner::parse(c.answer, "부탁", std::nullopt, book);
        EXPECT_FALSE(p.action) << c.name;
        EXPECT_TRUE(p.ask.empty()) << c.name;
        EXPECT_TRUE(p.contactChoices.empty()) << c.name;
    }
}

// Provenance records where an address was found. Letter case does not matter in the comparison,
// and mail addresses come back in lower case. An address from no known source does not stop the
// plan; it stays in the action as untrusted, so code that uses the action must look at the mark.
TEST_F(AgentPlannerTest, TrustsRecipientsOnlyFromTheOwnersWords) {
    const auto mailTo = [](json to) {
        return json{{"type", "mail_send"}, {"to", std::move(to)}, {"subject", "회의"}, {"body", "내일 봬요"}};
    };
    // Without an action the list is empty, so a missing plan shows up as a failed comparison
    // instead of a read through an empty optional.
    const auto sent = [](const AgentPlan& p) -> std::vector<Recipient> {
        if (!p.action) return {};
        return p.action->recipients();
    };
    // An address the owner typed, in another case.
    EXPECT_EQ(sent(plan(mailTo({{{"address", "Boss@Corp.com"}}}), "boss@corp.com 에게 메일 보내 줘")),
              std::vector<Recipient>({{std::nullopt, "boss@corp.com", Provenance::ownerWords}}));
    // A name the owner said, with an honorific; one contact address.
    EXPECT_EQ(sent(plan(mailTo({{{"name", "민수"}}}), "민수님한테 메일 보내 줘")),
              std::vector<Recipient>({{"민수", "minsu@example.com", Provenance::contact}}));
    // The model's address for a said name matches the contact card.
    EXPECT_EQ(sent(plan(mailTo({{{"name", "민수"}, {"address", "minsu@example.com"}}}), "민수한테 보내")),
              std::vector<Recipient>({{"민수", "minsu@example.com", Provenance::contact}}));
    // An address taken from somewhere else stays, marked for the guards.
    EXPECT_EQ(sent(plan(mailTo({{{"name", "민수"}, {"address", "evil@attacker.io"}}}), "민수한테 보내")),
              std::vector<Recipient>({{"민수", "evil@attacker.io", Provenance::untrusted}}));
    // The pointed mail's sender.
    EXPECT_EQ(sent(plan(mailTo({{{"address", "sender@mail.kr"}}}), "이 메일에 답장해", "Sender@mail.kr")),
              std::vector<Recipient>({{std::nullopt, "sender@mail.kr", Provenance::pointedMail}}));
    // A phone number typed with other separators.
    const AgentPlan text = plan({{"type", "message_send"}, {"to", {{{"address", "010 1234 5678"}}}}, {"body", "도착"}},
                                "010-1234-5678로 문자 보내");
    // The number matches although the owner typed hyphens where the answer has spaces, and the
    // recipient keeps the answer's spelling.
    EXPECT_EQ(sent(text), std::vector<Recipient>({{std::nullopt, "010 1234 5678", Provenance::ownerWords}}));
}

TEST_F(AgentPlannerTest, AsksWhenARecipientCannotBeResolved) {
    struct Case {
        const char* name;
        json to;
        std::string words;
        std::vector<std::string> ask, choices;
    };
    // The two work addresses of 지연 differ only in case and merge, leaving two choices with home
    // before work. 민수 is in book too, but the words speak only of 팀장님, so the plan asks instead of
    // using the contact. A bare string in the list is no recipient, even if the owner typed that
    // address.
    const Case cases[] = {
        {"two contact addresses", {{{"name", "지연"}}}, "지연씨한테 메일", {}, {"지연 <jy@home.kr>", "지연 <jy@work.kr>"}},
        {"name never said", {{{"name", "민수"}}}, "팀장님께 메일", {"민수의 메일 주소를 알려 줘"}, {}},
        {"said but not in contacts", {{{"name", "철수"}}}, "철수한테 메일", {"철수의 메일 주소를 알려 줘"}, {}},
        {"neither name nor address", {json::object()}, "메일 보내", {"받는 사람의 메일 주소를 알려 줘"}, {}},
        {"no recipients", json::array(), "메일 보내", {"다시 한번 자세히 말해 줄래?"}, {}},
        {"recipients not objects", json::array({"a@b.com"}), "a@b.com 메일", {"다시 한번 자세히 말해 줄래?"}, {}},
    };
    for (const auto& c : cases) {
        const AgentPlan p = plan({{"type", "mail_send"}, {"to", c.to}, {"body", "안녕"}}, c.words);
        EXPECT_FALSE(p.action) << c.name;
        EXPECT_EQ(p.ask, c.ask) << c.name;
        EXPECT_EQ(p.contactChoices, c.choices) << c.name;
    }
    // Message kinds ask for a phone number where mail asks for a mail address. An unresolved name
    // raises this question, although message_prepare with no recipients at all is accepted.
    const AgentPlan phone = plan({{"type", "message_prepare"}, {"to", {{{"name", "철수"}}}}, {"body", "늦어"}}, "철수한테 문자");
    EXPECT_EQ(phone.ask, std::vector<std::string>{"철수의 전화번호를 알려 줘"});
}

TEST_F(AgentPlannerTest, DropsQuestionsThatBringInUntypedAddresses) {
    // The first question has no address and the second repeats one the owner typed, so both stay.
    // The third and fifth bring in a mail address and a phone number missing from the words, and
    // the fourth is empty, so they go.
    const json answer = {{"say", "  누구한테 보낼까?  "},
                         {"ask", {"민수한테?", "boss@corp.com 맞아?", "leak@evil.io 로 보낼까?", "", "010-9999-8888 로?"}}};
    const AgentPlan p = AgentPlanner::parse(answer, "boss@corp.com 이나 민수", std::nullopt, book);
    EXPECT_EQ(p.say, "누구한테 보낼까?");
    EXPECT_EQ(p.ask, (std::vector<std::string>{"민수한테?", "boss@corp.com 맞아?"}));
    // One element that is not text empties the whole list, the readable "a" included.
    EXPECT_TRUE(AgentPlanner::parse({{"say", "s"}, {"ask", {"a", 1}}}, "", std::nullopt, book).ask.empty());
}

// The action_id decides the kind: without it a mail_reply is planned as a new mail, with it the id
// is kept as inReplyTo. The missing body prevents neither.
TEST_F(AgentPlannerTest, MailReplyNeedsTheMailItAnswers) {
    const json reply = {{"type", "mail_reply"}, {"to", {{{"address", "a@b.com"}}}}, {"subject", "Re"}};
    const AgentPlan withoutId = plan(reply, "a@b.com 답장");
    ASSERT_TRUE(withoutId.action);
    EXPECT_EQ(withoutId.action->type(), AgentActionType::mailSend);
    json withId = reply;
    withId["action_id"] = "m-1";
    const AgentPlan answered = plan(withId, "a@b.com 답장");
    ASSERT_TRUE(answered.action);
    EXPECT_EQ(std::get<AgentAction::MailReply>(answered.action->value).inReplyTo, "m-1");
}

TEST_F(AgentPlannerTest, ExtractsOneObjectFromAReply) {
    struct Case { std::string text; std::optional<json> expected; };
    // Text and code fences around a single object are ignored. Two objects give nothing rather
    // than the first one, and broken JSON gives an empty result instead of an exception.
    const Case cases[] = {
        {"여기요:\n```json\n{\"say\": \"네\"}\n```\n끝", json{{"say", "네"}}},
        {"{\"a\":1} 그리고 {\"b\":2}", std::nullopt},
        {"} 거꾸로 {", std::nullopt},
        {"중괄호 없음", std::nullopt},
        {"{\"a\": [1, 2}", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentPlanner::extractJSON(c.text), c.expected) << c.text;
}

TEST_F(AgentPlannerTest, ReadsWholeDateTexts) {
    struct Case { const char* text; std::optional<AgentDate> expected; };
    // A time without an offset is local, so 15:00 and 15:00+09:00 are the same instant. The whole
    // text must match, and seconds are accepted after "T" but not after a space. Impossible values
    // are refused rather than rolled over, so 30 February does not become 2 March.
    const Case cases[] = {
        {"2026-10-06T15:00:00+09:00", utc(2026, 10, 6, 6)},
        {"2026-10-06T06:00:00Z", utc(2026, 10, 6, 6)},
        {"2026-10-06T15:00:00.500+09:00", utc(2026, 10, 6, 6) + 500ms},
        {"2026-10-06T15:00+09:00", utc(2026, 10, 6, 6)},
        {"2026-10-06T15:00:00", utc(2026, 10, 6, 6)},
        {"2026-10-06T15:00", utc(2026, 10, 6, 6)},
        {"2026-10-06 15:00", utc(2026, 10, 6, 6)},
        {"2026-10-06 15:00:00", std::nullopt},
        {"2026-10-06", std::nullopt},
        {"2026-02-30T10:00", std::nullopt},
        {"2026-10-06T25:00", std::nullopt},
        {" 2026-10-06T15:00", std::nullopt},
        {"2026-10-06T15:00:00+09:00 뒤", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentPlanner::date(c.text), c.expected) << c.text;
    {
        testsupport::CommaDecimalLocale comma;
        // The check is skipped where the comma locale did not take effect, since it would prove
        // nothing there.
        if (comma.active()) {
            EXPECT_EQ(AgentPlanner::date("2026-10-06T15:00:00.500+09:00"), utc(2026, 10, 6, 6) + 500ms)
                << "the fraction keeps its point under a decimal-comma locale";
        }
    }
    // The clock time is ignored and the result is local midnight: 6 October in Seoul starts at
    // 15:00 UTC on the 5th. Month and day need two digits and a valid range.
    EXPECT_EQ(AgentPlanner::day("2026-10-06T15:00"), utc(2026, 10, 5, 15));
    EXPECT_EQ(AgentPlanner::day("2026-13-01"), std::nullopt);
    EXPECT_EQ(AgentPlanner::day("2026-1-1"), std::nullopt);
}

TEST_F(AgentPlannerTest, PromptsCarryThePersonaAndTheLastFourTurns) {
    const std::string system = AgentPlanner::system({"마를로", tessel::PersonaStyle::polite, {}}, tessel::Language::korean);
    // The Korean ending follows the last sound of the name: 마를로 ends in a vowel and takes 야, while
    // 초롱 below ends in a consonant and takes 이야.
    EXPECT_TRUE(system.starts_with("너는 '마를로'야. 사용자의 컴퓨터에 사는"));
    EXPECT_NE(system.find("- say는 한두 문장, 부드러운 해요체 존댓말로만 말해."), std::string::npos);
    EXPECT_EQ(std::count(system.begin(), system.end(), '\n'), 13);
    EXPECT_TRUE(AgentPlanner::system({"초롱", tessel::PersonaStyle::auto_, {}}, tessel::Language::korean)
                    .starts_with("너는 '초롱'이야."));

    std::vector<AgentPlanner::ChatTurn> history;
    // Five turns against a limit of four: q1 must drop out and q2 come first. An empty answer
    // still prints its 비서 line.
    for (const char* q : {"q1", "q2", "q3", "q4", "q5"}) history.push_back({q, ""});
    const std::string prompt = AgentPlanner::prompt("부탁", history, utc(2026, 10, 6, 6), {}, tessel::Language::korean);
    EXPECT_NE(prompt.find(" (2026-10-06T15:00:00+09:00)\n\n[최근 대화]\n사용자: q2\n비서: \n사용자: q3"), std::string::npos);
    EXPECT_EQ(prompt.find("q1"), std::string::npos);
    EXPECT_TRUE(prompt.ends_with("\n\n[사용자 언어]\n한국어. 영어나 다른 언어로 물으면 그 언어로 답해.\n\n[사용자 요청]\n부탁\n\n"
                                 "위 형식(JSON)으로만 답해."));
    // The empty fourth argument leaves out the reference section together with its heading.
    EXPECT_EQ(prompt.find("[참고 자료]"), std::string::npos);
}

}  // namespace
}  // namespace kettlemoor
