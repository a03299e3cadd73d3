/*
 * Carries one chat question from the input to the answer shown. send cleans the text, samples the
 * machine and routes the question by intent; some intents are answered on the spot, the rest go
 * through ask, which picks an engine and runs it on a worker, and finish adds the result to the
 * chat back on the queue. thinking is true from send until finish or answerLocally ends the turn,
 * and a question sent meanwhile is dropped. turns_ and summary_ are the memory given to later
 * prompts, kept apart from the messages on screen.
 */
#include "Kettlemoor/Assistant/AssistantModel.hpp"

#include <algorithm>
#include <chrono>
#include <tuple>

#include "Kettlemoor/App/DesktopKit.hpp"
#include "Kettlemoor/App/HotkeyRun.hpp"
#include "Kettlemoor/App/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Assistant/AssistantAnswer.hpp"
#include "Kettlemoor/Assistant/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/BYOEngine.hpp"
#include "Kettlemoor/Assistant/BYOStore.hpp"
#include "Kettlemoor/Assistant/FactChips.hpp"
#include "Kettlemoor/Assistant/HistoryWindow.hpp"
#include "Kettlemoor/Assistant/OnDeviceEngine.hpp"
#include "Kettlemoor/Assistant/TemplateEngine.hpp"
#include "Kettlemoor/Assistant/TextMatch.hpp"
#include "Kettlemoor/Assistant/TodoProgress.hpp"
#include "Kettlemoor/Metrics/RunawayTracker.hpp"
#include "Kettlemoor/Metrics/SystemMonitor.hpp"
#include "Kettlemoor/Metrics/SystemSnapshotText.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"
#include "Platform/Uuid.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Localization.hpp"
#include "TesselCore/Text.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

constexpr std::size_t longestQuestion = 300;
constexpr std::size_t longestBubbleLine = 200;
// What the history keeps of an answer that must not leave this machine or that only it knows.
constexpr std::string_view unrecorded = "(이 맥 안에서만 답한 내용이라 기록하지 않음)";

tessel::Persona::Day dayOf(double seconds) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
}

// Trims the text and puts it on one line. 301 characters become the first 300 plus an ellipsis;
// 300 stay as they are.
std::string question(std::string_view text) {
    std::string q = textmatch::replacingAll(tessel::text::trimmed(text), "\n", " ");
    if (tessel::text::characterCount(q) > longestQuestion) q = tessel::text::prefix(q, longestQuestion) + "…";
    return q;
}

// Makes an answer's chips from the facts that focused() gives first. A fact such as "Disk: 40 GB
// (of 100)" becomes "Disk 40 GB": the colon goes, the text from the first bracket on is cut, and
// the trim removes the space left before it.
std::vector<std::string> chipsOf(const ChatRequest& request) {
    std::vector<std::string> chips;
    for (const std::string& fact : request.focused().first) {
        std::string chip = textmatch::replacingAll(fact, ": ", " ");
        if (const auto bracket = chip.find('('); bracket != std::string::npos) chip.erase(bracket);
        chips.push_back(FactChips::localize(tessel::text::trimmed(chip)));
    }
    return chips;
}

std::vector<AssistantAction> actionsOf(std::string_view q, AssistantIntent intent, const SystemSnapshot& snapshot) {
    std::optional<double> cpu;
    std::optional<double> diskFree;
    if (intent == AssistantIntent::action || intent == AssistantIntent::mac) {
        // The user and system shares are added and held to 0..1: 0.7 and 0.4 give 1.0.
        cpu = std::clamp(snapshot.cpu.user + snapshot.cpu.system, 0.0, 1.0);
        if (snapshot.disk) {
            // A total of zero counts as wholly free instead of dividing by zero; 50 of 200 gives
            // 0.25.
            diskFree = snapshot.disk->total == 0 ? 1.0 : double(snapshot.disk->available) / double(snapshot.disk->total);
        }
    }
    return AssistantActions::suggest(q, cpu, diskFree);
}

}  // namespace

// One question on its way through the road.
struct AssistantModel::Turn {
    std::string q;
    tessel::Persona persona;
    SystemSnapshot snapshot;
    AssistantIntent intent = AssistantIntent::general;
    ChatRequest request;
    std::optional<OwnAI> mine;
    // Read once in send, so that the choice of engine and the label in finish agree.
    bool unavailable = false;
};

AssistantModel::AssistantModel(Services services) : services_(std::move(services)) {}

AssistantModel::~AssistantModel() = default;

AssistantModel& AssistantModel::shared() {
    static AssistantModel model(Services::live());
    return model;
}

void AssistantModel::send(std::string_view text, SystemMonitor& monitor) {
    auto turn = std::make_shared<Turn>();
    turn->q = question(text);
    if (turn->q.empty() || thinking.get()) return;
    append(ChatMessage::fresh(ChatMessage::Role::user, turn->q));
    thinking.set(true);

    turn->snapshot = monitor.sampleNow();
    turn->persona = services_.persona();
    auto [summaryText, recent] = AssistantPrompt::window(turns_, summary_);
    // route also gets the last remembered user line. Its view points into recent, so this must
    // come before recent is moved into the request.
    turn->intent = assistantintent::route(turn->q, !recent.empty(),
                                          recent.empty() ? std::nullopt : std::optional<std::string_view>(recent.back().user));

    // Reminders cannot be linked on this desktop, so today's progress is never known.
    if (turn->intent == AssistantIntent::todoProgress) {
        return answerLocally(*turn, TodoProgress::answer(std::nullopt, turn->persona.style == tessel::PersonaStyle::polite));
    }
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

    const bool weatherQuestion = turn->intent == AssistantIntent::realtime &&
                                 assistantintent::realtimeKind(turn->q) == assistantintent::RealtimeKind::weather &&
                                 services_.weatherOn();
    if (!weatherQuestion) return ask(std::move(turn));
    services_.weather(request.now, [this, turn, alive = std::weak_ptr<int>(alive_)](std::optional<WeatherNow> weather) {
        if (alive.expired()) return;
        // When no weather came, the question is still asked, with this field empty.
        turn->request.weather = std::move(weather);
        ask(turn);
    });
}

void AssistantModel::ask(std::shared_ptr<Turn> turn) {
    turn->mine = services_.ownAI(turn->intent);
    std::shared_ptr<ChatEngine> engine;
    if (turn->mine) {
        // The user's own AI gets the strong request and its own length limit, both set before the
        // worker starts to read the request.
        turn->request.strong = true;
        turn->request.maxCharacters = AssistantPrompt::strongAnswer();
        engine = turn->mine->engine;
    } else if (turn->unavailable) {
        engine = std::make_shared<TemplateEngine>(L("기본 답변이에요. 숫자로 지금 상태를 알려 드려요."));
    } else {
        // The shared engine is not this pointer's to delete, so it gets a deleter that does
        // nothing.
        engine = std::shared_ptr<ChatEngine>(&OnDeviceEngine::shared(), [](ChatEngine*) {});
    }
    // make blocks until the engine answers, hence the worker. The queue pointer is captured by
    // itself because the model may be gone when the job ends; alive is checked in the posted step,
    // just before this is used.
    services_.background([this, turn, engine, queue = &services_.queue, alive = std::weak_ptr<int>(alive_)] {
        auto result = std::make_shared<AssistantAnswer>(AssistantAnswer::make(turn->request, *engine));
        queue->post([this, turn, result, alive] {
            if (!alive.expired()) finish(*turn, *result);
        });
    });
}

void AssistantModel::finish(const Turn& turn, const AssistantAnswer& result) {
    const auto day = dayOf(services_.now());
    // The same history would likely be too long again at the next question, so the memory is
    // emptied; the messages on screen stay.
    if (result.error && result.error->kind == ChatError::Kind::contextTooLong) {
        turns_.clear();
        summary_.clear();
    }
    const bool inbox = turn.intent == AssistantIntent::inbox;
    // Inbox answers are shown as they are; the rest get the persona's wording.
    const std::string reply = inbox ? result.text : turn.persona.dress(result.text, false, day);
    // The notice goes in before the answer, as result.text is there to show even when the engine
    // failed.
    if (result.error) append(ChatMessage::fresh(ChatMessage::Role::notice, result.error->message()));

    ChatMessage answer = ChatMessage::fresh(ChatMessage::Role::character, reply);
    answer.chips = chipsOf(turn.request);
    answer.actions = actionsOf(turn.q, turn.intent, turn.snapshot);
    answer.by = answeredBy(result.raw.has_value(), turn.mine ? &*turn.mine : nullptr,
                           turn.unavailable ? EngineKind::templates : EngineKind::onDevice);
    append(std::move(answer));

    // Dance and cheer also bring a motion and a bubble; the bubble's line is cut to 200
    // characters, and an empty one is not said.
    if (turn.intent == AssistantIntent::dance || turn.intent == AssistantIntent::cheer) {
        const PoseCard card = turn.intent == AssistantIntent::dance ? PoseCard::dance : PoseCard::cheer;
        services_.celebrate(card);
        const std::string line = tessel::text::prefix(
            tessel::text::trimmed(AssistantPrompt::undash(turn.persona.exclaim(result.text, day))), longestBubbleLine);
        if (!line.empty()) services_.say(line, card);
    }

    const bool unrecordedAnswer = inbox || turn.intent == AssistantIntent::schedule;
    // The memory takes the plain text, without the persona's dressing. Inbox and schedule answers
    // leave only the placeholder, so their content does not reach later prompts through the
    // history.
    remember({turn.q, unrecordedAnswer ? std::string(unrecorded) : result.text});
    // Comes last, so that the next question finds this turn already in the memory.
    thinking.set(false);
}

// Ends a turn without an engine: the answer is dressed and shown, while the memory keeps the
// question with the placeholder in place of the answer.
void AssistantModel::answerLocally(const Turn& turn, std::string answer) {
    append(ChatMessage::fresh(ChatMessage::Role::character, turn.persona.dress(answer, false, dayOf(services_.now()))));
    remember({turn.q, std::string(unrecorded)});
    thinking.set(false);
}

void AssistantModel::append(ChatMessage message) {
    auto list = messages.get();
    list.push_back(std::move(message));
    messages.set(std::move(list));
}

// Each new turn goes through window with the old summary, and the result replaces both, so the
// turns and their summary stay a matching pair.
void AssistantModel::remember(ChatTurn turn) {
    turns_.push_back(std::move(turn));
    std::tie(summary_, turns_) = AssistantPrompt::window(turns_, summary_);
}

// Both halves of the memory go: a summary left behind would carry the old talk into the next
// prompt.
void AssistantModel::clear() {
    messages.set({});
    turns_.clear();
    summary_.clear();
}

// Only the cat and original characters have an id to pass on; for the others it stays empty.
tessel::Persona AssistantModel::persona(const AppSettings& settings, const AssistantSettings& assistant) {
    const auto kind = settings.shownCharacter();
    std::optional<std::string> id;
    if (kind == tessel::SpriteCharacter::cat) id = settings.catID.get();
    if (kind == tessel::SpriteCharacter::original) id = settings.originalID.get();
    auto voice = settings.shownVoice();
    return tessel::Persona::resolve(settings.characterName(), kind, id, assistant.persona.get(), voice.style,
                                    std::move(voice.cries));
}

// Names who answered. Without a raw reply there is no name, and a template reply gets none either.
std::optional<std::string> AssistantModel::answeredBy(bool raw, const OwnAI* mine, EngineKind kind) {
    if (!raw) return std::nullopt;
    if (mine) {
        if (mine->lastFailure) return L("이 맥");
        return std::string(displayName(mine->provider)) + " · " + mine->lastModel.value_or(mine->model);
    }
    if (kind == EngineKind::onDevice) return L("이 맥");
    return std::nullopt;
}

AssistantModel::Services AssistantModel::Services::live() {
    auto& queue = platform::MainQueue::shared();
    return Services{
        .queue = queue,
        .now = [&queue] { return queue.clock().now(); },
        .persona = [] { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); },
        .background = [](std::function<void()> job) { platform::WorkerPool::shared().run(std::move(job)); },
        .ownAI = [](std::optional<AssistantIntent> intent) -> std::optional<OwnAI> {
            auto& store = BYOStore::shared();
            const auto provider = store.provider.get();
            if (!provider) return std::nullopt;
            const bool personal = intent == AssistantIntent::inbox || intent == AssistantIntent::schedule;
            // Without the user's consent to share personal matter, inbox and schedule questions
            // pass over the own AI, and ask then takes the on-device or the template engine.
            if (personal && !store.sharePersonal.get()) return std::nullopt;
            std::string model = store.model(*provider);
            ChatEngine* fallback = OnDeviceEngine::unavailableReason() ? nullptr : &OnDeviceEngine::shared();
            return OwnAI{std::make_shared<BYOEngine>(*provider, store.method.get(), model, fallback), *provider,
                         model, store.lastFailure(), std::nullopt};
        },
        .workHours = []() -> std::optional<WorkSchedule> {
            auto hours = AssistantSettings::shared().workHours.get();
            if (!hours.greet.contains(WorkSchedule::Greet::leave)) return std::nullopt;
            return hours;
        },
        .busyApps = [] { return SystemSnapshotText::busyApps(RunawayTracker::shared()); },
        .weatherOn = [] { return WeatherWindow::shared().on(); },
        .weather =
            [](double now, std::function<void(std::optional<WeatherNow>)> done) {
                auto& service = WeatherService::shared();
                // The current value is read inside the callback, once the refresh has reported
                // back, and not when it is asked for.
                service.refresh(now, [&service, done = std::move(done)] { done(service.current().get()); });
            },
        .celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); },
        .say =
            [](const std::string& line, PoseCard card) {
                SpeechBubbleCenter::Options options;
                options.card = card;
                options.anchor = [] { return HotkeyTargets::shared().speaker(); };
                SpeechBubbleCenter::shared().say(line, SpeechSource::assistant, std::move(options));
            },
    };
}

}  // namespace kettlemoor
