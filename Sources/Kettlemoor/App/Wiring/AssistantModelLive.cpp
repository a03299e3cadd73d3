/*
 * Connects the chat model to the shared services by filling structs of lambdas, with the agent's
 * part built by liveAgent(). The lambdas read settings when they are called, so a switch flipped
 * during a chat counts from the next call. Results that may take time, such as those of the agent,
 * the weather and the calendar, arrive through a done callback. Where a setting rules a service
 * out, the lambda answers at once with an empty value and leaves the service alone.
 */
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"

#include <chrono>
#include <utility>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"
#include "Kettlemoor/Mail/InboxLive.hpp"
#include "Kettlemoor/Assistant/Integrations/AssistantVoice.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Metrics/Commands/SystemSnapshotText.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Kit/HotkeyTargets.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

// The chat model's live services: the program's engines, agent, weather, calendar and bubbles.
namespace kettlemoor {

namespace {

// Takes seconds since the epoch of AgentDate. The cast is explicit because chrono doesn't turn
// floating-point seconds into a coarser whole-number duration by itself.
AgentDate agentDate(double seconds) {
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(seconds)));
}

AssistantModel::Agent liveAgent() {
    return AssistantModel::Agent{
        .active = [] { return AgentCenter::shared().active(); },
        .wants = [](std::string_view question, AssistantIntent intent) { return AgentCenter::wantsAgent(question, intent); },
        .handle =
            [](std::string question, std::vector<ChatTurn> history, tessel::Persona persona, double now,
               std::function<void(AssistantModel::Agent::Messages)> done) {
                auto& center = AgentCenter::shared();
                // ownAI may be unset or may itself return nothing; both end in done(nullopt), and
                // the center is not asked to handle the question.
                auto engine = center.around.ownAI ? center.around.ownAI() : std::nullopt;
                if (!engine) return done(std::nullopt);
                center.handle(std::move(question), std::move(history), std::move(persona), std::move(*engine),
                              agentDate(now), std::move(done));
            },
        .choose = [](int index, std::function<void(std::vector<ChatMessage>)> done) {
            AgentCenter::shared().choose(index, std::move(done));
        },
        .wantsFollowUp = [] { return AgentCenter::shared().wantsFollowUp; },
        .waiting = [](double now) {
            std::vector<AssistantModel::WaitingCard> cards;
            // The model gets the id and whether the action came from the background; the frozen
            // action itself stays with the center.
            for (const FrozenAction& card : AgentCenter::shared().pending.pending(agentDate(now))) {
                cards.push_back({card.id, card.origin == Origin::background});
            }
            return cards;
        },
    };
}

}  // namespace

AssistantModel::Services AssistantModel::Services::live() {
    // A reference to the shared queue, not a local object, so the now lambda can go on using it
    // after live() has returned.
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
            // An empty intent equals neither value, so a call without one is not held back by
            // sharePersonal. With sharing off, an inbox or schedule question gets nullopt even
            // though a provider is set.
            const bool personal = intent == AssistantIntent::inbox || intent == AssistantIntent::schedule;
            if (personal && !store.sharePersonal.get()) return std::nullopt;
            std::string model = store.model(*provider);
            // A reason means that the on-device engine can't be used, and the fallback is then
            // null. Otherwise it is a bare pointer to the shared engine, which the new BYOEngine
            // doesn't own through it.
            ChatEngine* fallback = OnDeviceEngine::unavailableReason() ? nullptr : &OnDeviceEngine::shared();
            return OwnAI{std::make_shared<BYOEngine>(*provider, store.method.get(), model, fallback), *provider,
                         model, store.lastFailure(), std::nullopt};
        },
        .workHours = []() -> std::optional<WorkSchedule> {
            auto hours = AssistantSettings::shared().workHours.get();
            // Work hours are passed on only if greeting at leaving time is among the chosen
            // greetings; otherwise the model sees no schedule at all.
            if (!hours.greet.contains(WorkSchedule::Greet::leave)) return std::nullopt;
            return hours;
        },
        .busyApps = [] { return SystemSnapshotText::busyApps(RunawayTracker::shared()); },
        .weatherOn = [] { return WeatherWindow::shared().on(); },
        .weather =
            [](double now, std::function<void(std::optional<WeatherNow>)> done) {
                auto& service = WeatherService::shared();
                // current() is read inside the callback, so done gets what stands there after the
                // refresh and not the value from before it.
                service.refresh(now, [&service, done = std::move(done)] { done(service.current().get()); });
            },
        .celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); },
        .say =
            [](const std::string& line, PoseCard card) {
                SpeechBubbleCenter::Options options;
                options.card = card;
                // Asks for the speaker each time the anchor is evaluated, not once when the line
                // is said.
                options.anchor = [] { return HotkeyTargets::shared().speaker(); };
                SpeechBubbleCenter::shared().say(line, SpeechSource::assistant, std::move(options));
            },
        .speak =
            [](const std::string& answer) {
                // The voice setting is read for each answer; when it is off, the call does
                // nothing.
                if (AssistantSettings::shared().voice.get()) AssistantVoice::shared().speak(answer);
            },
        .agent = liveAgent(),
        .today = [](double now, std::function<void(Today)> done) {
            auto& settings = AssistantSettings::shared();
            // Both switches are read once and captured by value, so the whole answer uses the same
            // pair even if the user changes one while the calendar is getting ready.
            const bool calendar = settings.calendar.get(), reminders = settings.reminders.get();
            // With both off, done runs before this call returns, and CalendarLink is not touched.
            if (!calendar && !reminders) return done(Today{});
            CalendarLink::shared().ready(now, [now, calendar, reminders, done = std::move(done)] {
                auto& link = CalendarLink::shared();
                Today today;
                today.progress = link.todayProgress(now, reminders);
                today.events = link.todayLines(now, calendar);
                today.reminders = link.todayReminders(now, reminders);
                // Linked means switched on and granted: with the calendar on but full access
                // refused, calendarLinked is false. The same holds for reminders, each with its
                // own access.
                today.calendarLinked = calendar && link.store().fullAccess(CalendarEntity::events);
                today.remindersLinked = reminders && link.store().fullAccess(CalendarEntity::reminders);
                done(std::move(today));
            });
        },
        .inbox = [](const InboxQuery& query) { return InboxLive::report(query, InboxLive::current()); },
    };
}

}  // namespace kettlemoor
