/*
 * Takes one question at a time from the typed text to an answer in the chat, and keeps the short
 * history that later prompts see. A shared Turn travels from send through withToday,
 * askWithWeather and offerToAgent to ask, whose engine runs in the background, and finish puts the
 * result on screen. To-do and focus questions leave this road early through answerLocally, and the
 * agent can take a question before an engine does. The thinking flag admits one turn at a time, so
 * each ending must clear it. Callbacks hold a weak pointer to alive_ and do nothing once the model
 * is gone or clear has replaced that token.
 */
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"

#include <algorithm>
#include <chrono>
#include <set>
#include <tuple>
#include <utility>

#include "Kettlemoor/Assistant/Intents/AssistantAnswer.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Intents/FactChips.hpp"
#include "Kettlemoor/Assistant/Prompt/HistoryWindow.hpp"
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Assistant/Integrations/TodoProgress.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Metrics/Commands/SystemSnapshotText.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

// Checked with characterCount rather than size(), because a Hangul syllable takes three bytes in
// UTF-8 and a byte limit would cut Korean questions far too early.
constexpr std::size_t longestQuestion = 300;
constexpr std::size_t longestBubbleLine = 200;
// What the history keeps of an answer that must not leave this machine or that only it knows.
constexpr std::string_view unrecorded = "(이 컴퓨터 안에서만 답한 내용이라 기록하지 않음)";

// What the history keeps of the owner's pick among the agent's contacts.
constexpr std::string_view contactPicked = "(연락처에서 한 명을 고름)";

// The cast is needed because a duration in double seconds does not convert implicitly to the
// clock's integer ticks. Whatever is finer than one tick is dropped.
tessel::Persona::Day dayOf(double seconds) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
}

// An unset hook is tested first, because calling an empty std::function throws.
bool isOn(const AssistantModel::Agent& agent) { return agent.active && agent.active(); }

// Trims before joining the lines, so line breaks at the ends are not turned into spaces first. A
// question of exactly 300 characters stays whole, while one of 301 keeps its first 300 and gains
// "…".
std::string question(std::string_view text) {
    std::string q = textmatch::replacingAll(tessel::text::trimmed(text), "\n", " ");
    if (tessel::text::characterCount(q) > longestQuestion) q = tessel::text::prefix(q, longestQuestion) + "…";
    return q;
}

// Shortens each focused fact to a label: "CPU: 12% (8 cores)" becomes "CPU 12% (8 cores)", then
// loses everything from the bracket on and is trimmed to "CPU 12%". Localization comes last and
// sees that short form.
std::vector<std::string> chipsOf(const ChatRequest& request) {
    std::vector<std::string> chips;
    for (const std::string& fact : request.focused().first) {
        std::string chip = textmatch::replacingAll(fact, ": ", " ");
        if (const auto bracket = chip.find('('); bracket != std::string::npos) chip.erase(bracket);
        chips.push_back(FactChips::localize(tessel::text::trimmed(chip)));
    }
    return chips;
}

// Load and free disk space are passed on only for action and mac questions; for every other intent
// both stay none and the suggestions get the question alone.
std::vector<AssistantAction> actionsOf(std::string_view q, AssistantIntent intent, const SystemSnapshot& snapshot) {
    std::optional<double> cpu;
    std::optional<double> diskFree;
    if (intent == AssistantIntent::action || intent == AssistantIntent::mac) {
        // The two shares are added and held to 0 to 1, so 0.7 user and 0.4 system count as 1.0.
        cpu = std::clamp(snapshot.cpu.user + snapshot.cpu.system, 0.0, 1.0);
        if (snapshot.disk) {
            // 50 available of 200 gives 0.25. A disk that reports a total of zero counts as fully
            // free, which avoids a division by zero.
            diskFree = snapshot.disk->total == 0 ? 1.0 : double(snapshot.disk->available) / double(snapshot.disk->total);
        }
    }
    return AssistantActions::suggest(q, cpu, diskFree);
}

}  // namespace

// One question on its way through the road.
struct AssistantModel::Turn {
    std::string q;
    // Read once in send, so the prompt and the dressing of the reply use the same character even
    // if the settings change while the answer is made.
    tessel::Persona persona;
    // One sample serves both the facts in the request and the action buttons under the answer, so
    // the two agree.
    SystemSnapshot snapshot;
    AssistantIntent intent = AssistantIntent::general;
    ChatRequest request;
    // Stays empty until ask fills it; finish reads it again for the answered-by label.
    std::optional<OwnAI> mine;
    // Noted once in send, so the engine chosen in ask and the label made in finish rest on the
    // same finding.
    bool unavailable = false;
};

AssistantModel::AssistantModel(Services services) : services_(std::move(services)) {}

AssistantModel::~AssistantModel() = default;

AssistantModel& AssistantModel::shared() {
    static AssistantModel model(Services::live());
    return model;
}

// The Turn is held by shared_ptr because the calendar, weather, agent and engine callbacks may run
// after this call has returned. Each callback keeps its own reference, and the last one to go
// frees the turn.
void AssistantModel::send(std::string_view text, SystemMonitor& monitor) {
    auto turn = std::make_shared<Turn>();
    turn->q = question(text);
    // Must come before any change: from here on the question is in the chat and thinking is set,
    // and only one of the turn's endings releases it.
    if (turn->q.empty() || thinking.get()) return;
    append(ChatMessage::fresh(ChatMessage::Role::user, turn->q));
    thinking.set(true);

    turn->snapshot = monitor.sampleNow();
    turn->persona = services_.persona();
    auto [summaryText, recent] = AssistantPrompt::window(turns_, summary_);
    // Runs before recent is moved into the request below, since it reads the last question out of
    // it. With no history the previous question is none.
    turn->intent = assistantintent::route(turn->q, !recent.empty(),
                                          recent.empty() ? std::nullopt : std::optional<std::string_view>(recent.back().user));

    // Ends the turn without an engine, the agent or a request. The bare this in the callback
    // relies on withToday, which checks that the model still exists before calling it.
    if (turn->intent == AssistantIntent::todoProgress) {
        return withToday(services_.now(), [this, turn](Today today) {
            answerLocally(*turn, TodoProgress::answer(today.progress, turn->persona.style == tessel::PersonaStyle::polite));
        });
    }
    // When the focus hook is unset, a focus question goes on down the road like any other.
    if (turn->intent == AssistantIntent::focus && AssistantAnswer::focus) {
        return answerLocally(*turn, AssistantAnswer::focus(turn->q, turn->persona));
    }

    turn->unavailable = OnDeviceEngine::unavailableReason().has_value();
    ChatRequest& request = turn->request;
    request.persona = turn->persona;
    request.summary = std::move(summaryText);
    request.history = std::move(recent);
    request.facts = SystemSnapshotText::lines(turn->snapshot, services_.busyApps());
    request.hints = SystemSnapshotText::verdicts(turn->snapshot);
    request.question = turn->q;
    request.maxCharacters = AssistantPrompt::maxAnswer();
    request.intent = turn->intent;
    request.workHours = services_.workHours();
    request.now = services_.now();
    // Comes after question, intent and now are filled in, because inboxQuery is asked of the
    // request itself.
    if (turn->intent == AssistantIntent::inbox && services_.inbox) request.inbox = services_.inbox(request.inboxQuery());
    withToday(request.now, [this, turn](Today today) {
        ChatRequest& asked = turn->request;
        // Only a schedule question carries the titles of events and reminders. The two linked
        // flags below are set for every intent.
        if (turn->intent == AssistantIntent::schedule) {
            asked.personal = std::move(today.events);
            // Takes at most the first three, after the events: five reminders give three and two
            // give both. The minimum also keeps the end iterator inside the list.
            const auto reminders = std::min<std::size_t>(today.reminders.size(), 3);
            asked.personal.insert(asked.personal.end(), today.reminders.begin(),
                                  today.reminders.begin() + static_cast<std::ptrdiff_t>(reminders));
        }
        asked.calendarLinked = today.calendarLinked;
        asked.remindersLinked = today.remindersLinked;
        askWithWeather(std::move(turn));
    });
}

void AssistantModel::askWithWeather(std::shared_ptr<Turn> turn) {
    ChatRequest& request = turn->request;

    // weatherOn is asked last, so the switch is read only for a question that really is about the
    // weather.
    const bool weatherQuestion = turn->intent == AssistantIntent::realtime &&
                                 assistantintent::realtimeKind(turn->q) == assistantintent::RealtimeKind::weather &&
                                 services_.weatherOn();
    if (!weatherQuestion) return offerToAgent(std::move(turn));
    // The refresh may report none. That is stored as it is and the turn goes on, so a failed
    // refresh does not leave the chat thinking. If the token has expired, the turn is dropped
    // here.
    services_.weather(request.now, [this, turn, alive = std::weak_ptr<int>(alive_)](std::optional<WeatherNow> weather) {
        if (alive.expired()) return;
        turn->request.weather = std::move(weather);
        offerToAgent(turn);
    });
}

// Without a hook, then runs at once, inside the caller, with an empty Today. Otherwise it is
// wrapped in the check of the token, which is why callers may capture this without a check of
// their own.
void AssistantModel::withToday(double now, std::function<void(Today)> then) {
    if (!services_.today) return then(Today{});
    services_.today(now, [alive = std::weak_ptr<int>(alive_), then = std::move(then)](Today today) {
        if (!alive.expired()) then(std::move(today));
    });
}

void AssistantModel::offerToAgent(std::shared_ptr<Turn> turn) {
    // The agent's question back is answered by the very next question only.
    const bool followUp = std::exchange(agentFollowUp_, false);
    const Agent& agent = services_.agent;
    // A follow-up skips wants, because a short reply such as a name or a date need not look like a
    // task by itself. An agent that is off or has no handle hook never gets the question,
    // follow-up or not.
    const bool forAgent = isOn(agent) && agent.handle && (followUp || (agent.wants && agent.wants(turn->q, turn->intent)));
    if (!forAgent) return ask(std::move(turn));
    // The history is passed by value, so the request still has its own when the agent declines and
    // the same turn goes on to ask.
    agent.handle(turn->q, turn->request.history, turn->persona, turn->request.now,
                 [this, turn, alive = std::weak_ptr<int>(alive_)](Agent::Messages answer) {
                     if (alive.expired()) return;
                     // None means the agent did not take the question. An empty list is different:
                     // it counts as taken, adds no message and still ends the turn.
                     if (answer) {
                         agentAnswered(*turn, std::move(*answer));
                     } else {
                         ask(turn);
                     }
                 });
}

void AssistantModel::agentAnswered(const Turn& turn, std::vector<ChatMessage> answer) {
    // The agent expects an answer if its hook says so or if one of its messages offers suggestions
    // or contacts to pick from.
    bool asksBack = services_.agent.wantsFollowUp && services_.agent.wantsFollowUp();
    for (const ChatMessage& message : answer) {
        asksBack = asksBack || !message.suggestions.empty() || !message.contactChoices.empty();
    }
    // The history keeps the text of the first character message and passes over notices; with
    // none, the reply is empty. It must be copied out before the list is moved into the chat
    // below.
    const auto said = std::find_if(answer.begin(), answer.end(),
                                   [](const ChatMessage& message) { return message.role == ChatMessage::Role::character; });
    std::string reply = said == answer.end() ? std::string() : said->text;
    appendAll(std::move(answer));
    agentFollowUp_ = asksBack;
    remember({turn.q, std::move(reply)});
    // Cleared last, so the next question admitted finds this turn already in the history and the
    // follow-up flag set.
    thinking.set(false);
}

void AssistantModel::choose(int index, const ChatMessage& message) {
    // The negative check comes first, because the cast would turn -1 into a huge position.
    if (index < 0 || std::size_t(index) >= message.contactChoices.size() || thinking.get()) return;
    thinking.set(true);
    // Copied first: the message may be one of the chat's own, which the change below replaces.
    const std::string asked = message.id;
    auto list = messages.get();
    // The choice is read from message while the published list is still untouched; after the set
    // below the reference may be stale.
    list.push_back(ChatMessage::fresh(ChatMessage::Role::user, message.contactChoices[std::size_t(index)]));
    const auto shown = std::find_if(list.begin(), list.end(), [&](const ChatMessage& m) { return m.id == asked; });
    // Empties the choices so that the same question cannot be answered twice. The new message and
    // this change are published together in one set.
    if (shown != list.end()) shown->contactChoices.clear();
    messages.set(std::move(list));

    const auto answered = [this, alive = std::weak_ptr<int>(alive_)](std::vector<ChatMessage> answer) {
        if (alive.expired()) return;
        std::string reply = answer.empty() ? std::string() : answer.front().text;
        appendAll(std::move(answer));
        agentFollowUp_ = false;
        // The fixed text stands in for the picked contact, so the name and address do not travel
        // with later prompts.
        remember({std::string(contactPicked), std::move(reply)});
        thinking.set(false);
    };
    // With no hook the turn still ends through the same code: nothing is added and thinking is
    // released.
    if (!services_.agent.choose) return answered({});
    services_.agent.choose(index, answered);
}

// Picks the engine in order: the user's own AI, then the templates if the on-device engine was
// unavailable, else the on-device engine.
void AssistantModel::ask(std::shared_ptr<Turn> turn) {
    turn->mine = services_.ownAI(turn->intent);
    std::shared_ptr<ChatEngine> engine;
    if (turn->mine) {
        turn->request.strong = true;
        // Replaces the limit that send set for the other engines.
        turn->request.maxCharacters = AssistantPrompt::strongAnswer();
        engine = turn->mine->engine;
    } else if (turn->unavailable) {
        engine = std::make_shared<TemplateEngine>(L("기본 답변이에요. 숫자로 지금 상태를 알려 드려요."));
    } else {
        // The engine is a shared object that this pointer does not own, so the deleter does
        // nothing.
        engine = std::shared_ptr<ChatEngine>(&OnDeviceEngine::shared(), [](ChatEngine*) {});
    }
    // Away from the main thread the job uses only the turn, the engine and the queue, never this,
    // because the model may be gone by then. The queue pointer is taken beforehand for the same
    // reason. The token is checked in the posted job, on the thread where clear replaces it.
    services_.background([this, turn, engine, queue = &services_.queue, alive = std::weak_ptr<int>(alive_)] {
        auto result = std::make_shared<AssistantAnswer>(AssistantAnswer::make(turn->request, *engine));
        queue->post([this, turn, result, alive] {
            if (!alive.expired()) finish(*turn, *result);
        });
    });
}

void AssistantModel::finish(const Turn& turn, const AssistantAnswer& result) {
    const auto day = dayOf(services_.now());
    // A prompt that grew too long would fail again with the same history, so the history is
    // dropped. This happens before remember, which then starts a new one with this turn.
    if (result.error && result.error->kind == ChatError::Kind::contextTooLong) {
        turns_.clear();
        summary_.clear();
    }
    const bool inbox = turn.intent == AssistantIntent::inbox;
    // An inbox answer is shown word for word; every other answer gets the persona's dressing.
    const std::string reply = inbox ? result.text : turn.persona.dress(result.text, false, day);
    if (result.error) append(ChatMessage::fresh(ChatMessage::Role::notice, result.error->message()));
    // Said once in the model's lifetime: clear does not reset the flag.
    if (turn.intent == AssistantIntent::action && !isOn(services_.agent) && !agentHintSaid_) {
        agentHintSaid_ = true;
        append(ChatMessage::fresh(
            ChatMessage::Role::notice,
            L("비서 설정에서 '비서가 행동하기'를 켜면 메일·일정·쇼핑·항공권을 대신 준비해 줄 수 있어요.")));
    }

    ChatMessage answer = ChatMessage::fresh(ChatMessage::Role::character, reply);
    answer.chips = chipsOf(turn.request);
    answer.actions = actionsOf(turn.q, turn.intent, turn.snapshot);
    // The label depends on whether the result has a raw text; without one, answeredBy returns none
    // whatever engine was chosen.
    answer.by = answeredBy(result.raw.has_value(), turn.mine ? &*turn.mine : nullptr,
                           turn.unavailable ? EngineKind::templates : EngineKind::onDevice);
    append(std::move(answer));

    if (turn.intent == AssistantIntent::dance || turn.intent == AssistantIntent::cheer) {
        const PoseCard card = turn.intent == AssistantIntent::dance ? PoseCard::dance : PoseCard::cheer;
        services_.celebrate(card);
        // Built from the plain result, not from the dressed reply, so the persona's styling is not
        // applied twice. Trimming precedes the cut, so blanks do not use up the 200 characters. If
        // nothing is left, the characters celebrate without a bubble.
        const std::string line = tessel::text::prefix(
            tessel::text::trimmed(AssistantPrompt::undash(turn.persona.exclaim(result.text, day))), longestBubbleLine);
        if (!line.empty()) services_.say(line, card);
    }

    // The history goes out with later requests, possibly to an outside provider, so mail and
    // calendar contents are replaced by the fixed text. Other answers are kept without the
    // persona's dressing.
    const bool unrecordedAnswer = inbox || turn.intent == AssistantIntent::schedule;
    remember({turn.q, unrecordedAnswer ? std::string(unrecorded) : result.text});
    if (services_.speak) services_.speak(reply);
    thinking.set(false);
}

// Ends a turn that no engine saw. The message has no chips, actions or label, and the history gets
// only the fixed text in place of the answer.
void AssistantModel::answerLocally(const Turn& turn, std::string answer) {
    const std::string reply = turn.persona.dress(answer, false, dayOf(services_.now()));
    append(ChatMessage::fresh(ChatMessage::Role::character, reply));
    remember({turn.q, std::string(unrecorded)});
    if (services_.speak) services_.speak(reply);
    thinking.set(false);
}

// Works on a copy and sets the whole list, since a change reaches the chat page only through set.
void AssistantModel::append(ChatMessage message) {
    auto list = messages.get();
    list.push_back(std::move(message));
    messages.set(std::move(list));
}

// Publishes once for the whole batch, and not at all for an empty one.
void AssistantModel::appendAll(std::vector<ChatMessage> added) {
    if (added.empty()) return;
    auto list = messages.get();
    for (ChatMessage& message : added) list.push_back(std::move(message));
    messages.set(std::move(list));
}

// Folds the history after every turn, so it stays bounded however long the chat gets. window
// returns the summary first and the turns second, the order send unpacks too.
void AssistantModel::remember(ChatTurn turn) {
    turns_.push_back(std::move(turn));
    std::tie(summary_, turns_) = AssistantPrompt::window(turns_, summary_);
}

void AssistantModel::clear() {
    // A new token: answers still on their way belong to the chat just cleared and are dropped.
    alive_ = std::make_shared<int>(0);
    // The answer that would have cleared this flag is now dropped, so without this line no further
    // question would be accepted.
    thinking.set(false);
    messages.set({});
    turns_.clear();
    summary_.clear();
    agentFollowUp_ = false;
    // Must follow the emptying of messages: cards still in the old list would count as shown and
    // would not come back.
    restorePending();
}

void AssistantModel::restorePending() {
    if (!isOn(services_.agent) || !services_.agent.waiting) return;
    std::set<std::string> shown;
    for (const ChatMessage& message : messages.get()) {
        if (message.proposal) shown.insert(*message.proposal);
    }
    std::vector<ChatMessage> added;
    for (const WaitingCard& card : services_.agent.waiting(services_.now())) {
        // insert reports false for a card already in the chat and also for an id that occurs twice
        // in the waiting list, so each card gets one message and a second call adds nothing.
        if (!shown.insert(card.id).second) continue;
        ChatMessage message = ChatMessage::fresh(
            ChatMessage::Role::character,
            card.background ? L("자리를 비운 사이 맡긴 일이 남긴 카드예요.") : L("확인 기다리는 일이에요."));
        message.proposal = card.id;
        added.push_back(std::move(message));
    }
    appendAll(std::move(added));
}

void AssistantModel::replaceProposal(const std::string& oldID, const std::string& newID) {
    auto list = messages.get();
    // A message without a card holds none, which equals no id, not even an empty one. The match
    // keeps its place and its message id; only the card changes.
    const auto shown = std::find_if(list.begin(), list.end(),
                                    [&](const ChatMessage& message) { return message.proposal == oldID; });
    if (shown == list.end()) return;
    shown->proposal = newID;
    messages.set(std::move(list));
}

tessel::Persona AssistantModel::persona(const AppSettings& settings, const AssistantSettings& assistant) {
    const auto kind = settings.shownCharacter();
    // Only the cat and the original character have an id of their own in the settings; for the
    // others it stays none.
    std::optional<std::string> id;
    if (kind == tessel::SpriteCharacter::cat) id = settings.catID.get();
    if (kind == tessel::SpriteCharacter::original) id = settings.originalID.get();
    // A copy, so its cries can be moved out below. The style is a separate member and is not
    // touched by that move.
    auto voice = settings.shownVoice();
    return tessel::Persona::resolve(settings.characterName(), kind, id, assistant.persona.get(), voice.style,
                                    std::move(voice.cries));
}

// A missing raw text decides first, before any engine is looked at. For the own AI, the model the
// provider reported wins over the one chosen: chosen "m-latest" and reported "m-2" shows "m-2". A
// recorded failure gives this computer's label instead.
std::optional<std::string> AssistantModel::answeredBy(bool raw, const OwnAI* mine, EngineKind kind) {
    if (!raw) return std::nullopt;
    if (mine) {
        if (mine->lastFailure) return L("이 컴퓨터");
        return std::string(displayName(mine->provider)) + " · " + mine->lastModel.value_or(mine->model);
    }
    if (kind == EngineKind::onDevice) return L("이 컴퓨터");
    return std::nullopt;
}

}  // namespace kettlemoor
