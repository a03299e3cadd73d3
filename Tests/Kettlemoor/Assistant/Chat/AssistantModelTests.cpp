/*
 * Drives a chat model from question to shown answer and checks what the chat, the engine and the
 * recorded history hold at each stage. A question goes in through send, an engine job runs at once
 * or is held back, and its result reaches the chat only when the manual queue is drained. Tests
 * that hold jobs or weather callbacks therefore run them by hand and drain the queue afterwards.
 * Clearing the model does not empty the lists that record engine requests, weather calls and
 * spoken lines, so loops that count those entries clear them separately. A last test checks the
 * answer label without a chat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Prompt/ChatFixture.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"

namespace kettlemoor {
namespace {

using Role = ChatMessage::Role;
// Stands in the turn history in place of a reply that was shown but not kept. The comparison is
// exact, so the model's wording and this one have to change together.
constexpr std::string_view unrecorded = "(이 컴퓨터 안에서만 답한 내용이라 기록하지 않음)";

struct AssistantChat : ::testing::Test, testing::ChatFixture {
    // Draining the queue right after sending makes an unheld question finish within this call.
    // With holdJobs set, or while the weather is awaited, it returns with the answer still open.
    void send(std::string_view text) {
        model.send(text, monitor);
        queue.runPending();
    }
    // Lets a test compare the whole course of the chat, order included, without depending on the
    // wording of the answers.
    std::vector<Role> roles() const {
        std::vector<Role> all;
        for (const auto& message : model.messages.get()) all.push_back(message.role);
        return all;
    }
};

// The limit is tested on its edge: 300 letters pass unchanged, while 301 become the first 300 plus
// an ellipsis, which comes on top of the 300. In the last row the inner line break turns into one
// space and the outer blanks go.
TEST_F(AssistantChat, AQuestionIsShownAsOneTrimmedLineOfAtMost300Characters) {
    const std::string three00(300, 'a');
    struct Case {
        std::string typed;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {three00, three00},
        {three00 + "b", three00 + "…"},
        {"  하늘은\n왜 파래?\n ", "하늘은 왜 파래?"},
    };
    for (const auto& c : cases) {
        // Without this, front() would still be the first case's question.
        model.clear();
        send(c.typed);
        ASSERT_FALSE(model.messages.get().empty());
        EXPECT_EQ(model.messages.get().front().text, c.shown);
        EXPECT_EQ(model.messages.get().front().role, Role::user);
    }
}

// A question that is refused leaves no trace: no message, no thinking state and no second engine
// job. It is not queued for later either, as the engine ends up with the first question only.
TEST_F(AssistantChat, BlankQuestionsAndQuestionsWhileThinkingChangeNothing) {
    send(" \n\t ");
    EXPECT_TRUE(model.messages.get().empty());
    EXPECT_FALSE(model.thinking.get());

    // Keeps the engine answer from running, which freezes the model in its thinking state for the
    // second question.
    holdJobs = true;
    send("하늘은 왜 파래?");
    EXPECT_TRUE(model.thinking.get());
    send("그럼 바다는?");
    EXPECT_EQ(roles(), std::vector<Role>{Role::user});
    ASSERT_EQ(jobs.size(), 1u);

    // Runs the engine by hand. Its answer is then waiting on the queue, so thinking ends with
    // runPending and not with the job itself.
    jobs.front()();
    EXPECT_TRUE(model.thinking.get()) << "the answer is taken on the main queue";
    queue.runPending();
    EXPECT_FALSE(model.thinking.get());
    EXPECT_EQ(roles(), (std::vector<Role>{Role::user, Role::character}));
    ASSERT_EQ(own->asked.size(), 1u);
    EXPECT_EQ(own->asked.front().question, "하늘은 왜 파래?");
}

TEST_F(AssistantChat, OwnAIGetsTheStrongRequestAndLabelsTheAnswer) {
    send("하늘은 왜 파래?");
    ASSERT_EQ(own->asked.size(), 1u);
    // Refers into the list of recorded requests, so it must not be used after another send, which
    // may move the elements.
    const ChatRequest& request = own->asked.front();
    EXPECT_TRUE(request.strong);
    EXPECT_EQ(request.maxCharacters, AssistantPrompt::strongAnswer());
    EXPECT_EQ(request.intent, AssistantIntent::general);
    EXPECT_FALSE(request.facts.empty());
    EXPECT_TRUE(request.history.empty());
    const auto& answer = model.messages.get().back();
    EXPECT_EQ(answer.role, Role::character);
    // Joins the provider's display name and the model name.
    EXPECT_EQ(answer.by, "Claude · claude-test");
    EXPECT_EQ(model.turns().size(), 1u);
    EXPECT_EQ(model.turns().back().user, "하늘은 왜 파래?");
}

TEST_F(AssistantChat, WithoutOwnAITheBasicAnswersReplyWithoutALabel) {
    // With no AI of the user's own the answer still comes, but by stays nullopt, so the chat has
    // no label to show.
    ownChosen = false;
    send("하늘은 왜 파래?");
    EXPECT_TRUE(own->asked.empty());
    EXPECT_EQ(roles(), (std::vector<Role>{Role::user, Role::character}));
    EXPECT_FALSE(model.messages.get().back().text.empty());
    EXPECT_EQ(model.messages.get().back().by, std::nullopt);
    EXPECT_FALSE(model.thinking.get());
}

// Separates what the chat shows from what the history keeps. The to-do question is answered
// without the engine and the other two do reach it, yet in all three cases the turn keeps the
// question's place and holds the fixed note as its reply.
TEST_F(AssistantChat, LocalAndPrivateAnswersAreNotRecorded) {
    struct Case {
        std::string question;
        bool asksEngine;
    };
    const std::vector<Case> cases = {
        {"할 일 얼마나 했어?", false},
        {"미리알림 보여줘", true},
        {"메일 온 거 있어?", true},
    };
    for (const auto& c : cases) {
        model.clear();
        // The engine's record survives model.clear(), so without this a request from the previous
        // row would count for this one.
        own->asked.clear();
        send(c.question);
        EXPECT_EQ(own->asked.empty(), !c.asksEngine) << c.question;
        EXPECT_EQ(roles(), (std::vector<Role>{Role::user, Role::character})) << c.question;
        EXPECT_FALSE(model.messages.get().back().text.empty()) << c.question;
        ASSERT_EQ(model.turns().size(), 1u) << c.question;
        EXPECT_EQ(model.turns().front().reply, unrecorded) << c.question;
        EXPECT_FALSE(model.thinking.get()) << c.question;
    }
    // No day data has been set in this test, so the to-do answer has to say that reminders are not
    // connected instead of giving a count.
    model.clear();
    send("할 일 얼마나 했어?");
    EXPECT_NE(model.messages.get().back().text.find("미리알림이 연결돼 있지 않아서 알 수 없어요"), std::string::npos);
}

// The inbox is filled for both questions, but only the mail question may take it along. For the
// other one the report must be nullopt, not merely an empty list.
TEST_F(AssistantChat, AnInboxQuestionCarriesWhatTheInboxHolds) {
    inbox.mailOn = true;
    inbox.mailSubject = true;
    inbox.items = {InboxItem{InboxItem::Kind::mail, "팀장", "회의 자료", queue.clock().now() - 60, std::nullopt, "kim@x"}};
    for (const std::string question : {"메일 온 거 있어?", "하늘은 왜 파래?"}) {
        model.clear();
        own->asked.clear();
        send(question);
        ASSERT_EQ(own->asked.size(), 1u) << question;
        const auto& report = own->asked.front().inbox;
        if (question == "하늘은 왜 파래?") {
            EXPECT_EQ(report, std::nullopt);
            continue;
        }
        ASSERT_TRUE(report) << question;
        EXPECT_EQ(report->items, inbox.items);
        EXPECT_EQ(report->states.at(InboxItem::Kind::mail), InboxReport::State::ok);
    }
}

// One question goes to the engine and the other is answered locally, so both roads have to hand
// over exactly one line, identical to the text shown.
TEST_F(AssistantChat, EveryAnswerShownIsHandedOverToBeReadAloud) {
    for (const std::string question : {"하늘은 왜 파래?", "할 일 얼마나 했어?"}) {
        model.clear();
        spoken.clear();
        send(question);
        ASSERT_EQ(spoken.size(), 1u) << question;
        EXPECT_EQ(spoken.front(), model.messages.get().back().text) << question;
    }
}

TEST_F(AssistantChat, TodaysCalendarAnswersProgressAndGoesIntoScheduleQuestions) {
    // One of three to-dos is done, which gives the two left in the answer below. Four reminder
    // lines are supplied so that the limit of three shows: one event plus three reminders makes
    // four lines, and the laundry line drops out. The closing true and false correspond to
    // calendarLinked and remindersLinked in the request.
    today = AssistantModel::Today{TodoProgress{1, 3}, {"10:00 회의"},
                                  {"할 일: 장보기", "할 일: 09:30 약", "할 일: 청소", "할 일: 빨래"}, true, false};
    send("할 일 얼마나 했어?");
    EXPECT_EQ(model.messages.get().back().text, "오늘 할 일 3개 중 1개 했어요. 2개 남았어요.");
    EXPECT_TRUE(own->asked.empty()) << "answered here";

    send("오늘 일정 뭐 있어?");
    ASSERT_EQ(own->asked.size(), 1u);
    ASSERT_EQ(own->asked[0].intent, AssistantIntent::schedule);
    EXPECT_EQ(own->asked[0].personal,
              (std::vector<std::string>{"10:00 회의", "할 일: 장보기", "할 일: 09:30 약", "할 일: 청소"}))
        << "the events, then at most three reminders";
    EXPECT_TRUE(own->asked[0].calendarLinked);
    EXPECT_FALSE(own->asked[0].remindersLinked);

    // Asked in the same chat, with the same day data still set. The linked flag still travels with
    // this request while the lines stay behind.
    send("바다와 하늘이 파랗게 보이는 까닭을 알려 줄래?");
    ASSERT_EQ(own->asked.size(), 2u);
    EXPECT_TRUE(own->asked[1].personal.empty()) << "only a schedule question carries the lines";
    EXPECT_TRUE(own->asked[1].calendarLinked);
}

TEST_F(AssistantChat, AContextTooLongFailureStartsTheHistoryOver) {
    // Eight turns are more than the history holds, so the older ones have moved into the summary.
    // Both parts are then filled when the failure comes, and the test can see both emptied.
    for (int i = 1; i <= 8; ++i) send("질문 " + std::to_string(i) + " 하늘은 왜 파래?");
    ASSERT_FALSE(model.summary().empty());
    // From here the engine fails on each request. The model is expected to show the error as a
    // notice and then answer without a label, so the question still gets a reply.
    own->reply = ChatError{ChatError::Kind::contextTooLong, {}};
    send("노을은 왜 빨개?");

    const auto& messages = model.messages.get();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 2].role, Role::notice);
    EXPECT_EQ(messages[messages.size() - 2].text, (ChatError{ChatError::Kind::contextTooLong, {}}.message()));
    EXPECT_EQ(messages.back().role, Role::character);
    EXPECT_EQ(messages.back().by, std::nullopt);
    // The old turns are gone, but the question that hit the failure is recorded as the first turn
    // of the new history.
    ASSERT_EQ(model.turns().size(), 1u);
    EXPECT_EQ(model.turns().front().user, "노을은 왜 빨개?");
    EXPECT_EQ(model.summary(), "");
}

// The request is built before its own turn is recorded. When question 8 is sent, turns 1 to 7
// exist: 2 to 7 travel as history and 1 sits in the summary. Once it is answered, turns 3 to 8
// remain and question 2 joins the summary after a slash.
TEST_F(AssistantChat, OnlyTheLastSixTurnsTravelWithTheRequest) {
    for (int i = 1; i <= 8; ++i) send("질문 " + std::to_string(i) + " 하늘은 왜 파래?");
    ASSERT_EQ(own->asked.size(), 8u);
    const ChatRequest& last = own->asked.back();
    ASSERT_EQ(last.history.size(), 6u);
    EXPECT_EQ(last.history.front().user, "질문 2 하늘은 왜 파래?");
    EXPECT_EQ(last.summary, "질문 1 하늘은 왜 파래?");
    EXPECT_EQ(model.turns().size(), 6u);
    EXPECT_EQ(model.summary(), "질문 1 하늘은 왜 파래? / 질문 2 하늘은 왜 파래?");
}

TEST_F(AssistantChat, DanceAndCheerMakeTheDesktopCelebrate) {
    send("춤춰 봐");
    send("응원해 줘");
    EXPECT_EQ(celebrated, (std::vector<PoseCard>{PoseCard::dance, PoseCard::cheer}));
    EXPECT_EQ(said.size(), 2u);
    for (const auto& line : said) EXPECT_FALSE(line.empty());
}

TEST_F(AssistantChat, TheWeatherIsFetchedOnlyForAWeatherQuestionWithTheSwitchOn) {
    // The switch is still off here, so the question must finish without a weather call and without
    // waiting for one.
    send("지금 날씨 몇 도야?");
    EXPECT_TRUE(weatherAsks.empty());
    EXPECT_FALSE(model.thinking.get());

    weatherOn = true;
    send("하늘은 왜 파래?");
    EXPECT_TRUE(weatherAsks.empty());
    send("지금 날씨 몇 도야?");
    ASSERT_EQ(weatherAsks.size(), 1u);
    EXPECT_TRUE(model.thinking.get()) << "the road waits for the weather";
    // Reports that no forecast could be had. The question must still end in an answer, or the chat
    // would stay in its thinking state.
    weatherAsks.front()(std::nullopt);
    queue.runPending();
    EXPECT_FALSE(model.thinking.get());
    EXPECT_EQ(model.messages.get().back().role, Role::character);
}

TEST_F(AssistantChat, AWeatherQuestionIsAnsweredFromTheForecastForTheDayItNames) {
    ownChosen = false;
    weatherOn = true;
    // Today and tomorrow get different values so that a reply taken from the wrong day can be told
    // from the right one.
    const WeatherNow seoul{.city = "서울",
                           .kind = WeatherKind::cloudy,
                           .temperature = 3,
                           .today = {.high = 7, .low = -1, .wet = true},
                           .tomorrow = WeatherDay{.high = 9, .low = 2, .snowy = true}};
    struct Case {
        std::string question;
        std::optional<WeatherNow> forecast;
        std::optional<std::string> reply;  // none: the reply that live information cannot be told
    };
    // The second argument of answer counts days ahead: 0 for now, 1 for tomorrow. The third row
    // has a forecast at hand but asks two days ahead, so it must end like the row with no forecast
    // at all.
    const Case cases[] = {
        {"지금 날씨 몇 도야?", seoul, seoul.answer(true, 0)},
        {"내일 날씨 비 올까?", seoul, seoul.answer(true, 1)},
        {"모레 날씨 비 올까?", seoul, std::nullopt},  // further than the forecast reaches
        {"지금 날씨 몇 도야?", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        model.clear();
        weatherAsks.clear();
        send(c.question);
        ASSERT_EQ(weatherAsks.size(), 1u) << c.question;
        weatherAsks.front()(c.forecast);
        queue.runPending();
        const std::string& said = model.messages.get().back().text;
        if (c.reply) {
            EXPECT_EQ(said, *c.reply) << c.question;
        } else {
            // A reply without a usable forecast must not name the city, which would suggest that
            // the data had been used after all.
            EXPECT_EQ(said.find("서울"), std::string::npos) << c.question << ": " << said;
            EXPECT_NE(said.find("실시간 정보"), std::string::npos) << c.question << ": " << said;
        }
    }
}

TEST_F(AssistantChat, ReplyButtonsFollowTheQuestion) {
    send("바이러스 걸렸나?");
    // Read before the next send, which adds messages and may leave this reference dangling. The
    // search allows other buttons beside the security one.
    const auto& actions = model.messages.get().back().actions;
    EXPECT_NE(std::find(actions.begin(), actions.end(), AssistantAction::security), actions.end());
    send("하늘은 왜 파래?");
    EXPECT_TRUE(model.messages.get().back().actions.empty());
}

TEST_F(AssistantChat, ClearEmptiesTheChatAndItsHistory) {
    send("하늘은 왜 파래?");
    model.clear();
    EXPECT_TRUE(model.messages.get().empty());
    EXPECT_TRUE(model.turns().empty());
    send("바다는 왜 파래?");
    EXPECT_TRUE(own->asked.back().history.empty());
}

// Clearing does not cancel the job, which still runs to its end. The model has to recognise the
// late answer as belonging to the old chat and drop it, both from the messages and from the
// history.
TEST_F(AssistantChat, AnAnswerOnItsWayWhenTheChatIsClearedIsDropped) {
    holdJobs = true;
    send("하늘은 왜 파래?");
    ASSERT_EQ(jobs.size(), 1u);
    model.clear();
    EXPECT_FALSE(model.thinking.get()) << "a new question can be asked at once";
    jobs.front()();
    queue.runPending();
    EXPECT_TRUE(model.messages.get().empty()) << "the old answer does not land in the cleared chat";
    EXPECT_TRUE(model.turns().empty());

    send("바다는 왜 파래?");
    // The job already run stays in the list, so the new question's job is the second one and is
    // reached through back().
    ASSERT_EQ(jobs.size(), 2u);
    jobs.back()();
    queue.runPending();
    EXPECT_EQ(roles(), (std::vector<Role>{Role::user, Role::character}));
    EXPECT_TRUE(own->asked.back().history.empty());
}

TEST(AssistantAnsweredBy, NamesWhoAnswered) {
    using Kind = AssistantModel::EngineKind;
    // The values stand for the engine, the provider, the chosen model, a failure text and the
    // model name reported by the provider, in that order.
    const AssistantModel::OwnAI plain{nullptr, BYOProvider::gemini, "gemini-x", std::nullopt, std::nullopt};
    const AssistantModel::OwnAI reported{nullptr, BYOProvider::chatgpt, "gpt-x", std::nullopt, "gpt-y"};
    const AssistantModel::OwnAI failed{nullptr, BYOProvider::claude, "claude-x", "연결 안 됨", std::nullopt};
    struct Case {
        bool raw;
        const AssistantModel::OwnAI* mine;
        Kind kind;
        std::optional<std::string> label;
    };
    // A reported model name wins over the chosen one, so gpt-y replaces gpt-x. An own AI that
    // failed gives this computer as the source, even with the templates kind. With no own AI, the
    // on-device engine is named this way too, while templates get no label.
    const std::vector<Case> cases = {
        {false, &plain, Kind::onDevice, std::nullopt},
        {true, &plain, Kind::templates, "Gemini · gemini-x"},
        {true, &reported, Kind::templates, "ChatGPT · gpt-y"},
        {true, &failed, Kind::templates, "이 컴퓨터"},
        {true, nullptr, Kind::onDevice, "이 컴퓨터"},
        {true, nullptr, Kind::templates, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AssistantModel::answeredBy(c.raw, c.mine, c.kind), c.label);
}

}  // namespace
}  // namespace kettlemoor
