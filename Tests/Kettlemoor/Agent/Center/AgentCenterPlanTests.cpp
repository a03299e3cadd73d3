/*
 * Drives the centre's planning road: the owner's text goes to handle, a scripted AI answers with
 * JSON, and the centre turns that into a question, a contact choice or a card. The submit tests
 * cover the other way in, where an action arrives ready and the caller may wait for the card to be
 * decided. Both depend on the card's tier, which decides whether it runs, waits or fails. Waiting
 * and callbacks go through the queue, so the tests run or advance it before they look at results.
 * The last tests check a run's closing message and progress line.
 */
#include <gtest/gtest.h>

#include "AgentCenterHarness.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using testsupport::mailTo;
using testsupport::memoryAdd;

// The phone is off by default and ntfy too, so a test that only turns the phone on gets its pushes
// in plainPushes.
struct PlanTest : testsupport::AgentCenterHarness {
    std::vector<std::pair<std::string, std::string>> plainPushes;

    PlanTest() {
        center->phoneHands.on = [] { return false; };
        center->phoneHands.ntfy = [] { return false; };
        center->phoneHands.plain = [this](std::string title, std::string body) {
            plainPushes.emplace_back(std::move(title), std::move(body));
        };
    }

    // One planning turn with the scripted answer; none when the centre gave no answer.
    AgentCenter::Messages turn(const std::string& text, std::optional<AgentAI> engine = std::nullopt) {
        // There are two layers here: the outer optional says whether handle called back, and the
        // inner one whether it had an answer. The return merges them, so the expectation before it
        // must report a missing callback.
        std::optional<AgentCenter::Messages> got;
        center->handle(text, {}, {"마를로", tessel::PersonaStyle::friendly, {}}, engine.value_or(*ownAI),
                       center->now(), [&got](AgentCenter::Messages messages) { got = std::move(messages); });
        // The callback arrives through the queue, so got would still be empty without this.
        queue.runPending();
        EXPECT_TRUE(got.has_value()) << "handle calls back exactly once";
        return got.value_or(std::nullopt);
    }

    // Starts a submit; the returned value fills in when it calls back.
    std::shared_ptr<std::optional<CardState>> submit(const AgentAction& action, Origin origin, double wait,
                                                     const std::string& words = "") {
        // The state is shared because submit may call back long after this helper has returned,
        // when a reference to a local would dangle.
        auto got = std::make_shared<std::optional<CardState>>();
        center->submit(action, origin, words, wait, [got](CardState state) {
            EXPECT_FALSE(got->has_value()) << "submit calls back exactly once";
            *got = std::move(state);
        });
        return got;
    }

    // This returns a reference into the store, so tests copy the card or its id before they add
    // another one. ASSERT cannot be used here because the function returns a value.
    const FrozenAction& onlyCard() const {
        EXPECT_EQ(center->pending.actions().size(), 1U);
        return center->pending.actions().front();
    }
};

const CardState proposed{CardState::Proposed{}};

// Claude through its command line and Gemini through its API take the tool run instead. A plan is
// scripted anyway, so a planning call would show up in planPrompts and not be hidden by a missing
// answer.
TEST_F(PlanTest, EnginesThatRunToolsNeverPlan) {
    // Running the work inline keeps the tool run inside the turn, with no thread left behind when
    // the test ends.
    center->runServices.spawn = [](std::function<void()> work) { work(); };
    center->runServices.apiKey = [](BYOProvider) { return std::optional<std::string>(); };
    center->runServices.sharesPersonal = [] { return false; };
    center->runServices.claudeCode = [](const ToolRunJob&, ToolHost&, const auto&, const auto&) {
        return LoopStop{LoopStop::Finished{""}};
    };
    ai->plan = json{{"say", "계획"}};
    turn("내일 회의 잡아 줘", AgentAI{BYOProvider::claude, BYOSettings::Method::cli, "", ai});
    turn("내일 회의 잡아 줘", AgentAI{BYOProvider::gemini, BYOSettings::Method::api, "", ai});
    EXPECT_TRUE(ai->planPrompts.empty());
}

// No plan is scripted, so the planning call fails. The turn gives no messages, makes no card and
// clears the follow-up flag left from before.
TEST_F(PlanTest, AFailedPlanningCallGivesNoAnswer) {
    center->wantsFollowUp = true;
    EXPECT_EQ(turn("엄마한테 문자 보내"), std::nullopt);
    EXPECT_EQ(ai->planPrompts.size(), 1U);
    EXPECT_FALSE(center->wantsFollowUp);
    EXPECT_TRUE(center->pending.actions().empty());
}

// An empty say is replaced by a standard line, and the questions become suggestions. The follow-up
// flag is set so that the owner's next text can be taken as the answer.
TEST_F(PlanTest, APlanWithoutAnActAsksAndWaitsForTheOwner) {
    ai->plan = json{{"say", ""}, {"ask", {"몇 시에요?", "어디서요?"}}};
    const auto messages = turn("회의 잡아 줘");
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->size(), 1U);
    const ChatMessage& message = messages->front();
    EXPECT_EQ(message.role, ChatMessage::Role::character);
    EXPECT_EQ(message.text, "이렇게 할게요. 확인해 주세요.");
    EXPECT_EQ(message.suggestions, (std::vector<std::string>{"몇 시에요?", "어디서요?"}));
    EXPECT_EQ(message.proposal, std::nullopt);
    EXPECT_TRUE(center->wantsFollowUp);
    EXPECT_TRUE(center->pending.actions().empty());
    EXPECT_TRUE(chat.empty()) << "a planning turn's message goes back to the caller, not into the chat";
}

// Remembering a fact gets the auto tier and runs within the turn, while sending a mail gets
// confirm and stays Proposed until the owner acts.
TEST_F(PlanTest, APlannedActBecomesACardThatRunsOnlyWhenItsTierAllows) {
    ai->plan = json{{"say", "기억할게요"},
                    {"action", {{"type", "memory_add"}, {"memory_key", "배송지"}, {"memory_value", "서울"}}}};
    const auto remembered = turn("배송지는 서울이라고 기억해");
    ASSERT_TRUE(remembered);
    // This is a copy, since the second turn below adds another card to the same store.
    const FrozenAction ran = onlyCard();
    EXPECT_EQ(remembered->front().proposal, ran.id);
    EXPECT_EQ(remembered->front().text, "기억할게요");
    EXPECT_NE(ran.state, proposed) << "an auto card runs at once";
    EXPECT_EQ(center->words.at(ran.id), "배송지는 서울이라고 기억해");
    EXPECT_FALSE(center->wantsFollowUp);

    // The words contain the address, which the mail needs to reach the confirm tier; without it
    // the card would be blocked.
    const std::string words = "friend@example.com 에 내일 봬요 라고 메일 보내";
    ai->plan = json{{"say", "보낼게요"},
                    {"action", {{"type", "mail_send"}, {"to", {{{"address", "friend@example.com"}}}}, {"body", "내일 봬요"}}}};
    ai->review = json{{"verdict", "ok"}, {"reason", ""}};
    const auto mail = turn(words);
    ASSERT_TRUE(mail);
    const FrozenAction waiting = center->pending.actions().back();
    EXPECT_EQ(waiting.decision.tier, Tier::confirm);
    EXPECT_EQ(waiting.state, proposed) << "a card to confirm waits for the tap";
    EXPECT_EQ(mail->front().proposal, waiting.id);
    // The count covers both turns, so the auto card before it was made without a review.
    EXPECT_EQ(ai->reviewPrompts.size(), 1U) << "the planning engine also gives the second review";
}

TEST_F(PlanTest, ANameWithSeveralAddressesOffersContactChoices) {
    addressBook["지연"] = {"jy@work.kr", "jy@home.kr"};
    ai->plan = json{{"say", "누구에게요?"},
                    {"action", {{"type", "mail_send"}, {"to", {{{"name", "지연"}}}}, {"body", "안녕"}}}};
    const auto messages = turn("지연한테 안녕이라고 메일 보내");
    ASSERT_TRUE(messages);
    EXPECT_EQ(contactRequests, 1) << "a name without an address asks for the contacts first";
    ASSERT_TRUE(center->pendingChoice);
    EXPECT_EQ(center->pendingChoice->words, "지연한테 안녕이라고 메일 보내");
    const auto& choices = messages->front().contactChoices;
    ASSERT_EQ(choices.size(), 2U);
    // Label and address must stand at the same index, because the owner's pick comes back as an
    // index into addresses.
    for (std::size_t i = 0; i < choices.size(); ++i)
        EXPECT_NE(choices[i].find("<" + center->pendingChoice->addresses.at(i) + ">"), std::string::npos);
    // Compared as sets, so the order in which the book's addresses are offered is left open.
    EXPECT_EQ(std::set<std::string>(center->pendingChoice->addresses.begin(), center->pendingChoice->addresses.end()),
              (std::set<std::string>{"jy@work.kr", "jy@home.kr"}));
    // The plan is kept whole, so that the pick can complete it without asking the AI again.
    EXPECT_EQ(center->pendingChoice->answer, *ai->plan);
}

// An extension, a number with a trailing space and a bare prefix are dropped, which leaves one
// entry. If two passed, the name would be ambiguous and the owner would be offered choices instead
// of a card.
TEST_F(PlanTest, OnlyWhatReadsAsAPhoneNumberReachesThePlan) {
    phoneBook["철수"] = {"내선 12", "010-1234-5678", "+82 10 9999 8888 ", "+8210"};
    ai->plan = json{{"say", "준비할게요"},
                    {"action", {{"type", "message_prepare"}, {"to", {{{"name", "철수"}}}}, {"body", "늦어"}}}};
    turn("철수한테 늦는다고 문자");
    const auto to = onlyCard().action.recipients();
    ASSERT_EQ(to.size(), 1U);
    EXPECT_EQ(to.front().address, "010-1234-5678");
}

TEST_F(PlanTest, FindsRecipientsNamedWithoutAnAddress) {
    struct Case {
        const char* name;
        json answer;
        bool expected;
    };
    // An address counts as missing when it is absent, empty or not text. A to that is no list is
    // skipped and cc is still searched, while a recipient without a name does not count, as there
    // is nothing to look up.
    const std::vector<Case> cases = {
        {"a name and an empty address", {{"action", {{"to", {{{"name", "민수"}, {"address", ""}}}}}}}, true},
        {"a name in cc without address", {{"action", {{"to", "x"}, {"cc", {{{"name", "민수"}}}}}}}, true},
        {"an address without a name", {{"action", {{"to", {{{"address", "a@b.kr"}}}}}}}, false},
        {"an empty name", {{"action", {{"to", {{{"name", ""}}}}}}}, false},
        {"an address that is no text", {{"action", {{"to", {{{"name", "민수"}, {"address", 3}}}}}}}, true},
        {"an action that is no object", {{"action", "mail"}}, false},
        {"no action", {{"say", "안녕"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentCenter::namesWithoutAddress(c.answer), c.expected) << c.name;
}

// With a wait of 0 the state is there as soon as submit returns, without the queue being run.
TEST_F(PlanTest, SubmitShowsTheCardAndReturnsAtOnceWithoutAWait) {
    const auto state = submit(mailTo("friend@example.com"), Origin::chat, 0, "friend@example.com 에 보내");
    EXPECT_EQ(*state, proposed);
    ASSERT_EQ(chat.size(), 1U);
    EXPECT_EQ(chat.front().text, "이건 확인받을게요.");
    EXPECT_EQ(chat.front().proposal, onlyCard().id);
    EXPECT_EQ(center->words.at(onlyCard().id), "friend@example.com 에 보내");
}

// An auto card from the chat does not use its wait: the result is there at once although 600
// seconds were allowed.
TEST_F(PlanTest, SubmitRunsAnAutoChatCardAtOnce) {
    // What the run had received so far is copied to the card, so this must be set before submit.
    center->runReceived = {"받은 글"};
    const auto state = submit(memoryAdd(), Origin::chat, 600);
    ASSERT_TRUE(state->has_value());
    EXPECT_EQ(**state, onlyCard().state);
    ASSERT_EQ(chat.size(), 1U);
    // Either outcome of the act is accepted here; what is fixed is that the chat line matches the
    // state returned to the caller.
    const bool done = std::holds_alternative<CardState::Done>((*state)->value);
    EXPECT_EQ(chat.front().text, done ? "바로 했어요." : AgentToolHost::describe(**state));
    EXPECT_EQ(center->cardReceived.at(onlyCard().id), std::vector<std::string>{"받은 글"});
}

// The same act runs at once when it comes from the chat. From the background it stays Proposed,
// because the owner is not there to see it.
TEST_F(PlanTest, ABackgroundCardNeverRunsAtOnceAndGoesToThePhone) {
    center->phoneHands.on = [] { return true; };
    const auto state = submit(memoryAdd(), Origin::background, 0);
    EXPECT_EQ(*state, proposed);
    EXPECT_EQ(onlyCard().state, proposed);
    ASSERT_EQ(chat.size(), 1U);
    EXPECT_EQ(chat.front().text, "자리를 비운 사이라 카드로 남겨요.");
    EXPECT_EQ(plainPushes.size(), 1U);
}

TEST_F(PlanTest, ABlockedCardFailsWithItsReasons) {
    center->phoneHands.on = [] { return true; };
    // No words name the address, so where it came from cannot be shown: the card is blocked.
    const auto state = submit(mailTo("friend@example.com"), Origin::background, 600, "");
    ASSERT_TRUE(state->has_value());
    const auto* failed = std::get_if<CardState::Failed>(&(*state)->value);
    ASSERT_NE(failed, nullptr);
    const auto& reasons = onlyCard().decision.reasons;
    ASSERT_FALSE(reasons.empty());
    std::string joined;
    for (const auto& reason : reasons) joined += (joined.empty() ? "" : " ") + reason;
    EXPECT_EQ(failed->reason, joined);
    EXPECT_EQ(chat.size(), 1U) << "the blocked card is still shown";
    EXPECT_TRUE(plainPushes.empty()) << "a blocked card is not pushed";
}

TEST_F(PlanTest, SubmitWaitsForTheOwnersDecision) {
    const std::string words = "friend@example.com 에 보내";
    const auto cancelled = submit(mailTo("friend@example.com"), Origin::chat, 10, words);
    queue.advance(std::chrono::seconds(1));
    EXPECT_FALSE(cancelled->has_value());
    // The card is cancelled in the store and not through submit, so the waiting submit has to
    // notice the change by itself, here within 400 milliseconds.
    center->pending.cancel(onlyCard().id, center->now());
    queue.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(*cancelled, CardState{CardState::Cancelled{}});

    // The limit is 2 seconds and 3 pass, so the wait ends on its own. The caller learns Proposed,
    // and the card can still be approved later.
    const auto timedOut = submit(mailTo("friend@example.com"), Origin::chat, 2, words);
    queue.advance(std::chrono::seconds(3));
    EXPECT_EQ(*timedOut, proposed) << "a card left waiting stays proposed";

    const auto stopped = submit(mailTo("friend@example.com"), Origin::chat, 60, words);
    // Cancelling the run ends the wait well before its 60 seconds, and the card is left undecided.
    center->runCancelled = true;
    queue.advance(std::chrono::seconds(1));
    EXPECT_EQ(*stopped, proposed);
}

// The first card stays Proposed here, so the Done state can reach the caller only if the wait
// moved on to the second one.
TEST_F(PlanTest, AWaitFollowsACardReplacedByARetypedOne) {
    const std::string words = "friend@example.com 에 보내";
    const auto state = submit(mailTo("friend@example.com"), Origin::chat, 60, words);
    const std::string first = onlyCard().id;
    const FrozenAction second = freeze(mailTo("friend@example.com"), Origin::chat, words);
    center->replacedBy[first] = second.id;
    const CardState sent{CardState::Done{"보냈어요", std::nullopt}};
    center->pending.set(second.id, sent, center->now());
    queue.advance(std::chrono::seconds(1));
    EXPECT_EQ(*state, sent);
}

// A run that finishes, asks or hands off speaks as the character, and one that fails, is cancelled
// or runs out of budget ends with a notice. An empty finish gets a standard line, and a failure
// text is shown whole, including its " - ".
TEST_F(PlanTest, TheLastMessageOfARunSaysHowItEnded) {
    struct Case {
        LoopStop stop;
        ChatMessage::Role role;
        std::string text;
        std::vector<std::string> suggestions;
    };
    using Role = ChatMessage::Role;
    const std::vector<Case> cases = {
        {{LoopStop::Finished{""}}, Role::character, "다 했어요.", {}},
        {{LoopStop::Finished{"메일 보냈어요"}}, Role::character, "메일 보냈어요", {}},
        {{LoopStop::Asked{"몇 시요?", {"3시", "4시"}}}, Role::character, "몇 시요?", {"3시", "4시"}},
        {{LoopStop::HandedOff{"결제"}}, Role::character, "여기부터는 직접 해 주세요. 결제", {}},
        {{LoopStop::Failed{"로그인이 필요해요 - 다시"}}, Role::notice, "로그인이 필요해요 - 다시", {}},
        {{LoopStop::Cancelled{}}, Role::notice, "멈췄어요.", {}},
        {{LoopStop::Budget{}}, Role::notice, "일이 길어져서 여기서 멈췄어요. 이어서 하려면 다시 부탁해 주세요.", {}},
    };
    // Contact choices found during the run are attached however it ended, notices included.
    center->runChoices = {"지연 <jy@work.kr>"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto messages = center->messages(c.stop);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages.front().role, c.role);
        EXPECT_EQ(messages.front().text, c.text);
        EXPECT_EQ(messages.front().suggestions, c.suggestions);
        EXPECT_EQ(messages.front().contactChoices, center->runChoices);
    }
    center->runChoices.clear();
    EXPECT_TRUE(center->messages({LoopStop::Budget{}}).front().contactChoices.empty());
}

TEST_F(PlanTest, ARunKeepsItsProgressLine) {
    // Leftovers from an earlier run. A stale cancel flag would end the new run's waits early, and
    // old choices or received texts would be attached to the wrong answer.
    center->runCancelled = true;
    center->runChoices = {"a"};
    center->runReceived = {"b"};
    center->beginRun();
    EXPECT_FALSE(center->runCancelled);
    EXPECT_TRUE(center->runChoices.empty());
    EXPECT_TRUE(center->runReceived.empty());
    EXPECT_EQ(center->progress.get(), "생각하는 중");

    center->note(LoopEvent::tool("calendar_list", "이번 주"));
    EXPECT_EQ(center->progress.get(), AgentCenter::progressLine("calendar_list", "이번 주"));
    // Text said in the middle of a run leaves the line on the last tool, and a thinking event sets
    // it back to the starting text.
    center->note(LoopEvent::say("중간 말"));
    EXPECT_EQ(center->progress.get(), AgentCenter::progressLine("calendar_list", "이번 주"));
    center->note(LoopEvent::thinking());
    EXPECT_EQ(center->progress.get(), "생각하는 중");
}

}  // namespace
}  // namespace kettlemoor
