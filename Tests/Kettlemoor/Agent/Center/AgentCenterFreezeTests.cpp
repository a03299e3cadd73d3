/*
 * Checks how AgentCenter turns an act into a stored card and how it checks that card again later.
 * Freezing settles the sending account, looks for concerns, takes the tier from the policy and
 * lets a scripted reviewer tighten it, and the tests read each of these from the returned card.
 * Recheck then works from what the centre kept for the card: its origin and times, the recorded
 * words and the received texts. The harness answers engine calls at once, so each freeze has
 * finished when it returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AgentCenterHarness.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using testsupport::allowReminders;
using testsupport::mailTo;
using testsupport::reminderFromOwner;

using FreezeTest = testsupport::AgentCenterHarness;

constexpr double tenOClock = 1'750'000'000.0;  // any fixed instant

// Seconds held as a double do not convert to a clock's own tick by themselves; the cast truncates
// to AgentDate's resolution so the result can be compared with createdAt.
AgentDate instant(double seconds) {
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(seconds)));
}

// Gives an empty text when the log does not exist, so a search in it simply finds nothing.
std::string auditText(const std::filesystem::path& root) {
    std::ifstream file(root / "actions.jsonl");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(FreezeTest, StoresAProposedCardThatLivesAsLongAsItsOriginAllows) {
    at(tenOClock);
    const FrozenAction chatCard = freeze(reminderFromOwner(), Origin::chat);
    const FrozenAction awayCard = freeze(reminderFromOwner(), Origin::background);

    // The lifetime follows from the origin alone here, as the two cards hold the same act: half an
    // hour when made in chat, twelve hours when made in the background.
    EXPECT_EQ(chatCard.expiresAt - chatCard.createdAt, std::chrono::minutes(30));
    EXPECT_EQ(awayCard.expiresAt - awayCard.createdAt, std::chrono::hours(12));
    EXPECT_EQ(chatCard.createdAt, instant(tenOClock));
    // The hash matches one taken from a freshly built equal act, so it depends on the act's
    // content and not on the card's id or time.
    EXPECT_EQ(chatCard.sha256, FrozenAction::hash(reminderFromOwner()));
    EXPECT_EQ(chatCard.state, CardState{CardState::Proposed{}});
    EXPECT_EQ(center->pending.get(chatCard.id), chatCard) << "the card is stored before it is handed back";
    EXPECT_NE(chatCard.id, awayCard.id);
}

TEST_F(FreezeTest, FoldsTheSecondReviewIntoTheDecision) {
    const std::string notDone = "2차 검토를 못 했어요. 내용을 직접 확인해 주세요.";
    struct Case {
        const char* name;
        std::optional<json> review;  // none: the review call fails
        Tier expectedTier;
        std::optional<std::string> reviewer;
        bool advisedAgainst;
    };
    // The rows go from a clear yes to no usable answer. A reason is trimmed, so spaces in front
    // and a newline behind do not reach the card, and an ok without a reason gets a stock
    // sentence. Verdicts are matched by exact spelling, so OK in capitals is treated like a failed
    // call.
    const std::vector<Case> cases = {
        {"ok without a reason keeps the tier", json{{"verdict", "ok"}}, Tier::preapproved, "내용이 부탁과 맞아요",
         false},
        {"ask waits for the owner", json{{"verdict", "ask"}, {"reason", "  시간이 달라요\n"}}, Tier::confirm,
         "시간이 달라요", false},
        {"block waits and is marked", json{{"verdict", "block"}, {"reason", "수상해요"}}, Tier::confirm, "수상해요",
         true},
        {"a verdict in capitals is no review", json{{"verdict", "OK"}, {"reason", "좋아요"}}, Tier::confirm, notDone,
         false},
        {"a failed call is no review", std::nullopt, Tier::confirm, notDone, false},
    };
    // Makes preapproved the starting tier, so that a drop to confirm can be seen as the work of
    // the review.
    allowReminders(*center);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai->review = c.review;
        const FrozenAction card = freeze(reminderFromOwner(), Origin::chat, "우유 사기 알림 넣어 줘");
        EXPECT_EQ(card.decision.tier, c.expectedTier);
        EXPECT_EQ(card.reviewer, c.reviewer);
        const auto& reasons = card.decision.reasons;
        EXPECT_EQ(std::find(reasons.begin(), reasons.end(), "reviewer-block") != reasons.end(), c.advisedAgainst);
        EXPECT_TRUE(card.decision.needsReview);
    }
    // The failed call counts too, since the scripted engine records the prompt before it throws:
    // five cases, five prompts.
    EXPECT_EQ(ai->reviewPrompts.size(), cases.size());
}

TEST_F(FreezeTest, ABlockingReviewKeepsAStricterTierAndIsInTheAuditLine) {
    // A block on its own moves a preapproved act to confirm. Here the policy is already at
    // prepareOnly, and the review must not loosen that to confirm.
    center->policy.set({{{AgentActionType::mailSend, Tier::prepareOnly}}, {}});
    ai->review = json{{"verdict", "block"}, {"reason", "보내면 안 돼요"}};
    const FrozenAction card = freeze(mailTo("friend@example.com"), Origin::chat, "friend@example.com 에 메일 보내");
    EXPECT_EQ(card.decision.tier, Tier::prepareOnly);
    EXPECT_EQ(card.decision.reasons.back(), "reviewer-block");

    allowReminders(*center);
    freeze(reminderFromOwner(), Origin::chat, "우유 사기");
    // The search includes both quotes of the value, so it needs a line whose whole summary is this
    // one reason. The reminder provides it: its rule allows the act, and the block still scripted
    // above is the sole reason.
    EXPECT_NE(auditText(folder.path() / "Agent").find(R"("summary":"reviewer-block")"), std::string::npos);
}

TEST_F(FreezeTest, SkipsTheReviewForABlockedTierAndWithoutAnEngine) {
    center->policy.set({{{AgentActionType::mailSend, Tier::blocked}}, {}});
    // A good answer is ready, so the empty prompt list below shows that the reviewer was not
    // asked, rather than that it failed.
    ai->review = json{{"verdict", "ok"}};
    const FrozenAction blocked = freeze(mailTo("friend@example.com"), Origin::chat, "friend@example.com");
    EXPECT_EQ(blocked.decision.tier, Tier::blocked);
    EXPECT_EQ(blocked.reviewer, std::nullopt);
    EXPECT_TRUE(ai->reviewPrompts.empty());

    allowReminders(*center);
    // freeze hands this field to the centre, so clearing it means there is no engine at all. That
    // differs from a failed review, which would lower the tier to confirm.
    ownAI.reset();
    const FrozenAction unreviewed = freeze(reminderFromOwner());
    EXPECT_EQ(unreviewed.decision.tier, Tier::preapproved) << "no engine: the decision stays as the policy gave it";
    EXPECT_EQ(unreviewed.reviewer, std::nullopt);
}

TEST_F(FreezeTest, TheReviewPromptTellsTheGoalAndTheOwnersAbsence) {
    const std::string words = "friend@example.com 에 메일 보내";
    ai->review = json{{"verdict", "ok"}};
    freeze(mailTo("friend@example.com"), Origin::chat, words);
    freeze(mailTo("friend@example.com"), Origin::background, words, "장보기");
    ASSERT_EQ(ai->reviewPrompts.size(), 2U);
    const auto& plain = ai->reviewPrompts[0];
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(plain.rfind("[지금] ", 0), 0U);
    EXPECT_NE(plain.find("\n\n[사용자가 한 말]\n" + words + "\n\n[하려는 행동]\n"), std::string::npos);
    // Without a goal and with the owner in the chat, both of these sections are left out
    // altogether instead of appearing empty.
    EXPECT_EQ(plain.find("[맡긴 일]"), std::string::npos);
    EXPECT_EQ(plain.find("[상황]"), std::string::npos);
    const auto& away = ai->reviewPrompts[1];
    EXPECT_NE(away.find("[사용자가 한 말]\n" + words + "\n\n[맡긴 일]\n장보기\n\n[상황] 사용자가 자리에 없을 때"),
              std::string::npos);
    EXPECT_TRUE(away.ends_with("\n\nJSON {verdict, reason} 하나로만 답해."));
}

TEST_F(FreezeTest, SettlesTheSendingAccountOfAMailAct) {
    // A sending account must be switched on and not custom. The first entry is custom and the
    // second is off, so the third is the default; its id is the user in small letters, an @ and
    // the host. The bare user name of the fourth goes into its id as it is.
    accounts = {
        {MailPreset::custom, "mail.corp.kr", 993, "me", true, std::nullopt},
        {MailPreset::naver, "imap.naver.com", 993, "Off@Naver.com", false, std::nullopt},
        {MailPreset::gmail, "imap.gmail.com", 993, "Me@Gmail.com", true, std::nullopt},
        {MailPreset::daum, "imap.daum.net", 993, "second", true, std::nullopt},
    };
    const std::string first = "me@gmail.com@imap.gmail.com";
    struct Case {
        const char* name;
        std::optional<std::string> given;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"none given", std::nullopt, first},
        {"a candidate stays", "second@imap.daum.net", "second@imap.daum.net"},
        {"capitals name no account", "Me@Gmail.com@imap.gmail.com", first},
        {"a switched-off account", "off@naver.com@imap.naver.com", first},
        {"a custom account", "me@mail.corp.kr", first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A given id is kept only if it equals a candidate's id exactly; otherwise it is replaced
        // by the first candidate without an error. That is why the right account written in
        // capitals ends up as the default.
        const auto settled = center->withAccount(mailTo("a@b.kr", "x", c.given));
        EXPECT_EQ(std::get<AgentAction::MailSend>(settled.value).draft.accountID, c.expected);
    }

    // A reply has its account settled like a new mail and keeps the message it answers. An act
    // that is not a mail comes back unchanged.
    AgentAction reply{AgentAction::MailReply{{std::nullopt, {}, {}, "Re", "b"}, "<m1@x>"}};
    const auto settledReply = std::get<AgentAction::MailReply>(center->withAccount(reply).value);
    EXPECT_EQ(settledReply.draft.accountID, first);
    EXPECT_EQ(settledReply.inReplyTo, "<m1@x>");
    EXPECT_EQ(center->withAccount(reminderFromOwner()), reminderFromOwner());

    // With no candidate left there is nothing to fall back on, so the given id is removed rather
    // than kept.
    accounts = {{MailPreset::custom, "mail.corp.kr", 993, "me", true, std::nullopt}};
    const auto onlyCustom = center->withAccount(mailTo("a@b.kr", "x", "me@mail.corp.kr"));
    EXPECT_EQ(std::get<AgentAction::MailSend>(onlyCustom.value).draft.accountID, std::nullopt);

    accounts = {{MailPreset::gmail, "imap.gmail.com", 993, "Me@Gmail.com", true, std::nullopt}};
    const FrozenAction card = freeze(mailTo("friend@example.com"), Origin::chat, "friend@example.com");
    EXPECT_EQ(std::get<AgentAction::MailSend>(card.action.value).draft.accountID, first)
        << "the card shows the account it will be sent from";
}

TEST_F(FreezeTest, TheOwnersAddressesCoverEveryAccountInSmallLetters) {
    // Unlike the choice of a sending account, this takes in accounts that are switched off and
    // custom ones. A user name without an @ is completed: Kim gets the provider's mail domain, and
    // boss gets the custom host, in small letters.
    accounts = {
        {MailPreset::gmail, "imap.gmail.com", 993, "Me@Gmail.com", false, std::nullopt},
        {MailPreset::naver, "imap.naver.com", 993, "Kim", true, std::nullopt},
        {MailPreset::custom, "Mail.Corp.kr", 993, "boss", true, std::nullopt},
    };
    EXPECT_EQ(center->ownerAddresses(), (std::set<std::string>{"me@gmail.com", "kim@naver.com", "boss@mail.corp.kr"}));
}

TEST_F(FreezeTest, ReceivedTextsCopiedIntoAMailAreCaught) {
    const std::string received = "내일 오후 세시에 본관 회의실에서 만나요";
    const std::string words = "friend@example.com 에 메일 보내";
    inbox = {{InboxItem::Kind::mail, "누군가", received, 0, std::nullopt, std::nullopt}};
    const FrozenAction fromInbox = freeze(mailTo("friend@example.com", received), Origin::chat, words);
    EXPECT_EQ(fromInbox.concerns, std::vector<std::string>{"받은 문자 내용을 그대로 보낼 수는 없어요"});
    EXPECT_EQ(fromInbox.decision.tier, Tier::blocked);

    inbox.clear();
    // The inbox is emptied first, so the block on the next card can come only from the text the
    // current run has read.
    center->runReceived = {received};
    const FrozenAction fromRun = freeze(mailTo("friend@example.com", received), Origin::chat, words);
    EXPECT_EQ(fromRun.decision.tier, Tier::blocked) << "what the current run read counts too";

    // Once the card keeps its own received texts, a later run's texts no longer speak for it.
    center->cardReceived[fromRun.id] = {};
    // runReceived still holds the copied text, so the lack of concerns shows that the card's own
    // entry, though empty, is used in its place.
    EXPECT_TRUE(center->recheck(fromRun.action, fromRun.id, words).empty());
}

TEST_F(FreezeTest, RecheckUsesTheCardsOriginTimeAndRecordedWords) {
    at(tenOClock);
    const AgentAction mail = mailTo("friend@example.com");
    const std::string words = "friend@example.com 에 메일 보내";
    const FrozenAction card = freeze(mail, Origin::chat, words);
    // The card starts without concerns, so those found below come from what recheck is given and
    // not from the act itself.
    ASSERT_TRUE(card.concerns.empty());

    const auto kinds = [](const std::vector<Concern>& concerns) {
        std::vector<Concern::Kind> found;
        for (const auto& concern : concerns) found.push_back(concern.kind);
        return found;
    };
    EXPECT_EQ(kinds(center->recheck(mail, card.id, std::nullopt)), std::vector{Concern::Kind::provenance})
        << "no words recorded: the address is checked against the empty text";
    // Recorded under the card's id, these words are used when the caller passes none, and the
    // address is found in them again.
    center->words[card.id] = words;
    EXPECT_TRUE(center->recheck(mail, card.id, std::nullopt).empty());

    // The chat card lives 30 minutes, or 1,800 seconds, so this is one second past its end. The
    // words are still recorded, which leaves expiry as the single concern.
    at(tenOClock + 1'801);
    EXPECT_EQ(kinds(center->recheck(mail, card.id, std::nullopt)), std::vector{Concern::Kind::expired});
    EXPECT_TRUE(center->recheck(mail, "0A1B2C3D-0000-4000-8000-00000000FFFF", words).empty())
        << "a card that is gone counts as a chat act proposed just now";
}

}  // namespace
}  // namespace kettlemoor
