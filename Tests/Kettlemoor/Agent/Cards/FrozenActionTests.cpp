/*
 * Pins the stored form of a card and the digest over its act. Cards go out through toJSON() and
 * canonical text and come back through fromJSON(), so equality after the trip shows that nothing
 * was lost. One group of tests fixes the exact bytes and the digest, another breaks a good card in
 * one place per row and expects a certain error, and the last one lists the deviations that
 * reading accepts. finishedCard() is the common starting point for most of them.
 */
#include <gtest/gtest.h>

#include "CardFixtures.hpp"
#include "Kettlemoor/Agent/Cards/ActionJSON.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using cardtest::at;

constexpr double march1 = 1'740'821'400;  // 2025-03-01T09:30:00Z

// Fills the optional reviewer and finish time as well, so the canonical text below shows all
// eleven keys. The id is fixed and not generated, because that text is compared byte for byte.
FrozenAction finishedCard() {
    FrozenAction c;
    c.id = "0A1B2C3D-0000-4000-8000-00000000000F";
    c.action = {AgentAction::Undo{"A/B"}};
    c.origin = Origin::background;
    c.decision = {Tier::prepareOnly, true, {"이유"}};
    c.concerns = {"c1"};
    c.reviewer = "ok";
    c.createdAt = at(march1);
    // The canonical text expects 21:30 for a card made at 09:30, so this lifetime comes to twelve
    // hours.
    c.expiresAt = at(march1 + FrozenAction::backgroundLifetime);
    c.sha256 = FrozenAction::hash(c.action);
    c.state = {CardState::Done{"했어요", "r:1"}};
    c.finishedAt = at(march1 + 60);
    return c;
}

// Goes through the text and a fresh parse, not just through the JSON object, so the writing of
// characters and numbers is covered too.
FrozenAction readBack(const FrozenAction& card) {
    return FrozenAction::fromJSON(json::parse(cardjson::canonical(card.toJSON())));
}

TEST(FrozenActionJSON, CanonicalBytesSortKeysKeepSlashesAndWriteWholeSecondUTC) {
    // Keys are sorted at each level, the tier is written as a number, and the slash and the Korean
    // text stand unescaped. A change to any of this changes the bytes, and for the act it changes
    // the digest too.
    EXPECT_EQ(cardjson::canonical(finishedCard().toJSON()),
              R"({"action":{"undo":{"actionID":"A/B"}},"concerns":["c1"],"createdAt":"2025-03-01T09:30:00Z",)"
              R"("decision":{"needsReview":true,"reasons":["이유"],"tier":3},"expiresAt":"2025-03-01T21:30:00Z",)"
              R"("finishedAt":"2025-03-01T09:31:00Z","id":"0A1B2C3D-0000-4000-8000-00000000000F",)"
              R"("origin":"background","reviewer":"ok","sha256":)"
              R"("f657a979f8164b79be50bf36319af2587f877abc3a5473ed3a482bb840534eef",)"
              R"("state":{"done":{"summary":"했어요","undoID":"r:1"}}})");
}

TEST(FrozenActionJSON, OpenCardWithoutReviewerHasNineKeys) {
    const auto c = cardtest::card(cardtest::reminder(), at(march1));
    const auto object = c.toJSON();
    // The finished card has eleven keys; without the reviewer and the finish time nine remain.
    // Both are left out altogether, not written as null.
    EXPECT_EQ(object.size(), 9u);
    EXPECT_FALSE(object.contains("reviewer"));
    EXPECT_FALSE(object.contains("finishedAt"));
    EXPECT_EQ(readBack(c), c);
}

// Every act and every state survives the file unchanged, and so does its digest.
TEST(FrozenActionJSON, EveryActAndStateReadsBackEqual) {
    // A whole second, because fractions are cut in writing and the card read back would then not
    // be equal.
    const AgentDate day = at(march1);
    const Recipient named{"김민수", "Minsu@Example.com", Provenance::contact};
    const MailDraft draft{std::nullopt, {named}, {cardtest::to("boss@naver.com")}, "제목", "본문 https://a.b/c"};
    // Where a field is optional, the list holds acts with it and without it, such as a flight with
    // and without a return date.
    const std::vector<AgentAction> acts = {
        {AgentAction::EventAdd{{"회의", day, day + std::chrono::hours(1), "3층", "메모", true}}},
        {AgentAction::ReminderAdd{{"우유", day, std::nullopt, false}}},
        cardtest::reminder(),
        {AgentAction::ReminderDone{"x-id", "우유"}},
        {AgentAction::MailSend{draft}},
        {AgentAction::MailReply{draft, "<m1@example.com>"}},
        {AgentAction::MessagePrepare{{{std::nullopt, "010-1234-5678", Provenance::pointedMail}}, "곧 가요"}},
        {AgentAction::KakaoPrepare{"안녕"}},
        {AgentAction::ShopSearch{"우유", ShopStore::coupang}},
        {AgentAction::ShopSearch{"우유", std::nullopt}},
        {AgentAction::FlightSearch{{"ICN", "NRT", day, day + std::chrono::hours(72), 2, "KE"}}},
        {AgentAction::FlightSearch{{"ICN", "NRT", day, std::nullopt, 1, std::nullopt}}},
        {AgentAction::GoalCreate{{"우유 값", PriceWatch{"우유", 3000, std::nullopt}, 120}}},
        {AgentAction::GoalCreate{{"뉴스", AgentGoal{"아침 뉴스"}, 60}}},
        {AgentAction::MemoryAdd{"집", "서울"}},
        {AgentAction::Undo{"ID"}},
        {AgentAction::MessageSend{{cardtest::to("+821012345678")}, "도착"}},
        {AgentAction::Web{{WebStep::Kind::open, "https://www.coupang.com/", "www.coupang.com", std::nullopt, std::nullopt,
                           std::nullopt, "처음 가는 사이트라 확인받을게요", std::nullopt}}},
        {AgentAction::Web{{WebStep::Kind::type, "https://shop.kr/order", "받는 분", "e7", std::string(64, 'a'),
                           "{{memory.연락처}}", "내 정보를 입력해요", true}}},
        {AgentAction::Web{{WebStep::Kind::select, "https://shop.kr/p", "색상", "e8", std::string(64, 'b'), "흰색",
                           "선택을 바꾸면 주문 내용이 바뀔 수 있어요", std::nullopt}}},
    };
    // Done appears with no undo id and with an empty one, since the two must stay distinct through
    // the file.
    const std::vector<CardState> states = {
        {CardState::Proposed{}},  {CardState::Approved{}},         {CardState::Running{}},
        {CardState::Done{"s", std::nullopt}}, {CardState::Done{"s", ""}}, {CardState::Failed{"f"}},
        {CardState::Unknown{"u"}}, {CardState::Cancelled{}},       {CardState::Expired{}},
    };
    for (std::size_t i = 0; i < acts.size(); ++i) {
        auto c = cardtest::card(acts[i], day);
        // The states are dealt out in turn: there are nine, so the act at index 9 starts again
        // with proposed.
        c.state = states[i % states.size()];
        const auto back = readBack(c);
        EXPECT_EQ(back, c) << cardjson::canonical(c.toJSON());
        // The digest is computed anew from the act that was read, so a field changed on the way
        // would show even if equality overlooked it.
        EXPECT_EQ(FrozenAction::hash(back.action), c.sha256) << i;
    }
    // Here the act stays the same and each state gets its turn, so a failure points at the state.
    for (const auto& state : states) {
        auto c = cardtest::card(cardtest::reminder(), day);
        c.state = state;
        EXPECT_EQ(readBack(c).state, state) << cardjson::canonical(c.toJSON());
    }
}

TEST(FrozenActionJSON, DoneWritesUndoIDOnlyWhenPresent) {
    auto c = finishedCard();
    c.state = {CardState::Done{"s", std::nullopt}};
    EXPECT_EQ(c.toJSON()["state"], json::parse(R"({"done":{"summary":"s"}})"));
    c.state = {CardState::Done{"s", ""}};
    // An empty id is a value and is written; only an absent one drops the key.
    EXPECT_EQ(c.toJSON()["state"], json::parse(R"({"done":{"summary":"s","undoID":""}})"));
}

TEST(FrozenActionJSON, FractionalSecondsAreCutAndTheDigestHolds) {
    // The three quarters of a second are in the card's own date and in the event's start, so both
    // places where dates are written get tested.
    const AgentDate start = at(march1 + 0.75);
    const AgentAction event{AgentAction::EventAdd{{"회의", start, start + std::chrono::minutes(30), {}, {}, true}}};
    auto c = cardtest::card(event, start);
    const auto back = readBack(c);
    EXPECT_EQ(back.createdAt, at(march1));
    EXPECT_EQ(std::get<AgentAction::EventAdd>(back.action.value).draft.start, at(march1));
    // c.sha256 was taken while the act still held 0.75 of a second. It can match only if the
    // digest is computed from dates cut to whole seconds.
    EXPECT_EQ(FrozenAction::hash(back.action), c.sha256);
}

TEST(FrozenActionDigest, CoversTheActAloneAndEveryCharacterOfIt) {
    // SHA-256 of {"undo":{"actionID":"A/B"}}: the slash goes in plain.
    EXPECT_EQ(FrozenAction::hash({AgentAction::Undo{"A/B"}}),
              "f657a979f8164b79be50bf36319af2587f877abc3a5473ed3a482bb840534eef");
    const auto a = cardtest::mail({cardtest::to("a@b.com")}, "본문");
    // Both acts are built separately, so the digest depends on the content and not on the object.
    EXPECT_EQ(FrozenAction::hash(a), FrozenAction::hash(cardtest::mail({cardtest::to("a@b.com")}, "본문")));
    // One syllable of the body differs here, and one letter of the address in the next check.
    EXPECT_NE(FrozenAction::hash(a), FrozenAction::hash(cardtest::mail({cardtest::to("a@b.com")}, "본몬")));
    EXPECT_NE(FrozenAction::hash(a), FrozenAction::hash(cardtest::mail({cardtest::to("a@c.com")}, "본문")));
}

// Each row changes one part of a good stored card.
struct BadCard {
    const char* what;
    const char* pointer;  // JSON pointer of the part replaced
    // A value of the discarded type stands for no replacement: the part is erased instead.
    json replacement;
    // Matched as a substring, so a row names only as much of the text as tells its error from
    // others.
    const char* message;  // part of the error's text
};

class FrozenActionReading : public testing::TestWithParam<BadCard> {};

TEST_P(FrozenActionReading, RefusesTheCard) {
    const auto& row = GetParam();
    auto stored = finishedCard().toJSON();
    if (row.replacement.is_discarded()) {
        // Only the last part of the pointer is used, and it is erased from the card itself. A row
        // that erases must therefore name a top-level key, such as /sha256; a nested path would
        // not reach its target.
        stored.erase(json::json_pointer(row.pointer).back());
    } else {
        // Indexing by pointer replaces the value in place and leaves the rest of the card as it
        // was, so the error can come only from this part.
        stored[json::json_pointer(row.pointer)] = row.replacement;
    }
    // Only CardFormatError is caught. Any other exception leaves the body and fails the test, so a
    // raw JSON library error does not pass as a refusal.
    try {
        FrozenAction::fromJSON(stored);
        FAIL() << row.what << " was read";
    } catch (const cardjson::CardFormatError& error) {
        EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << row.what << ": " << error.what();
    }
}

// Nested braces whose entries are all pairs starting with a string become JSON objects, so the
// state rows need no parse. A state, an act and a goal kind each need exactly one known key: an
// empty object, two known keys and the unknown web_step all fail on the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrozenActionReading,
    testing::Values(
        BadCard{"unknown origin", "/origin", "phone", "unknown origin"},
        BadCard{"tier 5", "/decision/tier", 5, "no tier 5"},
        BadCard{"tier as text", "/decision/tier", "3", "tier"},
        BadCard{"needsReview as number", "/decision/needsReview", 1, "needsReview"},
        BadCard{"fractional second", "/createdAt", "2025-03-01T09:30:00.5Z", "whole-second"},
        BadCard{"local offset", "/expiresAt", "2025-03-01T18:30:00+09:00", "whole-second"},
        BadCard{"no such day", "/finishedAt", "2025-02-30T09:30:00Z", "no such date"},
        BadCard{"missing digest", "/sha256", json(json::value_t::discarded), "missing \"sha256\""},
        BadCard{"empty state", "/state", json::object(), "Invalid number of keys found, expected one."},
        BadCard{"two states", "/state", {{"proposed", json::object()}, {"approved", json::object()}},
                "Invalid number of keys found, expected one."},
        BadCard{"done without summary", "/state", {{"done", {{"undoID", "x"}}}}, "summary"},
        BadCard{"failed without reason", "/state", {{"failed", json::object()}}, "reason"},
        BadCard{"id not a UUID", "/id", "card-1", "not a UUID"},
        BadCard{"unknown act", "/action", {{"web_step", json::object()}}, "Invalid number of keys"},
        BadCard{"web step kind in capitals", "/action",
                json::parse(R"({"webStep":{"_0":{"kind":"Open","pageURL":"https://a.kr","label":"a.kr","why":"w"}}})"),
                "unknown case"},
        BadCard{"unknown provenance", "/action",
                json::parse(R"({"messageSend":{"to":[{"address":"a","provenance":"web"}],"body":""}})"),
                "unknown case"},
        BadCard{"two goal kinds", "/action",
                json::parse(R"({"goalCreate":{"_0":{"title":"t","everyMinutes":60,)"
                            R"("kind":{"agent":{"prompt":"p"},"priceWatch":{"query":"q"}}}}})"),
                "Invalid number of keys found, expected one."}),
    [](const testing::TestParamInfo<BadCard>& row) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "tier 5" becomes tier_5.
        // Two rows must not end up with the same name. The cast is needed because isalnum is
        // undefined for negative char values.
        for (const char c : std::string(row.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(FrozenActionJSON, ReadingToleratesWhatOlderOrLooserFilesHold) {
    auto stored = finishedCard().toJSON();
    // Without its reasons the decision reads as having an empty list.
    stored["decision"].erase("reasons");
    // An explicit null counts as no reviewer, the same as an absent key.
    stored["reviewer"] = nullptr;
    // The id is given in small letters and must come back in capitals, so that it compares equal
    // to ids written that way.
    stored["id"] = "0a1b2c3d-0000-4000-8000-00000000000f";
    // The unknown key beside done is skipped and does not count toward the one key allowed, unlike
    // the second known state in the "two states" row.
    stored["state"] = {{"done", {{"summary", "했어요"}}}, {"note", "ignored"}};
    const auto card = FrozenAction::fromJSON(stored);
    EXPECT_TRUE(card.decision.reasons.empty());
    EXPECT_FALSE(card.reviewer);
    EXPECT_EQ(card.id, "0A1B2C3D-0000-4000-8000-00000000000F");
    EXPECT_EQ(card.state, (CardState{CardState::Done{"했어요", std::nullopt}}));

    // The signature is null while other optional fields have no key at all; both ways must read as
    // no value.
    const auto step = cardjson::action(json::parse(
        R"({"webStep":{"_0":{"kind":"click","pageURL":"https://a.kr","label":"담기","ref":"e2","signature":null,"why":"w"}}})"));
    EXPECT_EQ(step, (AgentAction{AgentAction::Web{{WebStep::Kind::click, "https://a.kr", "담기", "e2", std::nullopt,
                                                   std::nullopt, "w", std::nullopt}}}));
}

}  // namespace
}  // namespace kettlemoor
