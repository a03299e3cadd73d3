#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Intents/Calc.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Assistant/Intents/Feeling.hpp"
#include "Kettlemoor/Assistant/Intents/MacTopic.hpp"
#include "Kettlemoor/Assistant/Prompt/SpeechLevel.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

bool politeOf(const ChatRequest& request) { return request.persona.style == tessel::PersonaStyle::polite; }

// A casual line in the persona's level.
std::string spoken(std::string_view casual, bool polite) { return polite ? Jondaet::fix(casual) : std::string(casual); }

std::string stated(const std::string& value, bool polite) {
    return value + (polite ? Banmal::particle(value, "이에요", "예요") : Banmal::particle(value, "이야", "야")) + ".";
}

std::string_view topicWord(MacTopic topic) {
    switch (topic) {
    case MacTopic::cpu: return "CPU";
    case MacTopic::memory: return "메모리";
    case MacTopic::storage: return "저장 공간";
    case MacTopic::battery: return "배터리";
    case MacTopic::heat: return "발열";
    case MacTopic::network: return "네트워크";
    case MacTopic::uptime: return "켜진 시간";
    }
    return "CPU";
}

// The hints and the first fact of the asked topics; a topic this computer gives no reading of
// (no battery in a desktop, no temperature sensor) is named as such.
std::string machineAnswer(const ChatRequest& request, bool polite) {
    const auto [facts, hints] = request.focused();
    std::string text;
    const auto add = [&text](const std::string& sentence) { text += (text.empty() ? "" : " ") + sentence; };
    for (std::size_t i = 0; i < hints.size() && i < 2; ++i) add(AssistantPrompt::natural(hints[i], polite) + ".");
    if (!facts.empty()) add(facts.front() + ".");
    const auto asked = mactopic::asked(request.macQuestion());
    if (asked.size() < tessel::allCases<MacTopic>().size()) {
        for (const MacTopic topic : asked) {
            if (mactopic::focus(request.facts, {}, {topic}).first.empty()) {
                add(spoken(tessel::L("이 컴퓨터에서는 %@ 정보를 읽을 수 없어.", std::string(topicWord(topic))), polite));
            }
        }
    }
    if (text.empty()) return spoken(tessel::L("지금은 이 컴퓨터 상태를 읽지 못했어."), polite);
    return text;
}

// A weather question told from the forecast the request carries, for the day it names (today
// when it names none); none without a forecast or for a day the forecast does not reach.
std::optional<std::string> weatherAnswer(const ChatRequest& request, bool polite) {
    if (!request.weather || assistantintent::realtimeKind(request.question) != assistantintent::RealtimeKind::weather) {
        return std::nullopt;
    }
    return request.weather->answer(polite, assistantintent::dayOffset(request.question).value_or(0));
}

}  // namespace

std::optional<std::string> TemplateEngine::fixed(const ChatRequest& request) {
    const bool polite = politeOf(request);
    switch (request.resolvedIntent()) {
    case AssistantIntent::calc:
        if (const auto worked = Calc::solve(request.question)) return stated(*worked, polite);
        return std::nullopt;
    case AssistantIntent::realtime: {
        const auto kind = assistantintent::realtimeKind(request.question);
        if (kind != assistantintent::RealtimeKind::time && kind != assistantintent::RealtimeKind::date) return std::nullopt;
        return tessel::L("지금은 ") + stated(AssistantPrompt::nowLine(request.now), polite);
    }
    default: return std::nullopt;
    }
}

const std::vector<TemplateEngine::LinePair>& TemplateEngine::cheerLines() {
    static const std::vector<LinePair> lines{
        {"넌 잘하고 있어. 내가 옆에서 응원할게!", "잘하고 계세요. 제가 옆에서 응원할게요!"},
        {"조금만 더 힘내! 거의 다 왔어!", "조금만 더 힘내요! 거의 다 왔어요!"},
        {"오늘도 애쓰는 거 다 알아. 최고야!", "오늘도 애쓰시는 거 다 알아요. 최고예요!"},
        {"천천히 해도 괜찮아. 난 네 편이야!", "천천히 하셔도 괜찮아요. 저는 늘 응원해요!"},
    };
    return lines;
}

const std::vector<TemplateEngine::LinePair>& TemplateEngine::danceLines() {
    static const std::vector<LinePair> lines{
        {"좋아, 춤 간다! 하나 둘, 하나 둘!", "좋아요, 춤 갑니다! 하나 둘, 하나 둘!"},
        {"빙글빙글~ 같이 흔들어 보자!", "빙글빙글~ 같이 흔들어 봐요!"},
        {"신나는 리듬 타고 폴짝폴짝!", "신나는 리듬 타고 폴짝폴짝 뛰어 볼게요!"},
        {"춤추니까 기분이 좋아졌어!", "춤추니까 기분이 좋아졌어요!"},
    };
    return lines;
}

std::string TemplateEngine::offline(const ChatRequest& request) {
    const bool polite = politeOf(request);
    switch (request.resolvedIntent()) {
    case AssistantIntent::mac: return machineAnswer(request, polite);
    case AssistantIntent::inbox: {
        if (request.inbox) return request.inbox->answer(polite, request.now);
        InboxReport empty;
        empty.query = request.inboxQuery();
        return empty.answer(polite, request.now);
    }
    case AssistantIntent::realtime:
        if (const auto weather = weatherAnswer(request, polite)) return *weather;
        return spoken(tessel::L("실시간 정보는 여기서 알 수 없어. 검색이나 관련 앱에서 확인해 봐."), polite);
    default:
        if (const auto* feeling = Feeling::kind(request.question)) {
            return std::string(polite ? feeling->politeAck : feeling->banmalAck) + " " +
                   std::string(polite ? feeling->politeTip : feeling->banmalTip);
        }
        return spoken(tessel::L("그건 이 컴퓨터 안에서는 답하기 어려워. 내 AI를 연결하면 더 잘 답해 줄게."), polite);
    }
}

}  // namespace kettlemoor
