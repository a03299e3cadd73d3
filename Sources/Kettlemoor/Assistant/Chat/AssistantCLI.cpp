// Assistant/Chat holds the chat model, its messages, the assistant centre, --assistant-ask.
#include "Kettlemoor/Assistant/Chat/AssistantCLI.hpp"

#include <chrono>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include "Kettlemoor/Assistant/Intents/AssistantAnswer.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"
#include "Kettlemoor/Assistant/Engines/Pivot.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayTracker.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Metrics/Commands/SystemSnapshotText.hpp"
#include "Kettlemoor/Services/Commands/Arguments.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/StopOnSignals.hpp"

namespace kettlemoor {

namespace {

constexpr std::string_view characterName = "마를로";

// Splits an option's value at each bar and drops empty pieces; a missing option gives an empty
// list. For "a||b" the pieces are "a", an empty one that is skipped, and "b".
std::vector<std::string> listOf(const Arguments& arguments, std::string_view option) {
    std::vector<std::string> items;
    const auto value = arguments.valueAfter(option);
    if (!value) return items;
    std::size_t start = 0;
    // Equality is allowed because a trailing bar leaves start at the size: for "a|" start becomes
    // 2, substr(2) is a valid empty string, and the loop then ends at the break.
    while (start <= value->size()) {
        const auto bar = value->find('|', start);
        std::string piece = value->substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!piece.empty()) items.push_back(std::move(piece));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return items;
}

void print(std::ostream& out, std::string_view block) { out << block << '\n'; }

// Fills the request in dependency order: the inbox step at the end asks the request for its intent
// and query, so the question, the link flags and the time are set before it.
ChatRequest requestFrom(const Arguments& arguments, const std::string& question, const AssistantCLI::Services& services) {
    ChatRequest request;
    const auto style = arguments.valueAfter("--style");
    request.persona.name = characterName;
    // An unknown style name falls back to friendly, the same as no style at all, rather than
    // ending in a usage error.
    request.persona.style = style ? tessel::fromRawValue<tessel::PersonaStyle>(*style).value_or(tessel::PersonaStyle::friendly)
                                  : tessel::PersonaStyle::friendly;
    for (auto& text : listOf(arguments, "--history")) request.history.push_back({std::move(text), ""});
    // Added after the --history questions, so the immediately preceding question is the last
    // entry. The second field stays empty because these options carry questions without answers.
    if (const auto previous = arguments.valueAfter("--previous")) request.history.push_back({*previous, ""});

    // Absent and empty differ here: no --busy leaves this unset and the applications get measured,
    // while --busy with an empty text gives an empty list that is reported as it is.
    std::optional<std::vector<std::string>> busy;
    if (arguments.has("--busy")) busy = listOf(arguments, "--busy");
    auto machine = services.measure(busy);
    request.facts = std::move(machine.facts);
    request.hints = std::move(machine.hints);
    request.personal = listOf(arguments, "--personal");
    request.question = question;
    request.maxCharacters = AssistantPrompt::maxAnswer();
    // Giving personal lines implies a linked calendar, so --calendar-on is needed only to try the
    // linked state with no lines.
    request.calendarLinked = arguments.has("--calendar-on") || !request.personal.empty();
    request.remindersLinked = request.calendarLinked;
    // The option is a plain switch for this fixed schedule; no hours are read from the command
    // line.
    if (arguments.has("--work-hours")) request.workHours = WorkSchedule{540, 720, 1080, {2, 3, 4, 5, 6}, {WorkSchedule::Greet::leave}};
    request.now = services.now();
    // Inbox lines are ignored when the question resolves to another intent.
    if (arguments.has("--inbox") && request.resolvedIntent() == AssistantIntent::inbox) {
        request.inbox = InboxReport::made(listOf(arguments, "--inbox"), request.inboxQuery(), request.now);
    }
    return request;
}

int answerLine(const ChatRequest& request, std::ostream& out, const AssistantCLI::Services& services) {
    const double start = services.elapsed();
    const auto line = OnDeviceEngine::shared().line(request.persona, request.question);
    if (!line.text) {
        print(out, "== 오류: " + line.failure);
        return 1;
    }
    print(out, fmt::format("== 원문 ({:.2f}초)\n", services.elapsed() - start) + *line.text);
    print(out, "== 화면\n" + AssistantPrompt::clean(*line.text, request.persona, 120, nullptr));
    return 0;
}

// Takes its own copy of the request because choosing a provider changes the answer limit and the
// strong flag.
int answerQuestion(ChatRequest request, const Arguments& arguments, std::ostream& out,
                   const AssistantCLI::Services& services) {
    ChatEngine* engine = &OnDeviceEngine::shared();
    // Owns the provider's engine until the function returns; engine is a plain pointer to either
    // this one or the shared on-device engine.
    std::unique_ptr<ChatEngine> own;
    if (const auto named = arguments.valueAfter("--engine")) {
        // Removing "-cli" lets "claude-cli" and "claude" name the same provider. A name that
        // matches none leaves the on-device engine in place.
        if (const auto provider = tessel::fromRawValue<BYOProvider>(textmatch::replacingAll(*named, "-cli", ""))) {
            own = services.ownEngine(*provider, std::string(defaultModel(*provider)));
            engine = own.get();
            // Both fields are set before compose, so the prompt printed here reflects them. It
            // comes in addition to the one run has already printed.
            request.strong = true;
            request.maxCharacters = AssistantPrompt::strongAnswer();
            print(out, "== 엔진: 내 AI 연결 " + std::string(displayName(*provider)) + " CLI\n== 프롬프트(강한 모델)\n" +
                           AssistantPrompt::compose(request));
        }
    }
    const double start = services.elapsed();
    const AssistantAnswer result = AssistantAnswer::make(request, *engine);
    if (result.error) {
        // A failed engine still leaves a text to show, printed under the error as the basic
        // answer, but the status is 1 so a script can tell.
        print(out, "== 오류: " + result.error->message() + "\n== 기본 답변\n" + result.text);
        return 1;
    }
    print(out, fmt::format("== 원문 ({:.2f}초)\n", services.elapsed() - start) +
                   result.raw.value_or("(고정 답변, 모델 안 씀)"));
    print(out, "== 화면\n" + result.text);
    return 0;
}

}  // namespace

const std::string& AssistantCLI::usage() {
    static const std::string text =
        "사용법: Kettlemoor --assistant-ask \"질문\" [--style friendly|calm|shy|proud|bright|polite] [--nudge] "
        "[--personal \"a|b\"] [--inbox \"a|b\"] [--previous \"앞 질문\"] [--history \"q1|q2\"] [--busy \"a|b\"] "
        "[--calendar-on] [--work-hours] [--intent-debug]";
    return text;
}

// Runs in stages that can each end the mode: no question stops before anything is measured, and
// --intent-debug stops after the route is known but before an engine is asked. The prompt is
// printed ahead of the answer, so it can be read even when the engine fails.
int AssistantCLI::run(const Arguments& arguments, std::ostream& out, std::ostream& err, const Services& services) {
    const auto question = arguments.valueAfter("--assistant-ask");
    if (!question) {
        err << usage() << '\n';
        return 2;
    }
    const ChatRequest request = requestFrom(arguments, *question, services);
    // Asked here just to label the route; the answer itself is made later by answerQuestion.
    const bool fixed = TemplateEngine::fixed(request).has_value();
    print(out, "== 의도: " + std::string(rawValue(request.resolvedIntent())) + (fixed ? " (고정 답변)" : ""));
    if (arguments.has("--intent-debug")) return 0;

    if (Pivot::applies(request)) print(out, "== 영어 경유: 영어로 답을 얻은 뒤 캐릭터 말투로 옮김");
    const auto reason = OnDeviceEngine::unavailableReason();
    print(out, "== 엔진: " + reason.value_or("온디바이스") + "\n== 지시문\n" +
                   AssistantPrompt::instructions(request.persona, false, request.language) +
                   "\n== 프롬프트\n" + AssistantPrompt::compose(request));
    // The user's own AI program, when it answers, stops with this mode whichever way it is told to end.
    const platform::StopOnSignals stopping;
    // --nudge takes precedence over --engine, since answerLine always uses the on-device engine.
    if (arguments.has("--nudge")) return stopping.status(answerLine(request, out, services));
    return stopping.status(answerQuestion(request, arguments, out, services));
}

AssistantCLI::Services AssistantCLI::Services::live() {
    Services services;
    services.measure = [](const std::optional<std::vector<std::string>>& busy) {
        SystemMonitor monitor(1, platform::MainQueue::shared());
        // This first reading is thrown away; it serves as the starting point for the one taken a
        // second later.
        monitor.sampleNow();
        RunawayTracker& tracker = RunawayTracker::shared();
        // Given applications replace the tracker's findings, so it is not sampled at all. The
        // pause stays, because the monitor's two readings need it.
        if (!busy) tracker.sample();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (!busy) tracker.sample();
        const SystemSnapshot snapshot = monitor.sampleNow();
        return Machine{SystemSnapshotText::lines(snapshot, busy ? busy : SystemSnapshotText::busyApps(tracker)),
                       SystemSnapshotText::verdicts(snapshot)};
    };
    services.ownEngine = [](BYOProvider provider, const std::string& model) -> std::unique_ptr<ChatEngine> {
        // The provider's engine gets the on-device engine to fall back on when that one is
        // available, and a null pointer otherwise.
        ChatEngine* fallback = OnDeviceEngine::unavailableReason() ? nullptr : &OnDeviceEngine::shared();
        return std::make_unique<BYOEngine>(provider, BYOSettings::Method::cli, model, fallback);
    };
    services.now = [] { return platform::MainQueue::shared().clock().now(); };
    // A steady clock keeps the printed durations right when the wall time is adjusted. Its
    // starting point is arbitrary, so only differences between two calls mean anything.
    services.elapsed = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    return services;
}

}  // namespace kettlemoor
