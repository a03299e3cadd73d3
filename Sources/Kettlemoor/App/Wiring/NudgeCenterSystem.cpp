/*
 * Supplies the nudge centre with its live surroundings: a function that reads the machine, a
 * worker pool for background work, and hooks for settings, speech, phone pushes, the morning
 * fortune and the AI that writes lines. The hooks read the settings each time they are called, so
 * a changed switch counts from the next call without rebuilding the centre. Speech and the morning
 * fortune share one test for quiet, which holds them back while bubbles are muted or the screen
 * may be shared.
 */
#include <time.h>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/App/Wiring/PhonePushes.hpp"
#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"
#include "Kettlemoor/Assistant/Nudges/NudgeWriter.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Kettlemoor/Metrics/Samplers/BatterySampler.hpp"
#include "Kettlemoor/Metrics/Samplers/CPUSampler.hpp"
#include "Kettlemoor/Metrics/Samplers/ThermalSampler.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/Clock.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

namespace {

NudgeRules::Reading readMachine() {
    // Only one read runs at a time (the centre waits for each), so the samplers need no lock.
    static BatterySampler battery(NudgeCenter::root);
    static ThermalSampler thermal(NudgeCenter::root);
    // Static, so each read goes on with the same samplers and whatever they keep from the read
    // before.
    static CPUSampler cpu(platform::SystemClock::shared(), NudgeCenter::root);
    NudgeRules::Reading reading;
    reading.now = platform::SystemClock::shared().now();
    const time_t seconds = static_cast<time_t>(reading.now);
    struct tm local {};
    // localtime_r fills the buffer given here; localtime would use a shared one, which does not
    // suit work that may run on a pool thread.
    localtime_r(&seconds, &local);
    // Minutes since local midnight: 14:30 gives 14 * 60 + 30 = 870.
    reading.minute = local.tm_hour * 60 + local.tm_min;
    // tm_wday counts from Sunday as 0, so Sunday becomes 1 and Saturday 7.
    reading.weekday = local.tm_wday + 1;
    reading.day = WorkHours::day(reading.now);
    // Without battery stats both fields keep the defaults of Reading.
    if (const auto stats = battery.sample(reading.now)) {
        reading.battery = stats->percent;
        // A plugged-in machine counts as charging even when its battery takes no charge.
        reading.charging = stats->isPluggedIn || stats->isCharging;
    }
    const ThermalState heat = thermal.sample();
    reading.hot = heat == ThermalState::serious || heat == ThermalState::critical;
    const CPUStats used = cpu.sample();
    reading.cpu = used.user + used.system;
    return reading;
}

// Three kinds of nudge have a phone event; the others give nullopt, and the push hook then sends
// nothing.
std::optional<PhoneEvent> phoneEvent(const Nudge& nudge) {
    if (std::holds_alternative<Nudge::BatteryLow>(nudge.kind)) return PhoneEvent::batteryLow;
    if (std::holds_alternative<Nudge::Hot>(nudge.kind)) return PhoneEvent::hot;
    if (std::holds_alternative<Nudge::TaskDone>(nudge.kind)) return PhoneEvent::taskDone;
    return std::nullopt;
}

tessel::Persona persona() { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); }

// The user's own AI while it writes the lines and can be reached: the provider chosen for the
// chat, and on the command-line road its program found where the chat looks for it.
NudgeCenter::Writer aiWriter() {
    // An empty Writer means that no AI is on hand; each early return here gives one.
    if (!AssistantSettings::shared().aiNudges.get()) return {};
    const BYOStore& store = BYOStore::shared();
    const auto provider = store.provider.get();
    if (!provider) return {};
    // Shared, because the returned closure must keep the engine alive after this function ends,
    // and std::function needs a closure it can copy.
    auto engine = std::make_shared<BYOEngine>(*provider, store.method.get(), store.model(*provider));
    if (store.method.get() == BYOSettings::Method::cli && !engine->programPath()) return {};
    engine->timeout = NudgeWriter::timeLimit;
    engine->transport = BYOAPIClient::sessionTransport(NudgeWriter::timeLimit);
    // The persona is fixed when the writer is made, while the language is read at each call.
    return [engine, speaker = persona()](const std::string& setLine, double now) {
        const auto ask = [&engine](const std::string& instructions, const std::string& prompt) {
            return engine->reply(instructions, prompt);
        };
        return NudgeWriter::write(ask, speaker, appLanguage(), setLine, now);
    };
}

bool quiet() { return SpeechBubbleCenter::shared().isMuted() || DriftX11Desk::shared().screenMaybeShared(); }

}  // namespace

NudgeCenter& NudgeCenter::shared() {
    static NudgeCenter center(
        platform::MainQueue::shared(),
        [](std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); }, readMachine,
        Hooks{
            .choice =
                [] {
                    const AssistantSettings& a = AssistantSettings::shared();
                    return NudgeRules::Choice{a.nudges.get(), a.mutedUntil.get(), a.workHours.get()};
                },
            .polite = [] { return persona().style == tessel::PersonaStyle::polite; },
            .lines = [] { return AssistantSettings::shared().lines.get(); },
            .runaway = []() -> std::optional<std::string> {
                // The processes are followed only while nudges may be said. The hold is never
                // destroyed: at exit the tracker may be gone before it.
                static auto* held = new std::shared_ptr<void>();
                if (AssistantSettings::shared().nudges.get() == NudgeFrequency::off) {
                    held->reset();
                    return std::nullopt;
                }
                RunawayTracker& tracker = RunawayTracker::shared();
                // The hold from need() is kept across calls, so it is taken again only after an
                // off setting has released it.
                if (!*held) *held = tracker.need();
                const auto found = RunawayRules::candidates(tracker.histories(), platform::SystemClock::shared().uptime(),
                                                            tracker.context());
                if (found.empty()) return std::nullopt;
                return found.front().name;
            },
            .say =
                [](const std::string& line) {
                    // False means that the line was not said.
                    if (quiet()) return false;
                    SpeechOptions options;
                    options.aloud = true;
                    options.closable = true;
                    options.anchor = friendSpeaker();
                    return SpeechBubbleCenter::shared().say(line, SpeechSource::assistant, std::move(options));
                },
            .push =
                [](const Nudge& nudge, const std::string& line) {
                    if (const auto event = phoneEvent(nudge)) PhonePushes::pushIfChosen(*event, line);
                },
            .morning =
                [](const NudgeRules::Reading& reading) {
                    const AssistantSettings& a = AssistantSettings::shared();
                    const auto store = AppDefaults::store();
                    // Mornings end at noon: 11:59 is minute 719 and passes, 12:00 is 720 and
                    // returns.
                    if (!a.fortuneMorning.get() || reading.minute >= 12 * 60) return;
                    // Equal days mean that today's fortune was shown already. This hook only reads
                    // the key; the store travels on in the Teller.
                    if (store->string("fortune.shown") == reading.day) return;
                    // An empty mutedUntil, or one already past, does not hold the fortune back.
                    if ((a.mutedUntil.get() && reading.now < *a.mutedUntil.get()) || quiet()) return;
                    Fortune::show(false, false, reading.now,
                                  Fortune::Teller{store, SpeechBubbleCenter::shared(),
                                                  [] { SocialBus::shared().shareNote(); }, friendSpeaker()});
                },
            .writer = aiWriter,
        });
    return center;
}

}  // namespace kettlemoor
