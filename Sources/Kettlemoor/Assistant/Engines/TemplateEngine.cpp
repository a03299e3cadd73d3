#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Intents/Calc.hpp"
#include "Kettlemoor/Assistant/Intents/FactChips.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Assistant/Intents/Feeling.hpp"
#include "Kettlemoor/Assistant/Intents/MacTopic.hpp"
#include "Kettlemoor/Assistant/Prompt/SpeechLevel.hpp"
#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

using tessel::L;

bool politeOf(const ChatRequest& request) { return request.persona.style == tessel::PersonaStyle::polite; }

// A casual line in the persona's level.
std::string spoken(std::string_view casual, bool polite) { return polite ? Jondaet::fix(casual) : std::string(casual); }

std::string stated(const std::string& value, bool polite) {
    return value + (polite ? particle(value, "이에요", "예요") : particle(value, "이야", "야")) + ".";
}

std::string topicWord(MacTopic topic) {
    switch (topic) {
    case MacTopic::cpu: return "CPU";
    case MacTopic::memory: return L("메모리");
    case MacTopic::storage: return L("저장 공간");
    case MacTopic::battery: return L("배터리");
    case MacTopic::heat: return L("발열");
    case MacTopic::network: return L("네트워크");
    case MacTopic::uptime: return L("켜진 시간");
    }
    return "CPU";
}

bool inEnglish(const ChatRequest& request) { return request.language == tessel::Language::english; }

// How a reading of the numbers is said: its English sentence, or the Korean note in the
// persona's speech level.
std::string hintSaid(const std::string& hint, const ChatRequest& request, bool polite) {
    return inEnglish(request) ? L(hint) : AssistantPrompt::natural(hint, polite);
}

// The hints and the first fact of the asked topics; a topic this computer gives no reading of
// (no battery in a desktop, no temperature sensor) is named as such.
std::string machineAnswer(const ChatRequest& request, bool polite) {
    const auto [facts, hints] = request.focused();
    std::string text;
    const auto add = [&text](const std::string& sentence) { text += (text.empty() ? "" : " ") + sentence; };
    for (std::size_t i = 0; i < hints.size() && i < 2; ++i) add(hintSaid(hints[i], request, polite) + ".");
    if (!facts.empty()) add(FactChips::localize(facts.front()) + ".");
    const auto asked = mactopic::asked(request.macQuestion());
    if (asked.size() < tessel::allCases<MacTopic>().size()) {
        for (const MacTopic topic : asked) {
            if (mactopic::focus(request.facts, {}, {topic}).first.empty()) {
                add(spoken(L("이 컴퓨터에서는 %@ 정보를 읽을 수 없어.", topicWord(topic)), polite));
            }
        }
    }
    if (text.empty()) return spoken(L("지금은 이 컴퓨터 상태를 읽지 못했어."), polite);
    return text;
}

std::string commaJoined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Today's events and to-dos the request carries. Without the calendar it says what reading it
// takes and where that is switched on, by the names the settings page shows.
std::string scheduleAnswer(const ChatRequest& request, bool polite) {
    constexpr std::string_view todoHead = "할 일:";
    if (!request.calendarLinked) {
        return polite ? L("오늘 일정은 캘린더를 읽어야 알 수 있어요. 비서 설정의 '연동'에서 '캘린더 일정 알림'을 켜시면 "
                          "Evolution Data Server 캘린더에 있는 오늘 일정을 알려 드릴게요.")
                      : L("오늘 일정은 캘린더를 읽어야 알 수 있어. 비서 설정의 '연동'에서 '캘린더 일정 알림'을 켜면 "
                          "Evolution Data Server 캘린더에 있는 오늘 일정을 알려 줄게.");
    }
    std::vector<std::string> events, todos;
    for (const std::string& line : request.personal) {
        if (line.starts_with(todoHead)) {
            todos.push_back(tessel::text::trimmed(std::string_view(line).substr(todoHead.size())));
        } else {
            events.push_back(line);
        }
    }
    std::string text = events.empty() ? (polite ? L("오늘 남은 일정은 없어요.") : L("오늘 남은 일정은 없어."))
                                      : (polite ? L("오늘 남은 일정이에요: %@.", commaJoined(events))
                                                : L("오늘 남은 일정이야: %@.", commaJoined(events)));
    if (request.remindersLinked && !todos.empty()) {
        text += " " + (polite ? L("할 일도 있어요: %@.", commaJoined(todos)) : L("할 일도 있어: %@.", commaJoined(todos)));
    }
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
        return L("지금은 ") + stated(AssistantPrompt::nowLine(request.now), polite);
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
    case AssistantIntent::schedule: return scheduleAnswer(request, polite);
    case AssistantIntent::cheer:
    case AssistantIntent::dance: {
        const bool cheer = request.resolvedIntent() == AssistantIntent::cheer;
        const LinePair& pair = LinePick::pick(cheer ? "chat.cheer" : "chat.dance", cheer ? cheerLines() : danceLines());
        return L(polite ? pair.polite : pair.casual);
    }
    case AssistantIntent::inbox: {
        if (request.inbox) return request.inbox->answer(polite, request.now);
        InboxReport empty;
        empty.query = request.inboxQuery();
        return empty.answer(polite, request.now);
    }
    case AssistantIntent::realtime:
        if (const auto weather = weatherAnswer(request, polite)) return *weather;
        return spoken(L("실시간 정보는 여기서 알 수 없어. 검색이나 관련 앱에서 확인해 봐."), polite);
    default:
        if (const auto* feeling = Feeling::kind(request.question)) {
            return L(polite ? feeling->politeAck : feeling->banmalAck) + " " +
                   L(polite ? feeling->politeTip : feeling->banmalTip);
        }
        return spoken(L("그건 이 컴퓨터 안에서는 답하기 어려워. 비서 설정의 'AI 엔진'에서 내 AI를 연결하면 더 잘 답해 줄게."),
                      polite);
    }
}

}  // namespace kettlemoor
