// Assistant/Intents holds intent routing, arithmetic, feelings, machine-topic answers.
#include "Kettlemoor/Assistant/Intents/AssistantAction.hpp"

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// The entries are lower case because suggest compares them with the lower-cased question. Korean
// ones are mostly stems, so that different endings still match.
const textmatch::Words slownessWords = {"느려", "버벅", "렉", "cpu", "바빠", "뜨거", "발열", "팬",
                                        "slow", "lag", "busy", "heat"};
const textmatch::Words storageWords = {"용량", "저장", "공간", "정리", "디스크", "캐시",
                                       "storage", "space", "disk", "clean", "cache"};
const textmatch::Words securityWords = {"보안", "해킹", "바이러스", "악성", "털렸",
                                        "security", "hack", "virus", "malware"};

}  // namespace

// The switch has no default, which lets the compiler warn when a new action lacks a name; the
// return after it only serves a value outside the enum.
std::string_view rawValue(AssistantAction action) {
    switch (action) {
        case AssistantAction::cleaner: return "cleaner";
        case AssistantAction::activityMonitor: return "activityMonitor";
        case AssistantAction::security: return "security";
    }
    return "cleaner";
}

std::string title(AssistantAction action) {
    switch (action) {
        case AssistantAction::cleaner: return tessel::L("클리너 열기");
        case AssistantAction::activityMonitor: return tessel::L("시스템 모니터 열기");
        case AssistantAction::security: return tessel::L("보안 점검 열기");
    }
    return {};
}

// Each action has its own independent test, so one question can bring several buttons and an
// ordinary one brings none. A question with "정리" asked at a load of 0.85 gives the activity
// monitor first, then the cleaner.
std::vector<AssistantAction> AssistantActions::suggest(std::string_view question, std::optional<double> cpu,
                                                       std::optional<double> diskFreeFraction) {
    const std::string lowered = textmatch::lower(question);
    std::vector<AssistantAction> actions;
    // Load is a share of 1, not a percentage. A missing reading adds nothing, and the words alone
    // still decide.
    if (textmatch::containsAny(lowered, slownessWords) || (cpu && *cpu >= 0.8)) {
        actions.push_back(AssistantAction::activityMonitor);
    }
    // Exactly 0.1 free does not trigger the offer, 0.09 does.
    if (textmatch::containsAny(lowered, storageWords) || (diskFreeFraction && *diskFreeFraction < 0.1)) {
        actions.push_back(AssistantAction::cleaner);
    }
    if (textmatch::containsAny(lowered, securityWords)) actions.push_back(AssistantAction::security);
    return actions;
}

}  // namespace kettlemoor
