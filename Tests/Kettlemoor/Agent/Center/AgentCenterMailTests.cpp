/*
 * Runs mail cards through the agent centre and checks where the mail goes, what the card reports,
 * and how approving, retyping and undoing change cards, goals and chat. A test sets the fixture's
 * inputs (accounts, password, smtpAnswer, composeFailure), stores an action with add, then runs it
 * under the returned id with perform. Results are read from the recording lists sends, composed,
 * replaced, undone and chat, which keep growing until a test clears them. The later tests call the
 * centre's own approve, retype and undo with a card id and move time through the queue.
 */
#include <gtest/gtest.h>

#include "AgentCenterActsFixture.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor::acttest {
namespace {

// A draft with std::nullopt as account names no sending account, which sends it to the compose
// window instead of SMTP. Subject and body are fixed because the tests vary the sender and
// recipients.
MailDraft draft(std::optional<std::string> accountID, std::vector<Recipient> to = {cardtest::to("boss@corp.com")},
                std::vector<Recipient> cc = {}) {
    return {std::move(accountID), std::move(to), std::move(cc), "회의", "3시에 봬요"};
}
AgentAction send(MailDraft mail) { return {AgentAction::MailSend{std::move(mail)}}; }
// The fixed message id is what the retype test looks for to prove that a replaced reply is still a
// reply to the same mail.
AgentAction reply(MailDraft mail) { return {AgentAction::MailReply{std::move(mail), "<m1@corp.com>"}}; }

using AgentCenterMail = AgentCenterActs;

// The account's preset picks the road: Gmail goes out over SMTP for new mail and replies, while
// iCloud, custom and account-less drafts open the compose window. A new iCloud mail gets its own
// explanation, but an iCloud reply gets the general window line.
TEST_F(AgentCenterMail, EachServiceSendsByItsOwnRoad) {
    accounts = {account(MailPreset::gmail, "me@gmail.com"), account(MailPreset::icloud, "me@icloud.com"),
                account(MailPreset::custom, "me@corp.com")};
    const std::string gmail = accounts[0].id(), icloud = accounts[1].id(), custom = accounts[2].id();
    struct Case {
        const char* name;
        AgentAction action;
        // True expects one entry in sends and none in composed, false the reverse, so a mail that
        // took both roads would fail the case.
        bool smtp;
        std::string summary;
    };
    const std::string window = "메일 쓰기 창을 열었어요. 보내기는 직접 눌러 주세요";
    const Case cases[] = {
        {"no account", send(draft(std::nullopt)), false, window},
        {"gmail mail", send(draft(gmail)), true, "boss@corp.com에게 보냈어요"},
        {"gmail reply", reply(draft(gmail)), true, "boss@corp.com에게 보냈어요"},
        {"icloud mail", send(draft(icloud)), false, "iCloud 메일은 여기서 바로 보낼 수 없어서 쓰기 창을 열었어요. 보내기는 직접 눌러 주세요"},
        {"icloud reply", reply(draft(icloud)), false, window},
        {"custom mail", send(draft(custom)), false, window},
        {"custom reply", reply(draft(custom)), false, window},
    };
    for (const auto& c : cases) {
        // Both recorders start empty for each case, since the counts below are for one act.
        sends.clear();
        composed.clear();
        const std::string id = add(c.action);
        const auto outcome = perform(c.action, id);
        EXPECT_EQ(text(outcome), c.summary) << c.name;
        // Neither a sent mail nor an opened window offers an undo id, so such a card cannot be
        // taken back later.
        EXPECT_EQ(undoID(outcome), std::nullopt) << c.name;
        EXPECT_EQ(sends.size(), c.smtp ? 1u : 0u) << c.name;
        EXPECT_EQ(composed.size(), c.smtp ? 0u : 1u) << c.name;
        // The size check above is an EXPECT and does not stop the test, so this guard keeps
        // sends[0] from being read when nothing was sent.
        if (c.smtp && !sends.empty()) {
            // The card's id doubles as the id of the outgoing message, which ties the mail to its
            // card.
            EXPECT_EQ(sends[0].messageID, id) << c.name;
            EXPECT_EQ(sends[0].password, "app-password") << c.name;
            EXPECT_EQ(sends[0].inReplyTo.has_value(), c.action.type() == AgentActionType::mailReply) << c.name;
        }
    }
}

// Covers the reasons a mail cannot start: the account is off or gone, its password is missing, or
// the window does not open. In each case the reason becomes the card's failure text.
TEST_F(AgentCenterMail, ARoadThatCannotStartFailsWithoutSending) {
    // The false marks the Gmail account as switched off. The Naver account stays on, so it gets
    // past the account check and reaches the password check.
    accounts = {account(MailPreset::gmail, "me@gmail.com", false), account(MailPreset::naver, "me@naver.com")};
    const auto attempt = [&](const AgentAction& action) { return text(perform(action, add(action))); };

    const std::string accountText = "failed: 카드에 적힌 보내는 계정이 꺼져 있거나 없어요. 다시 부탁해 주세요.";
    EXPECT_EQ(attempt(send(draft(accounts[0].id()))), accountText) << "switched off after the card was made";
    // This id matches no entry in accounts and gets the same answer as a switched-off one, so the
    // owner reads one text for both.
    EXPECT_EQ(attempt(send(draft("gone@daum.net@imap.daum.net"))), accountText);

    password.reset();
    EXPECT_EQ(attempt(send(draft(accounts[1].id()))),
              "failed: 이 메일 계정의 앱 비밀번호가 없어요. 비서 설정 > 메일에서 다시 넣어 주세요.");

    // With a password back in place and no account named in the draft, the window's exception is
    // the one cause of failure left.
    password = "pw";
    composeFailure = std::make_exception_ptr(std::runtime_error("메일 쓰기 창을 열지 못했어요."));
    EXPECT_EQ(attempt(send(draft(std::nullopt))), "failed: 메일 쓰기 창을 열지 못했어요.");
    EXPECT_TRUE(sends.empty());
}

// A definite failure opens the window so the owner can still send the mail, yet the card ends as
// failed. After an unknown result the mail may already have gone out, so no window opens that
// could lead to a second copy.
TEST_F(AgentCenterMail, AFailedSendHandsTheMailToTheComposeWindowAndAnUncertainOneEndsUnknown) {
    accounts = {account(MailPreset::gmail, "me@gmail.com")};
    const AgentAction action = send(draft(accounts[0].id()));

    smtpAnswer = {MailSendResult::Failed{"535 login refused"}};
    EXPECT_EQ(text(perform(action, add(action))), "failed: 보내지 못해서 메일 쓰기 창으로 넘겼어요: 535 login refused");
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0].to, draft(std::nullopt).to);

    // This stays set from here on. The card must go on reporting the SMTP refusal, which is the
    // cause, and not the later window error.
    composeFailure = std::make_exception_ptr(std::runtime_error("메일 쓰기 창을 열지 못했어요."));
    EXPECT_EQ(text(perform(action, add(action))), "failed: 보내지 못해서 메일 쓰기 창으로 넘겼어요: 535 login refused")
        << "the window's own failure does not hide the send's";

    smtpAnswer = {MailSendResult::Unknown{"connection lost after DATA"}};
    // The hand-over from the first failure is still recorded, so it is cleared before checking
    // that the unknown result adds none.
    composed.clear();
    EXPECT_EQ(text(perform(action, add(action))), "unknown: connection lost after DATA");
    EXPECT_TRUE(composed.empty());
}

TEST_F(AgentCenterMail, TheSentLineNamesTheToRecipientsAndTheOwnersNameSignsTheMail) {
    accounts = {account(MailPreset::daum, "me@daum.net")};
    const AgentAction action = send(draft(accounts[0].id(), {{"김부장", "kim@corp.com", Provenance::contact}, cardtest::to("lee@corp.com")},
                                          {cardtest::to("cc@corp.com")}));
    EXPECT_EQ(text(perform(action, add(action))), "김부장, lee@corp.com에게 보냈어요");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].fromName, std::nullopt);

    // The nickname is stored first as a decoy: the sender name must be found by its key, not by
    // taking the first fact or one that is shown to the AI.
    center->memory.add("별명", "하늘이", true);
    center->memory.add("이름", "김하늘", false);
    perform(action, add(action));
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[1].fromName, "김하늘") << "the fact keyed 이름, shown to the AI or not";
}

// Follows approval from start to end: approve starts a countdown, the act runs when it is over,
// the card becomes Done, and the goal waiting on that card turns Active again.
TEST_F(AgentCenterMail, ApprovingRunsTheCardAfterItsCountdownAndFreesTheGoalWaitingOnIt) {
    accounts = {account(MailPreset::gmail, "me@gmail.com")};
    const AgentAction action = send(draft(accounts[0].id()));
    const std::string id = add(action);
    center->words[id] = "boss@corp.com에게 회의 메일 보내줘";  // the recheck finds the recipient here
    Goal waiting;
    waiting.id = platform::newUUID();
    waiting.title = "답장";
    waiting.kind = AgentGoal{"답장 보내기"};
    // The goal holds the id of the card it waits for, and that id is how the finished card finds
    // the goal to release.
    waiting.state = {GoalState::Waiting{id}};
    ASSERT_TRUE(center->goals.add(waiting));

    bool finished = false;
    center->approve(id, [&] { finished = true; });
    EXPECT_TRUE(sends.empty()) << "an outbound act counts down first";
    // Eleven seconds take the queue past the whole countdown, so the send, the callback and the
    // goal change have happened when this returns.
    queue.advance(std::chrono::seconds(11));
    EXPECT_TRUE(finished);
    EXPECT_EQ(sends.size(), 1u);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(center->pending.get(id)->state, (CardState{CardState::Done{"boss@corp.com에게 보냈어요", std::nullopt}}));
    EXPECT_EQ(center->goals.goal(waiting.id)->state, GoalState{GoalState::Active{}});
}

TEST_F(AgentCenterMail, ACardThatCannotBeApprovedRunsNothingAndItsGoalKeepsWaiting) {
    const AgentAction reminder = cardtest::reminder();
    const std::string expired = add(reminder);
    // Moves the clock just beyond the lifetime of a chat card, so the card is too old by the time
    // it is approved.
    queue.clock().advance(FrozenAction::chatLifetime + 1);
    Goal waiting;
    waiting.id = platform::newUUID();
    waiting.title = "장보기";
    waiting.kind = AgentGoal{"장보기"};
    waiting.state = {GoalState::Waiting{expired}};
    ASSERT_TRUE(center->goals.add(waiting));

    // The callback must run even though the act does not, or a caller waiting for the approval to
    // end would hang.
    bool finished = false;
    center->approve(expired, [&] { finished = true; });
    // An id that belongs to no card, given without a callback, must pass without effect.
    center->approve(platform::newUUID(), {});
    queue.advance(std::chrono::seconds(11));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(nativeCalls.empty());
    EXPECT_TRUE(std::holds_alternative<CardState::Expired>(center->pending.get(expired)->state.value));
    EXPECT_EQ(center->goals.goal(waiting.id)->state, (GoalState{GoalState::Waiting{expired}}));
}

// Retyping does not edit a card in place. It cancels the old card and makes a new one with the
// changed address, and the words and received texts kept under the old id have to move to the new
// id.
TEST_F(AgentCenterMail, RetypingReplacesTheChosenRecipientOnANewCard) {
    struct Case {
        const char* name;
        AgentAction action;
        // Counts through the To list first and then cc, so with one To recipient index 1 is the
        // first cc.
        int index;
        std::string typed;
        std::vector<Recipient> to, cc;  // of the new card's act
    };
    const Recipient kim{"김부장", "kim@corp.com", Provenance::untrusted};
    const Recipient lee{"이과장", "lee@corp.com", Provenance::untrusted};
    const Case cases[] = {
        {"mail, to", send(draft(std::nullopt, {kim}, {lee})), 0, " \tKim@Corp.KR  ",
         {{"김부장", "kim@corp.kr", Provenance::ownerWords}}, {lee}},
        {"mail, cc", reply(draft(std::nullopt, {kim}, {lee})), 1, "lee@corp.kr",
         {kim}, {{"이과장", "lee@corp.kr", Provenance::ownerWords}}},
        {"message, phone", AgentAction{AgentAction::MessagePrepare{{kim}, "늦어요"}}, 0, "010-1234-5678",
         {{"김부장", "010-1234-5678", Provenance::ownerWords}}, {}},
    };
    for (const auto& c : cases) {
        replaced.clear();
        const std::string old = add(c.action);
        center->words[old] = "김부장한테 보내";
        center->cardReceived[old] = {"받은 메일"};
        center->retype(old, c.index, c.typed);
        ASSERT_EQ(replaced.size(), 1u) << c.name;
        const std::string fresh = replaced[0].second;
        EXPECT_EQ(replaced[0].first, old) << c.name;
        // A submit still waiting on the old card uses this entry to go on with the new one.
        EXPECT_EQ(center->replacedBy[old], fresh) << c.name;
        EXPECT_EQ(center->cardReceived[fresh], std::vector<std::string>{"받은 메일"}) << c.name;
        EXPECT_TRUE(std::holds_alternative<CardState::Cancelled>(center->pending.get(old)->state.value)) << c.name;

        const auto card = center->pending.get(fresh);
        ASSERT_TRUE(card) << c.name;
        const auto recipients = card->action.recipients();
        // To followed by cc is the order recipients() returns, and the same order the index counts
        // in.
        std::vector<Recipient> expected = c.to;
        expected.insert(expected.end(), c.cc.begin(), c.cc.end());
        EXPECT_EQ(recipients, expected) << c.name;
        const std::string& ownerWords = center->words[fresh];
        // A match at position 0 means the new words begin with the old ones. The typed address is
        // added after them, because a mail whose address the owner's words do not name can be
        // blocked.
        EXPECT_EQ(ownerWords.rfind("김부장한테 보내 ", 0), 0u) << c.name;
        EXPECT_NE(ownerWords.find(expected[static_cast<std::size_t>(c.index)].address), std::string::npos) << c.name;
        if (const auto* mail = std::get_if<AgentAction::MailReply>(&card->action.value)) {
            EXPECT_EQ(mail->inReplyTo, "<m1@corp.com>");
            EXPECT_EQ(mail->draft.cc, c.cc);
        }
    }
}

// A refused retype leaves the old card Proposed and creates nothing, so the owner can try again on
// the same card.
TEST_F(AgentCenterMail, RetypingThatDoesNotFitChangesNothing) {
    struct Case {
        const char* name;
        AgentAction action;
        int index;
        std::string typed;
    };
    const Recipient kim{"김부장", "kim@corp.com", Provenance::untrusted};
    // One To and one cc make 0 and 1 valid, so 2 is the first index out of range. A phone number
    // fits a message draft but not a mail, a trailing newline is refused although spaces and tabs
    // are trimmed, and a MessageSend card takes no retyping even with a valid number.
    const Case cases[] = {
        {"index past to and cc", send(draft(std::nullopt, {kim}, {kim})), 2, "a@b.kr"},
        {"negative index", send(draft(std::nullopt, {kim})), -1, "a@b.kr"},
        {"phone on a mail card", send(draft(std::nullopt, {kim})), 0, "010-1234-5678"},
        {"not an address", AgentAction{AgentAction::MessagePrepare{{kim}, "늦어요"}}, 0, "김부장"},
        {"address over two lines", send(draft(std::nullopt, {kim})), 0, "a@b.kr\n"},
        {"message send", AgentAction{AgentAction::MessageSend{{kim}, "늦어요"}}, 0, "010-1234-5678"},
        {"reminder", cardtest::reminder(), 0, "a@b.kr"},
    };
    for (const auto& c : cases) {
        const std::string old = add(c.action);
        const auto before = center->pending.actions().size();
        center->retype(old, c.index, c.typed);
        EXPECT_EQ(center->pending.actions().size(), before) << c.name;
        EXPECT_TRUE(std::holds_alternative<CardState::Proposed>(center->pending.get(old)->state.value)) << c.name;
        EXPECT_FALSE(center->replacedBy.contains(old)) << c.name;
    }
    center->retype(platform::newUUID(), 0, "a@b.kr");
    // The list is not cleared between cases, so this covers the whole table as well as the unknown
    // id.
    EXPECT_TRUE(replaced.empty());
}

TEST_F(AgentCenterMail, UndoTakesBackADoneCalendarActOnceAndTellsTheChat) {
    // Counts the audit lines whose state is undone; each comparison adds 0 or 1.
    const auto undoneLines = [&] {
        int count = 0;
        for (const auto& line : cardtest::auditLines(center->pending.audit().url())) count += line["state"] == "undone";
        return count;
    };
    // Three cards that cannot be undone: one done without an undo id, one still proposed, and one
    // that does not exist. They pass silently, without a chat line.
    center->undo(done(send(draft(std::nullopt)), std::nullopt));
    center->undo(add(cardtest::reminder()));
    center->undo(platform::newUUID());
    EXPECT_TRUE(undone.empty());
    EXPECT_TRUE(chat.empty());

    const std::string event = done(cardtest::reminder(), "r:42");
    bool finished = false;
    center->undo(event, [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(undone, std::vector<std::string>{"r:42"});
    EXPECT_EQ(undoneLines(), 1);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].role, ChatMessage::Role::notice);
    EXPECT_EQ(chat[0].text, "되돌렸어요.");
    // The undo shows in the audit and the chat, while the card itself keeps its Done state.
    EXPECT_TRUE(std::holds_alternative<CardState::Done>(center->pending.get(event)->state.value));

    center->undo(event);
    EXPECT_EQ(undone.size(), 1u) << "a second tap claims nothing";
    EXPECT_EQ(undoneLines(), 1);
    EXPECT_EQ(chat.size(), 1u);

    // A failed undo tells the chat the reason and writes no undone line, so the audit count stays
    // at 1.
    undoFailure = std::make_exception_ptr(std::runtime_error("미리알림을 찾지 못했어요"));
    center->undo(done(cardtest::reminder(), "d:7"));
    ASSERT_EQ(chat.size(), 2u);
    EXPECT_EQ(chat[1].text, "되돌리지 못했어요: 미리알림을 찾지 못했어요");
    EXPECT_EQ(undoneLines(), 1);
}

}  // namespace
}  // namespace kettlemoor::acttest
