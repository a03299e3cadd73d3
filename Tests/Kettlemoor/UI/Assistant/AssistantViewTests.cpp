/*
 * Drives a real AssistantView inside a ViewHost and checks the labels it draws, the messages that
 * reach the chat model and the values it leaves in the stores. A test calls open(), acts through
 * press() or the view's own methods, then reads the outcome from the host, the model or the
 * fixture's fakes. Work goes through the fixture's queue, so answers are waited for with
 * runPending(), and state changed without the host is followed by host->rebuild(). PopoverMemory
 * and BYOStore::shared() are program-wide and outlive a single test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Prompt/ChatFixture.hpp"
#include "../../Agent/Cards/CardFixtures.hpp"
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Loop/PageBrowser.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/TestSupport/SettingBack.hpp"
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Settings/SettingsPageFixture.hpp"
#include "Support/HostElements.hpp"
#include "Support/HostLabels.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Settings/FormScreen.hpp"
#include "Support/TempFolder.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using Role = ChatMessage::Role;

// Declaration order matters: settings, byo and center are built from store, and center also from
// folder and the inherited queue, which exists before the members do. host stands after page
// because members are destroyed in reverse, so the callback that reads page goes before the page
// itself.
struct AssistantPage : ::testing::Test, testing::ChatFixture {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    BYOStore byo{store};
    settingspage::FakeKeyring keyring;
    testsupport::TempFolder folder;
    // Read through a callback instead of copied, so a change made after center is built still
    // counts.
    bool agentReady = true;
    AgentCenter center{store, folder.path() / "Agent", [this] { return agentReady; }, Executor::queueDelay(queue)};
    int backs = 0;
    int monitorsOpened = 0;
    std::optional<std::string> noMonitor;  // what starting the monitor says when none is installed
    std::unique_ptr<AssistantView> page;
    std::unique_ptr<viewkit::ViewHost> host;

    // The view is built here and not in the constructor, so a test can first prepare the agent,
    // PopoverMemory or the shared stores. The Qt application and the center's queue are set up
    // before the view, and the view before the host, whose callback dereferences page whenever it
    // draws.
    void open(bool startOnSettings = false) {
        qtTestApp();
        center.around.queue = &queue;
        page = std::make_unique<AssistantView>(monitor, settings, model, [this] { ++backs; }, startOnSettings,
                                               AssistantView::Services{.cleanerModel = {},
                                                                       .openActivityMonitor =
                                                                           [this] {
                                                                               // Counts the press, then answers with what noMonitor
                                                                               // holds at that moment, so one open view can be
                                                                               // taken through both outcomes.
                                                                               ++monitorsOpened;
                                                                               return noMonitor;
                                                                           },
                                                                       .clock = &queue.clock(),
                                                                       .byo = &byo,
                                                                       .keyring = &keyring,
                                                                       .agent = &center});
        host = std::make_unique<viewkit::ViewHost>([this] { return page->body(); });
        host->setSize({400, 900});
    }
    // Runs the queue after the press, so the work it started is done before the test looks. The
    // result is that of the press alone: false means that nothing was pressed, not that the work
    // failed.
    bool press(std::string_view label) {
        const bool pressed = hostlabels::press(*host, label);
        queue.runPending();
        return pressed;
    }
    // Compares whole labels; a longer text that merely contains the wanted words does not count.
    bool shows(std::string_view label) {
        const auto all = hostlabels::labels(*host);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    void switchAgentOn() {
        center.enabled.set(true);
        center.consented.set(true);
    }
    // A waiting card in the agent's store and a message that shows it.
    std::string cardInChat() {
        // Both times come from the queue's clock, so the card's age does not depend on how fast
        // the test runs.
        FrozenAction card = cardtest::card(cardtest::reminder(), cardtest::now(queue.clock()));
        center.pending.add(card, cardtest::now(queue.clock()));
        ChatMessage message = ChatMessage::fresh(Role::character, "확인 기다리는 일이에요.");
        // The id is the link between the two: the message names the card and the store holds its
        // state.
        message.proposal = card.id;
        model.append(message);
        host->rebuild();
        return card.id;
    }
    // The chat's name before the thinking text: the character's name and its subject particle.
    std::string thinking(std::string_view text) const {
        // The particle depends on how the name ends, so it is worked out from the current name. A
        // name ending in a vowel, such as "하나", takes "가" and gives "하나가 생각 중이에요".
        const std::string name = settings.characterName();
        return name + particle(name, "이", "가") + " " + std::string(text);
    }
};

// The greeting stands for an empty chat, so it must be there before the tap and gone after it. The
// list is also compared as a whole, which fixes the wording and the order of the starters.
TEST_F(AssistantPage, AnEmptyChatOffersTheStartersAndATapSendsOneAsIs) {
    open();
    EXPECT_TRUE(shows("무엇이든 물어보세요. 지금 컴퓨터의 숫자를 보고 답해요."));
    for (const auto& question : AssistantView::starters()) EXPECT_TRUE(shows(question)) << question;
    EXPECT_EQ(AssistantView::starters(),
              (std::vector<std::string>{"내 컴퓨터 왜 느려?", "저장 공간 괜찮아?", "배터리 얼마나 남았어?", "오늘 일정 알려줘", "응원해 줘"}));

    ASSERT_TRUE(press("배터리 얼마나 남았어?"));
    // Checked with ASSERT because front() on an empty list is undefined.
    ASSERT_FALSE(model.messages.get().empty());
    EXPECT_EQ(model.messages.get().front().text, "배터리 얼마나 남았어?");
    EXPECT_FALSE(shows("무엇이든 물어보세요. 지금 컴퓨터의 숫자를 보고 답해요."));
}

TEST_F(AssistantPage, TheQuickChipsShowInAnEmptyChatAndAfterAnAnswerWhileNothingIsTyped) {
    open();
    EXPECT_TRUE(page->showsChips()) << "an empty chat offers the starters as its chips";
    // Holds the answer's work back in jobs, which keeps the view in its thinking state until the
    // test runs the job by hand.
    holdJobs = true;
    page->ask("하늘은 왜 파래?");
    EXPECT_FALSE(page->showsChips()) << "while thinking";
    // Two steps finish the answer: the held job does the work, then the queue delivers what it
    // posted.
    jobs.front()();
    queue.runPending();
    EXPECT_TRUE(page->showsChips());
    page->setDraft(" ");
    EXPECT_FALSE(page->showsChips()) << "a draft of blanks counts as typed";
    page->setDraft("");
    EXPECT_TRUE(page->showsChips());
}

// The chips stand in one row over the input field from the empty chat on: neither they nor the
// field move when the chips go (an answer being made, a draft typed) and come back.
TEST_F(AssistantPage, TheChipsAndTheInputFieldKeepTheirPlacesAsAnswersCome) {
    open();
    const auto frame = [this](std::string_view label) {
        // Rebuilds first, so the frame belongs to the state just set. A label that is not drawn
        // gives nullopt, which is how the checks below say that a chip is gone.
        host->rebuild();
        for (const auto& item : host->accessibleItems())
            if (item.info.label == label) return std::optional<QRectF>(item.frame);
        return std::optional<QRectF>();
    };
    const std::string chip = AssistantView::starters().front();
    // Taken before anything is asked; every later frame and size is compared with these.
    const auto firstChip = frame(chip), send = frame("보내기");
    const QSizeF size = host->fittingSize();
    // Both must have been found: if the send button were missing throughout, nullopt would equal
    // nullopt and the checks on it would pass without testing anything.
    ASSERT_TRUE(firstChip && send);

    holdJobs = true;
    page->ask("하늘은 왜 파래?");
    EXPECT_EQ(frame(chip), std::nullopt) << "no chip while the answer is being made";
    EXPECT_EQ(frame("보내기"), send) << "while the answer is being made";
    EXPECT_EQ(host->fittingSize(), size) << "while the answer is being made";

    jobs.front()();
    queue.runPending();
    EXPECT_EQ(frame(chip), firstChip) << "after the answer";
    EXPECT_EQ(frame("보내기"), send) << "after the answer";
    EXPECT_EQ(host->fittingSize(), size) << "after the answer";

    page->setDraft("내일은");
    EXPECT_EQ(frame(chip), std::nullopt) << "no chip while a draft is typed";
    EXPECT_EQ(frame("보내기"), send) << "while a draft is typed";
}

// The draft is emptied only when its question goes out. Blanks, tabs and line breaks alone send
// nothing and stay in the field exactly as typed, while "  하늘은 왜 파래?  " is sent without its outer
// blanks.
TEST_F(AssistantPage, AskSendsTrimmedQuestionsAndKeepsTheDraftOtherwise) {
    open();
    struct Case {
        std::string draft;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"  \t ", false},
        {"\n \n", false},
        {"  하늘은 왜 파래?  ", true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty chat, so an empty list afterwards means that this draft
        // was not sent.
        model.clear();
        page->setDraft(c.draft);
        page->ask(page->draft());
        queue.runPending();
        EXPECT_EQ(model.messages.get().empty(), !c.sent) << c.draft;
        EXPECT_EQ(page->draft(), c.sent ? "" : c.draft);
    }
    // Reads what the last case left behind, so the case that sends must stay last in the table.
    EXPECT_EQ(model.messages.get().front().text, "하늘은 왜 파래?");
}

TEST_F(AssistantPage, TheSendButtonSendsTheDraftUnlessAnAnswerIsComing) {
    open();
    page->setDraft("하늘은 왜 파래?");
    ASSERT_TRUE(press("보내기"));
    EXPECT_EQ(model.messages.get().front().text, "하늘은 왜 파래?");
    EXPECT_EQ(page->draft(), "");

    // From here the second question stays unanswered, so the third press meets an answer in the
    // making and must leave its draft alone.
    holdJobs = true;
    page->setDraft("바다는 왜 파래?");
    press("보내기");
    page->setDraft("그럼 구름은?");
    press("보내기");
    EXPECT_EQ(page->draft(), "그럼 구름은?");
    // Just the first question has reached the engine: the second still waits in jobs and the third
    // was refused.
    EXPECT_EQ(own->asked.size(), 1u);
}

TEST_F(AssistantPage, TheSettingsPageOpensInPlaceAndIsRemembered) {
    open();
    // Cleared by hand because the flag is shared by the whole program; a true left over from
    // elsewhere would let the check after the press pass without any write.
    PopoverMemory::shared().assistantSettings = false;
    ASSERT_TRUE(press("비서 설정"));
    EXPECT_EQ(page->shown(), AssistantView::Sub::settings);
    EXPECT_TRUE(PopoverMemory::shared().assistantSettings);
    page->open(std::nullopt);
    EXPECT_EQ(page->shown(), std::nullopt);
    EXPECT_FALSE(PopoverMemory::shared().assistantSettings);
}

// A key typed on the settings page stays while the assistant is open, though the chat shows in
// between (the page behind "비서 설정" is made again each time), and never reaches the keyring.
TEST_F(AssistantPage, ATypedKeyStaysWhileTheAssistantIsOpen) {
    // The settings page works on the shared store and not on the fixture's byo. Provider and
    // method are set there because the placeholder looked up below belongs to Claude with the key
    // method.
    BYOStore& shared = BYOStore::shared();
    const testsupport::SettingBack providerBack(shared.provider);
    const testsupport::SettingBack methodBack(shared.method);
    shared.provider.set(BYOProvider::claude);
    shared.method.set(BYOSettings::Method::api);
    installLastingQueue();  // the settings page reaches the program's shared stores
    open();
    settingspage::FormScreen screen;
    host->setScreenServices(&screen);
    ASSERT_TRUE(press("비서 설정"));
    const std::string placeholder = "Claude API 키 붙여 넣기";
    screen.type(*host, placeholder, "sk-typed");
    page->open(std::nullopt);
    // Draws the chat in between, so the settings page really goes away and is made anew by the
    // next press.
    host->rebuild();
    ASSERT_TRUE(press("비서 설정"));
    // has() also rebuilds and refills the screen's editors, so it must succeed before field() is
    // dereferenced.
    ASSERT_TRUE(screen.has(*host, placeholder));
    EXPECT_EQ(screen.field(placeholder)->get(), "sk-typed");
}

TEST_F(AssistantPage, OpeningOnTheSettingsStaysOnTheChatOnceLeft) {
    PopoverMemory::shared().assistantSettings = true;
    open(true);
    EXPECT_EQ(page->shown(), AssistantView::Sub::settings);
    EXPECT_TRUE(PopoverMemory::shared().assistantSettings) << "nothing is written before the page changes";
    page->open(std::nullopt);
    EXPECT_EQ(page->shown(), std::nullopt);
    EXPECT_FALSE(PopoverMemory::shared().assistantSettings);
    // The request to start on the settings counts once: drawing again after leaving must not bring
    // the page back.
    host->rebuild();
    EXPECT_EQ(page->shown(), std::nullopt);
}

TEST_F(AssistantPage, AnswerButtonsOpenTheCleanerOrTheActivityMonitor) {
    open();
    // One question with three complaints, a slow computer, a full disk and a virus, so that the
    // answer carries all three buttons at once.
    page->ask("컴퓨터가 느려, 디스크도 꽉 찼고 바이러스일까?");
    queue.runPending();
    const auto& actions = model.messages.get().back().actions;
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_TRUE(shows("보안 점검 열기"));
    // The count before the presses tells whether a press added a message: none when the monitor
    // starts, exactly one when it cannot.
    const std::size_t before = model.messages.get().size();
    ASSERT_TRUE(press("시스템 모니터 열기"));
    EXPECT_EQ(monitorsOpened, 1);
    EXPECT_EQ(page->shown(), std::nullopt);
    EXPECT_EQ(model.messages.get().size(), before) << "a monitor that starts needs no word";
    // Without one, the answer comes in the chat where the button was pressed.
    noMonitor = "찾아본 프로그램: GNOME System Monitor";
    ASSERT_TRUE(press("시스템 모니터 열기"));
    ASSERT_EQ(model.messages.get().size(), before + 1);
    EXPECT_EQ(model.messages.get().back().role, ChatMessage::Role::notice);
    EXPECT_EQ(model.messages.get().back().text, *noMonitor);
    ASSERT_TRUE(press("클리너 열기"));
    EXPECT_EQ(page->shown(), AssistantView::Sub::cleaner);
    // The cleaner is a sub-page too, but it is not remembered as the settings page is.
    EXPECT_FALSE(PopoverMemory::shared().assistantSettings);
}

TEST_F(AssistantPage, NoticesAndAnswersShowTheirParts) {
    open();
    // A failing engine does not end the exchange: the chat holds the question, a notice about the
    // failure and then an answer, in that order.
    own->reply = ChatError::server("boom");
    page->ask("하늘은 왜 파래?");
    queue.runPending();
    const auto& messages = model.messages.get();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].role, Role::notice);
    EXPECT_TRUE(shows(messages[1].text));
    EXPECT_TRUE(shows(messages[2].text));
    EXPECT_TRUE(shows("뒤로"));
    ASSERT_TRUE(press("뒤로"));
    EXPECT_EQ(backs, 1);
}

// The picker's titles, a submenu as its title followed by its entries in brackets.
std::vector<std::string> titles(const std::vector<AssistantView::EngineChoice>& choices) {
    std::vector<std::string> all;
    for (const auto& choice : choices) {
        all.push_back(choice.title);
        // An entry with a choose callback is a plain choice. One without it is a submenu, listed
        // by the same function, so Claude with two models becomes "Claude", "[", "claude-a",
        // "claude-b", "]".
        if (choice.choose) continue;
        all.emplace_back("[");
        for (const auto& model : titles(choice.models)) all.push_back(model);
        all.emplace_back("]");
    }
    return all;
}

TEST_F(AssistantPage, TheEnginePickerOffersThisMachineAndTheReadyProviders) {
    open();
    EXPECT_EQ(titles(page->engineChoices()), (std::vector<std::string>{"✓ 이 컴퓨터", "Claude", "ChatGPT", "Gemini"}))
        << "the command-line programs need no key";

    // With the key method a provider is offered only when its key is stored, so one saved key
    // leaves one of the three.
    byo.method.set(BYOSettings::Method::api);
    ASSERT_TRUE(AIKeychain::save(keyring, "sk-test", BYOProvider::chatgpt));
    EXPECT_EQ(titles(page->engineChoices()), (std::vector<std::string>{"✓ 이 컴퓨터", "ChatGPT"}));

    ASSERT_TRUE(AIKeychain::save(keyring, "sk-test", BYOProvider::claude));
    byo.setAvailable(BYOProvider::claude, std::vector<std::string>{"claude-a", "claude-b"});
    // Entry 0 is this computer and entry 1 is Claude, whose second model is claude-b. Choosing a
    // model sets the provider and the model together, and the tick moves from this computer to
    // that model.
    page->engineChoices()[1].models[1].choose();
    EXPECT_EQ(byo.provider.get(), BYOProvider::claude);
    EXPECT_EQ(byo.models.get().at("claude"), "claude-b");
    EXPECT_EQ(titles(page->engineChoices()),
              (std::vector<std::string>{"이 컴퓨터", "Claude", "[", "claude-a", "✓ claude-b", "]", "ChatGPT"}));

    // The provider setting still says Claude, so no entry is ticked: the list follows the stored
    // keys, not the earlier choice.
    ASSERT_TRUE(AIKeychain::remove(keyring, BYOProvider::claude));
    EXPECT_EQ(titles(page->engineChoices()), (std::vector<std::string>{"이 컴퓨터", "ChatGPT"}))
        << "a chosen provider that is no longer ready is not listed";
    // This computer is stored as no provider at all.
    page->engineChoices()[0].choose();
    EXPECT_EQ(byo.provider.get(), std::nullopt);
}

TEST_F(AssistantPage, TheEngineLineSaysWhoAnswers) {
    open();
    EXPECT_FALSE(page->engineLine().empty());
    byo.provider.set(BYOProvider::gemini);
    // Models are kept per provider under its name, and the line shows the one that belongs to the
    // current provider in brackets.
    byo.models.set({{"gemini", "gemini-z"}});
    EXPECT_EQ(page->engineLine(), "Gemini (gemini-z)로 답해요. 질문과 필요한 컴퓨터 숫자만 보내요.");
    // The failure is added behind the usual sentence and does not replace it.
    byo.setLastFailure("timeout");
    EXPECT_EQ(page->engineLine(),
              "Gemini (gemini-z)로 답해요. 질문과 필요한 컴퓨터 숫자만 보내요. 방금은 연결이 안 돼서 이 컴퓨터가 답했어요: timeout");
    EXPECT_TRUE(shows("답할 AI 고르기"));

    // With the key method the provider answers only once its key is stored.
    byo.method.set(BYOSettings::Method::api);
    byo.provider.set(BYOProvider::claude);
    EXPECT_EQ(page->engineLine(), "Claude API 키가 없어요. 비서 설정에서 넣어 주세요.");
    ASSERT_TRUE(AIKeychain::save(keyring, "sk-test", BYOProvider::claude));
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line and leaves the model's name open.
    EXPECT_EQ(page->engineLine().rfind("Claude (", 0), 0u) << page->engineLine();
}

TEST_F(AssistantPage, TheThinkingRowTellsTheAgentsProgressAndStopsItsRun) {
    open();
    holdJobs = true;
    page->ask("하늘은 왜 파래?");
    host->rebuild();
    EXPECT_TRUE(shows(thinking("생각 중이에요")));
    EXPECT_FALSE(shows("멈추기")) << "no run, nothing to stop";

    int cancels = 0;
    // The test plays the agent's run by hand: a cancel callback and a progress text, while the
    // held job keeps the thinking row on screen.
    center.runCancel = [&cancels] { ++cancels; };
    center.progress.set("메일 찾는 중");
    host->rebuild();
    EXPECT_TRUE(shows(thinking("메일 찾는 중")));
    // Counted before both browser presses, so the later comparison shows that neither wrote into
    // the chat.
    const auto said = model.messages.get().size();
    center.runServices.makeBrowser = [] { return std::shared_ptr<AgentBrowsing>(); };
    ASSERT_TRUE(press("브라우저 보기")) << "without a browser it does nothing";
    const auto browser = std::make_shared<PageBrowser>();
    // Hands out the same object each time, so the test can read its counter afterwards.
    center.runServices.makeBrowser = [browser] { return browser; };
    ASSERT_TRUE(press("브라우저 보기"));
    EXPECT_EQ(browser->shows, 1) << "the agent's window comes forward";
    EXPECT_EQ(model.messages.get().size(), said);
    // Hides the browser button alone; the run goes on and can still be stopped.
    center.browserOn.set(false);
    host->rebuild();
    EXPECT_FALSE(shows("브라우저 보기"));
    ASSERT_TRUE(press("멈추기"));
    // Stopping does two things: it marks the run as cancelled and calls its callback. The row
    // stays until the run really ends, now saying that it is stopping.
    EXPECT_TRUE(center.runCancelled);
    EXPECT_EQ(cancels, 1);
    host->rebuild();
    EXPECT_TRUE(shows(thinking("멈추는 중")));
    EXPECT_TRUE(shows("멈추기")) << "the button stays";
}

TEST_F(AssistantPage, ASuggestionIsAskedAndAContactPickAnswersTheAgent) {
    open();
    ChatMessage message = ChatMessage::fresh(Role::character, "어떻게 할까요?");
    message.suggestions = {"내일 오전으로", "다음 주로"};
    model.append(message);
    host->rebuild();
    ASSERT_TRUE(press("다음 주로"));
    // A lower bound, since the answer may follow; the pressed text must be second, right after the
    // message that offered it.
    ASSERT_GE(model.messages.get().size(), 2u) << "the question, then its answer";
    EXPECT_EQ(model.messages.get()[1].text, "다음 주로");
    EXPECT_EQ(agent.handled.size(), 0u) << "a suggestion is a question like any other; the agent is off here";

    model.clear();
    ChatMessage whom = ChatMessage::fresh(Role::character, "누구에게요?");
    whom.contactChoices = {"김하나 <hana@example.com>", "이두리 <duri@example.com>"};
    model.append(whom);
    host->rebuild();
    ASSERT_TRUE(press("이두리 <duri@example.com>"));
    // The agent receives the position of the choice and not its text: the second entry gives 1.
    EXPECT_EQ(agent.chosen, std::vector<int>{1});
    host->rebuild();
    EXPECT_FALSE(shows("김하나 <hana@example.com>")) << "the choices go once one is picked";
}

TEST_F(AssistantPage, AMessageShowsItsCardWhileTheStoreHoldsIt) {
    open();
    const std::string id = cardInChat();
    EXPECT_TRUE(hostelements::shows(*host, std::string(AgentCardView::cancelID)));
    EXPECT_TRUE(shows("미리알림 추가"));

    // Found by element ID and not by label. Cancelling changes the card's state but keeps the card
    // in the store, so it can still be fetched by its id.
    ASSERT_TRUE(hostelements::press(*host, std::string(AgentCardView::cancelID)));
    queue.runPending();
    EXPECT_TRUE(std::holds_alternative<CardState::Cancelled>(center.pending.get(id)->state.value));

    ChatMessage orphan = ChatMessage::fresh(Role::character, "사라진 카드");
    orphan.proposal = "NOT-IN-THE-STORE";
    // Removes the first message, so that a card found below could only come from the orphan.
    model.clear();
    model.append(orphan);
    host->rebuild();
    EXPECT_TRUE(shows("사라진 카드"));
    EXPECT_FALSE(hostelements::shows(*host, std::string(AgentCardView::cancelID)));
}

TEST_F(AssistantPage, TheBadgeCountsWaitingCardsWhileTheAgentIsActive) {
    open();
    // Both cards are added while the agent is off and counted as soon as it is on, so the number
    // comes from the store and not from events seen while active.
    cardInChat();
    cardInChat();
    EXPECT_FALSE(shows("확인 기다리는 일 2개")) << "the agent is off";
    switchAgentOn();
    host->rebuild();
    EXPECT_TRUE(shows("확인 기다리는 일 2개"));
}

TEST_F(AssistantPage, TheChatBringsBackWaitingCardsWheneverItComesIntoView) {
    // Set before open(), so the card is already waiting when the chat first comes into view.
    agent.active = true;
    agent.waiting = {{"CARD-1", false}};
    open();
    // The chat leaves the window and comes back, as when another page is shown over it.
    bool away = false;
    host = std::make_unique<viewkit::ViewHost>([this, &away] { return away ? viewkit::View() : page->body(); });
    host->rebuild();
    ASSERT_EQ(model.messages.get().size(), 1u);
    EXPECT_EQ(model.messages.get()[0].proposal, "CARD-1");

    away = true;
    // This draw takes the chat out of view; without it the view would never have left and could
    // not come back.
    host->rebuild();
    agent.waiting.push_back({"CARD-2", true});
    away = false;
    host->rebuild();
    // Two and not three: CARD-1 already has its message and is not added again on the return.
    ASSERT_EQ(model.messages.get().size(), 2u);
    EXPECT_EQ(model.messages.get()[1].proposal, "CARD-2");
}

}  // namespace
}  // namespace kettlemoor
