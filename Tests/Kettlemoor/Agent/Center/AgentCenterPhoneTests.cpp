/*
 * Checks what the centre sends to the owner's phone about a waiting card, and how message acts
 * end. The fixture replaces the phone hands with lambdas that record their calls and answer from
 * its members, so a test changes those members and then calls pushCard, performMessage or
 * prepareMessage. Outcomes are read through summaryOf for success and failureOf for a given error
 * type. The error type matters: AgentFailure means nothing went out, and MailUnknown means
 * something may have.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AgentCenterHarness.hpp"
#include "Kettlemoor/Agent/Center/AgentFailure.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"

namespace kettlemoor {
namespace {

// A centre whose phone pushes and message app are recorded.
struct AgentCenterPhoneTest : testsupport::AgentCenterHarness {
    bool phoneOn = true, ntfy = true;
    std::string topic = "owner-topic";
    std::vector<std::string> cards;
    std::vector<std::string> awaited;
    std::vector<std::pair<std::string, std::string>> plains;
    // The default value means the message was sent; tests that need a refusal or a failure assign
    // another kind.
    AgentCenter::MessageSent sendAnswer;
    std::vector<std::vector<std::string>> sentTo, composedTo;
    bool composeOpens = true;
    const std::string missing = "KDE Connect와 페어링한 휴대폰이 없어요.";

    AgentCenterPhoneTest() {
        // The lambdas hold this and read the members at call time, so changes a test makes after
        // construction take effect.
        auto& hands = center->phoneHands;
        hands.on = [this] { return phoneOn; };
        hands.ntfy = [this] { return ntfy; };
        hands.topic = [this] { return topic; };
        hands.replyTopic = [] { return std::string("bramblewick-reply"); };
        hands.postCard = [this](std::string json) { cards.push_back(std::move(json)); };
        hands.awaitReply = [this](const std::string& id) { awaited.push_back(id); };
        hands.plain = [this](std::string title, std::string body) { plains.emplace_back(title, body); };
        hands.sendMessages = [this](const std::vector<std::string>& addresses, const std::string&) {
            sentTo.push_back(addresses);
            return sendAnswer;
        };
        hands.composeMessage = [this](const std::vector<std::string>& addresses, const std::string&) {
            // The addresses are recorded before the possible throw, so an attempt that fails to
            // open the window is recorded too.
            composedTo.push_back(addresses);
            if (!composeOpens) throw NativeActionError::message(missing);
            return std::string("창을 열었어요");
        };
    }

    FrozenAction card() const {
        // An id is enough, because the push must carry nothing else of the card.
        FrozenAction made;
        made.id = "0A1B2C3D-0000-4000-8000-00000000000A";
        return made;
    }

    Executor::Performed message(std::vector<Recipient> to) {
        // The callback has to run before performMessage returns, as the local it writes to ends
        // with this function. If it did not run, the expectation fails and an empty exception_ptr
        // stands in for the outcome.
        std::optional<Executor::Performed> outcome;
        center->performMessage(to, "7시에 봐요", [&](Executor::Performed done) { outcome = std::move(done); });
        EXPECT_TRUE(outcome);
        return outcome.value_or(Executor::Performed{std::exception_ptr()});
    }
    Executor::Performed draft(std::vector<Recipient> to) {
        std::optional<Executor::Performed> outcome;
        center->prepareMessage(to, "7시에 봐요", [&](Executor::Performed done) { outcome = std::move(done); });
        EXPECT_TRUE(outcome);
        return outcome.value_or(Executor::Performed{std::exception_ptr()});
    }
};

std::string summaryOf(const Executor::Performed& outcome) {
    const auto* result = std::get_if<PerformResult>(&outcome);
    return result ? result->summary : "(failed)";
}

template <class Error>
std::string failureOf(const Executor::Performed& outcome) {
    // Rethrowing is the way to learn the type held by an exception_ptr. A null pointer must not be
    // rethrown, so it is tested first and ends as "(none)", while a failure of another type gives
    // "(other)".
    try {
        if (const auto* failed = std::get_if<std::exception_ptr>(&outcome); failed && *failed) std::rethrow_exception(*failed);
    } catch (const Error& error) {
        return error.what();
    } catch (...) {
        return "(other)";
    }
    return "(none)";
}

const char* const notice = "확인할 일 1건이 있어요. 컴퓨터에서 열어 주세요.";

// The push shows a general notice and keeps recipient and text off the phone. Its buttons carry
// the card id, as in "reject:" followed by the UUID, and post to the reply topic.
TEST_F(AgentCenterPhoneTest, ACardPushCarriesButtonsOverNtfyAndNothingOfTheCard) {
    center->pushCard(card());
    center->pushCard(card());
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(plains.empty());
    const auto body = nlohmann::json::parse(cards[0]);
    EXPECT_EQ(body["topic"], "owner-topic");
    EXPECT_EQ(body["title"], "브램블윅");
    EXPECT_EQ(body["message"], notice);
    EXPECT_EQ(body["actions"][0]["body"], "reject:0A1B2C3D-0000-4000-8000-00000000000A");
    EXPECT_EQ(body["actions"][1]["url"], "https://ntfy.sh/bramblewick-reply");
    // Its buttons' answers are read back.
    EXPECT_EQ(awaited, std::vector<std::string>(2, card().id));
}

// Buttons need both ntfy and a topic. If either is missing the notice goes out plain, and with the
// phone off nothing goes out, even though ntfy and the topic are set.
TEST_F(AgentCenterPhoneTest, PushoverOrAnEmptyTopicSendsThePlainNoticeAndOffSendsNothing) {
    struct Case {
        bool on, ntfy;
        const char* topic;
        std::size_t plains;
    };
    const Case cases[] = {{true, false, "owner-topic", 1}, {true, true, "", 1}, {false, true, "owner-topic", 0}};
    for (const auto& c : cases) {
        plains.clear();
        phoneOn = c.on;
        ntfy = c.ntfy;
        topic = c.topic;
        center->pushCard(card());
        EXPECT_TRUE(cards.empty());
        EXPECT_TRUE(awaited.empty()) << "a notice without buttons has no answer to wait for";
        ASSERT_EQ(plains.size(), c.plains);
        if (c.plains) {
            EXPECT_EQ(plains[0], std::make_pair(std::string("브램블윅"), std::string(notice)));
        }
    }
}

// The summary shows a name where there is one and the address otherwise, but sending uses
// addresses throughout: 민수 in the text is 010-2222 in the call.
TEST_F(AgentCenterPhoneTest, ASentMessageNamesItsRecipientsOrTheirAddresses) {
    const auto outcome = message({{std::nullopt, "010-1111", Provenance::ownerWords},
                                  {std::string("민수"), "010-2222", Provenance::contact}});
    EXPECT_EQ(summaryOf(outcome), "010-1111, 민수에게 보냈어요");
    EXPECT_EQ(sentTo, (std::vector<std::vector<std::string>>{{"010-1111", "010-2222"}}));
    EXPECT_TRUE(composedTo.empty());
}

TEST_F(AgentCenterPhoneTest, WithoutAPhoneNothingIsSentOrOpenedAndTheCardSaysWhatIsMissing) {
    // The notAllowed kind says the send was refused before anything left, so the failure is
    // definite and carries the hand's own text.
    sendAnswer = {AgentCenter::MessageSent::Kind::notAllowed, missing};
    EXPECT_EQ(failureOf<AgentFailure>(message({{std::nullopt, "010-1111", Provenance::ownerWords}})), missing);
    EXPECT_TRUE(composedTo.empty()) << "a send that cannot go out opens no window instead";

    // The window hand throws a NativeActionError, and the draft turns it into an AgentFailure with
    // the same text.
    composeOpens = false;
    EXPECT_EQ(failureOf<AgentFailure>(draft({{std::nullopt, "010-1111", Provenance::ownerWords}})), missing);
}

// The summary is the line returned by the compose hand, passed on unchanged.
TEST_F(AgentCenterPhoneTest, ADraftOpensTheSmsWindowWithEveryAddressAndSaysSo) {
    const auto opened = draft({{std::nullopt, "010-1111", Provenance::ownerWords},
                               {std::string("민수"), "010-2222", Provenance::contact}});
    EXPECT_EQ(summaryOf(opened), "창을 열었어요");
    EXPECT_EQ(composedTo, (std::vector<std::vector<std::string>>{{"010-1111", "010-2222"}}));
    EXPECT_TRUE(sentTo.empty()) << "a draft is never sent";
}

// A failed send ends as MailUnknown, because the messages before the failing one may have been
// delivered. With one recipient the text says it was not sent; with two it says some may have
// gone.
TEST_F(AgentCenterPhoneTest, AFailedSendLeavesTheCardUnknownSinceSomeMayHaveGone) {
    sendAnswer = {AgentCenter::MessageSent::Kind::failed, "오류 -1700"};
    const Recipient one{std::nullopt, "010-1111", Provenance::ownerWords};
    EXPECT_EQ(failureOf<MailUnknown>(message({one})), "보내지 못했어요: 오류 -1700");
    // The same recipient twice is enough to get the second text, so the number of recipients
    // decides it and not how many differ.
    EXPECT_EQ(failureOf<MailUnknown>(message({one, one})), "일부만 보냈을 수 있어요: 오류 -1700");
}

}  // namespace
}  // namespace kettlemoor
