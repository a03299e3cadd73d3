/*
 * Fills the shared assistant model with a made-up conversation and draws the chat, the assistant
 * settings and three speech bubbles in each appearance. The sample texts follow the program's
 * language, and the last answer is produced by the template engine from a sample inbox request, so
 * no live engine is asked for it. The pages read the shared model and stores, so each state has to
 * be set before its picture is taken. A guard declared ahead of those changes runs its clean-up
 * even when a snapshot throws.
 */
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Intents/FactChips.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxReport.hpp"
#include "Kettlemoor/Assistant/Settings/Nudge.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Bubbles/SampleBubble.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

// Raw fact lines in the form chip() takes apart: a label, a colon with a space, the value, and in
// some a bracketed detail.
constexpr std::array<std::string_view, 5> sampleFacts = {
    "CPU: 23.4%",
    "메모리: 66.0% (15.8 GB / 24.0 GB, 압력 보통)",
    "저장 공간: 1.73 TB 남음 (전체 2.00 TB)",
    "배터리: 54% (충전 중)",
    "발열: 보통",
};

// Serves both as the notice inside the conversation and as the failure on the settings page; both
// pass it through L, so the two pictures show the same wording.
constexpr std::string_view pause = "AI가 잠깐 쉬는 중이에요. 조금 뒤에 다시 물어봐 주세요.";

// A fact line as a chip: "메모리: 66.0% (…)" reads "메모리 66.0%".
std::string chip(std::string_view fact) {
    std::string text(fact);
    // The search resumes one past the replaced spot, so it moves forward and ends. "저장 공간: 1.73 TB
    // 남음 (전체 2.00 TB)" first becomes "저장 공간 1.73 TB 남음 (전체 2.00 TB)".
    for (auto at = text.find(": "); at != std::string::npos; at = text.find(": ", at + 1)) text.replace(at, 2, " ");
    // Cutting at the bracket leaves the space before it, which the trim below removes: "저장 공간 1.73
    // TB 남음 " loses its last character. A line without a bracket, such as "발열: 보통", keeps its full
    // length and gives "발열 보통".
    if (const auto open = text.find('('); open != std::string::npos) text.resize(open);
    return FactChips::localize(tessel::text::trimmed(text));
}

// The Korean text, or the English one where the program runs in English.
std::string either(std::string_view korean, std::string_view english) {
    // The language is asked at each call, so nothing is fixed at start-up; the result is an owned
    // string.
    return std::string(appIsEnglish() ? english : korean);
}

ChatMessage message(ChatMessage::Role role, std::string text, std::vector<std::string> chips = {},
                    std::vector<AssistantAction> actions = {}) {
    // fresh() makes the message from role and text; chips and actions are filled in afterwards and
    // stay empty for the user's lines.
    auto shown = ChatMessage::fresh(role, std::move(text));
    shown.chips = std::move(chips);
    shown.actions = std::move(actions);
    return shown;
}

std::vector<ChatMessage> sampleConversation(const AppSettings& settings, double now) {
    std::vector<std::string> chips;
    // Built once and copied into both answers that carry facts, so those two show identical chips.
    for (const auto fact : sampleFacts) chips.push_back(chip(fact));
    using Role = ChatMessage::Role;
    return {
        message(Role::user, either("내 컴퓨터 왜 느려?", "Why is my computer slow?")),
        message(Role::character,
                either("지금 숫자로는 느릴 이유가 딱히 안 보여. CPU도 메모리도 여유 있거든. 오래 켜 뒀으니 한 번 재시동해 "
                       "보는 건 어때?",
                       "I don't see a clear reason in the numbers. CPU and memory both have room. It's been on a "
                       "while, so how about a restart?"),
                chips, {AssistantAction::activityMonitor}),
        message(Role::user, either("저장 공간 정리할 거 있어?", "Anything to clean up in storage?")),
        message(Role::notice, tessel::L(pause)),
        message(Role::character,
                either("저장 공간은 1.73 TB 남았어. 그래도 정리하고 싶으면 클리너에서 같이 보자.",
                       "You have 1.73 TB left. If you still want to tidy up, let's look in the Cleaner together."),
                chips, {AssistantAction::cleaner}),
        message(Role::user, either("문자 온 거 있어?", "Any texts?")),
        message(Role::character, TemplateEngine::offline(DashboardSnapshot::inboxSample(settings, now))),
    };
}

}  // namespace

// Also answers the last question of the sample conversation, which asks the same thing in the same
// words. The time comes from the caller, so one render can use a single moment throughout.
ChatRequest DashboardSnapshot::inboxSample(const AppSettings& settings, double now) {
    ChatRequest request;
    request.persona = AssistantModel::persona(settings, AssistantSettings::shared());
    request.question = either("문자 온 거 있어?", "Any texts?");
    request.maxCharacters = AssistantPrompt::maxAnswer();
    request.intent = AssistantIntent::inbox;
    request.now = now;
    // inboxQuery() is called on the half-filled request, so this stays below the lines that set
    // the question, the intent and the time; moved above them, it would work on a request without
    // those values.
    request.inbox = InboxReport::made({either("14:05 문자 엄마: 저녁 먹었어? 오늘 늦게 와?", "14:05 문자 Mom: Did you have dinner?"),
                                       either("13:40 문자 김서연: 10분 늦어요", "13:40 문자 Emily Carter: Running late")},
                                      request.inboxQuery(), now);
    return request;
}

void DashboardSnapshot::renderAssistant(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to) {
    // The static entry wraps the program's settings in a run; the member function below then draws
    // through that run's shared_ and hooks_.
    DashboardRenderRun::program(settings).renderAssistant(monitor, to);
}

void DashboardRenderRun::renderAssistant(SystemMonitor& monitor, const std::filesystem::path& to) {
    auto& model = AssistantModel::shared();
    auto& byo = BYOStore::shared();
    struct CleanUp {
        AssistantModel& model;
        BYOStore& byo;
        AssistantSettings& assistant = AssistantSettings::shared();
        // Read when the guard is made, through the reference declared above it. The guard
        // therefore has to exist before the frequency is set to rarely below, or it would put back
        // the sample value.
        const NudgeFrequency nudges = assistant.nudges.get();
        ~CleanUp() {
            model.clear();
            QARender::fullHeight = false;
            byo.provider.set(std::nullopt);
            byo.setLastFailure(std::nullopt);
            assistant.nudges.set(nudges);
        }
    } cleanUp{model, byo};

    model.messages.set(sampleConversation(shared_.settings, hooks_.now()));
    cleanUp.assistant.nudges.set(NudgeFrequency::rarely);

    // A new view is made for every picture, after the caller has set the stores, and it lives
    // until the snapshot is done.
    const auto draw = [&](bool onSettings, const std::string& screen, const Appearance& appearance) {
        AssistantView page(monitor, shared_.settings, model, [] {}, onSettings, {});
        snapshotView(page.body(), screen, appearance, to);
    };
    struct Variant {
        std::string_view name;
        std::optional<BYOProvider> provider;
        std::optional<std::string> failure;
    };
    // The two ends of the settings page: no provider and no failure, then a provider together with
    // a failure message.
    const Variant variants[] = {
        {"plain", std::nullopt, std::nullopt},
        {"full", BYOProvider::claude, tessel::L(pause)},
    };
    const InboxItem fromMom{InboxItem::Kind::message, either("엄마", "Mom"),
                            either("저녁 먹었어? 오늘 늦게 와? 반찬 해 놨어", "Did you have dinner? Coming home late today?"),
                            hooks_.now(), std::nullopt, std::nullopt};
    // The texts are made once, ahead of the appearance loop, so each bubble says the same in every
    // appearance. The first part is the start of the file name; the appearance's word completes
    // it.
    const std::pair<std::string_view, std::string> bubbles[] = {
        {"bubble-", Nudge{Nudge::BatteryLow{9}}.templatePairs().front().casual},
        {"bubble-short-", Nudge{Nudge::Calendar{either("디자인 리뷰", "Design review"), 10, ""}}.templates(false).front()},
        {"bubble-inbox-", InboxLine::line({fromMom}, false).value_or("")},
    };
    for (const auto& appearance : appearances) {
        // Set at the top of each pass because the bubbles at its end are drawn with it off.
        QARender::fullHeight = true;
        draw(false, "assistant-chat", appearance);
        for (const auto& variant : variants) {
            // Provider and failure are written for both variants, empty values included: in the
            // next appearance "plain" has to wipe what "full" left behind.
            byo.provider.set(variant.provider);
            byo.method.set(BYOSettings::Method::api);
            byo.setLastFailure(variant.failure);
            draw(true, "assistant-settings-" + std::string(variant.name), appearance);
        }
        QARender::fullHeight = false;
        for (const auto& [stem, text] : bubbles) {
            hooks_.snapshot(sampleBubble(text).body(), appearance.name,
                            to / (std::string(stem) + std::string(appearance.word) + ".png"));
        }
    }
}

}  // namespace kettlemoor
