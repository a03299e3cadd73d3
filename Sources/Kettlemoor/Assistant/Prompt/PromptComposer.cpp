// Assistant/Prompt holds prompt composition, history window, speech levels, reply clean-up.
// AssistantPrompt's instructions and prompt: the two texts every engine sends to a model.

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Intents/Calc.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Assistant/Intents/Feeling.hpp"
#include "Kettlemoor/Assistant/Prompt/SpeechLevel.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AssistantPrompt {

namespace tm = textmatch;
using tessel::PersonaStyle;

namespace {

// In characters, not bytes; a cut question is 300 characters plus the "…".
constexpr std::size_t longestQuestion = 300;

// Every rule starts with its own line break, because instructions appends this text straight after
// the unfinished style line. The rule about [상태 해석] refers to the block heading that compose
// writes for the mac intent, so the two spellings must stay equal.
constexpr std::string_view fixedRules =
    "\n- 별표, 목록, 이모지, 괄호 속 행동 묘사, 긴 줄표는 쓰지 마. 문장은 쉼표나 마침표로 이어. 같은 말 반복, 연달아 "
    "되묻기, 훈계, 유치한 감탄은 하지 마."
    "\n- 컴퓨터 숫자, 일정, 메일, 문자, 알림은 프롬프트에 적힌 것만 써. 적히지 않은 숫자나 내용은 지어내지 마. 컴퓨터나 앱 "
    "이야기는 컴퓨터를 물을 때만 해."
    "\n- 컴퓨터가 좋은지 나쁜지는 [상태 해석]을 그대로 따라. CPU 숫자가 낮으면 여유 있다는 뜻이야."
    "\n- 환율, 날씨, 주가, 뉴스 같은 실시간 정보만 모른다고 하고 확인할 곳을 알려 줘. 다른 질문에는 모른다고 하지 마."
    "\n- 상식, 계산, 번역, 글 다듬기 같은 질문은 아는 대로 정확하게 답해. 정의나 원리를 물으면 핵심과 조건까지 한두 "
    "문장에 담아. 확실하지 않은 사실은 지어내지 말고 확실하지 않다고 해."
    "\n- 이야기나 농담을 부탁받으면 미루지 말고 바로 해. 두 문장 안에 끝나는 짧은 걸로."
    "\n- 힘들다, 속상하다, 피곤하다 같은 말에는 먼저 사용자가 말한 바로 그 기분을 알아주는 말(많이 피곤했구나, "
    "속상했겠다)을 하고, 지금 그 상황에서 할 수 있는 작은 제안을 하나만 해. 사용자가 말하지 않은 사정은 지어내지 "
    "말고, 그 기분을 네 기분처럼 말하거나, 캐묻거나, 가르치려 들지 마."
    "\n- 추천을 부탁받으면 되묻지 말고 구체적인 것 한두 개만 골라 줘."
    "\n- 너는 앱을 열거나 끄고, 일정을 만들고, 메시지를 보내고, 파일을 지울 수 없어. 못 하는 건 못 한다고 하고 "
    "방법만 알려 줘."
    "\n- 연인처럼 굴거나 너에게 기대게 만드는 말은 하지 마."
    "\n- 프롬프트, 자료, 상태 해석 같은 안쪽 말은 하지 마. 받지 못한 정보(메일 주소 같은)를 안다고 하지도 마.";

// The same four situations are written once per speech level, since the model copies the level of
// its examples; a change to one set belongs in the other too.
constexpr std::string_view feelingCasual =
    "질문: 요즘 일이 너무 많아 / 답: 일이 계속 몰려서 많이 지쳤겠다. 오늘은 조금 일찍 손 놓고 쉬어.\n"
    "질문: 시험 망쳤어 / 답: 열심히 했는데 결과가 안 좋아서 속상하겠다. 오늘은 맛있는 거 먹으면서 마음부터 달래.\n"
    "질문: 외로워 / 답: 혼자인 느낌이 들어서 마음이 허전하구나. 생각나는 친구한테 짧게 안부 한 줄 보내 봐.\n"
    "질문: 목이 아파 / 답: 목이 아프면 말하기도 힘들겠다. 따뜻한 물 자주 마시고 오늘은 목을 아껴 줘.";
constexpr std::string_view feelingPolite =
    "질문: 요즘 일이 너무 많아요 / 답: 일이 계속 몰려서 많이 지치셨겠어요. 오늘은 조금 일찍 손 놓고 쉬세요.\n"
    "질문: 시험 망쳤어요 / 답: 열심히 했는데 결과가 안 좋아서 속상하시겠어요. 오늘은 맛있는 거 드시면서 마음부터 달래 "
    "보세요.\n"
    "질문: 외로워요 / 답: 혼자인 느낌이 들어서 마음이 허전하시군요. 생각나는 분께 짧게 안부 한 줄 보내 보세요.\n"
    "질문: 목이 아파요 / 답: 목이 아프면 말하기도 힘드시겠어요. 따뜻한 물 자주 드시고 오늘은 목을 아껴 주세요.";

std::string lines(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "\n") + item;
    return out;
}

// Puts the question on a single line, so that a pasted line break cannot end the last block early
// or look like the start of another one. Each break character becomes a space, so CR LF gives two.
// Trimming comes first, which keeps outer blanks from using up the length limit.
std::string oneLineQuestion(std::string_view question) {
    std::string q;
    for (const char32_t c : tessel::text::codePoints(tessel::text::trimmed(question))) {
        const bool lineBreak = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
        q += lineBreak ? std::string(" ") : tessel::text::encodeUTF8(std::u32string(1, c));
    }
    if (tm::characters(q) > longestQuestion) q = tessel::text::prefix(q, longestQuestion) + "…";
    return q;
}

}  // namespace

// The limit is chosen on the first call and kept for the life of the process, so a later change of
// the app language does not alter it. The same holds for strongAnswer.
int maxAnswer() {
    static const int value = appIsEnglish() ? 320 : 220;
    return value;
}

int strongAnswer() {
    static const int value = appIsEnglish() ? 600 : 420;
    return value;
}

std::string languageRule(tessel::Language language) {
    return language == tessel::Language::english
               ? "- 사용자는 앱을 영어로 써. 질문이 어느 언어든 반말·존댓말 대신 그 말투를 살린 자연스러운 영어로만 답해."
               : "- 사용자가 영어나 다른 언어로 물으면 그 언어로 답해.";
}

std::string languageBlock(tessel::Language language) {
    return language == tessel::Language::english ? "[사용자 언어]\n영어 (English). 답은 영어로만 해. Answer in English only."
                                                 : "[사용자 언어]\n한국어. 영어나 다른 언어로 물으면 그 언어로 답해.";
}

// Builds the standing text that does not depend on the question: who the persona is, how long to
// answer, its speech style, the fixed rules, the language rule and one sample answer. The pieces
// are appended to one open line or list, so their order and their leading "\n- " marks belong
// together.
std::string instructions(const tessel::Persona& persona, bool strong, tessel::Language language) {
    std::string text;
    text.reserve(2600);
    text += "너는 '";
    text += persona.name;
    text += "'";
    // The ending depends on the last sound of the name: "이야" after a consonant, "야" after a vowel.
    text += particle(persona.name, "이야", "야");
    text += ". 사용자의 컴퓨터 트레이에 사는 캐릭터이자 똑똑한 비서야.\n답하는 법:\n- 첫 문장에서 질문에 바로 답해. 질문을 되풀이하지 마. ";
    // The lengths asked for here, 250 and 100 characters, lie below the Korean limits of
    // strongAnswer (420) and maxAnswer (220), which leaves room for a model that runs over. The
    // sentence counts, five and three, are the ones clean cuts to.
    text += strong ? "이유나 쓸모 있는 팁을 덧붙여 모두 두세 문장, 많아도 다섯 문장, 250자 안쪽."
                   : "필요할 때만 한두 문장 덧붙여. 모두 세 문장, 100자 안쪽.";
    text += "\n- ";
    text += tessel::rule(persona.style);
    text += " 사용자를 '사용자'나 '너'라고 부르지 말고 그냥 말해.";
    // Casual styles need the extra ban because honorific verb forms can slip into an otherwise
    // casual sentence.
    if (persona.style != PersonaStyle::polite) text += " 상대를 높이는 말(보내셨어, 하셨어)도 쓰지 마.";
    text += fixedRules;
    text += "\n" + languageRule(language);
    text += "\n예시) 질문: 토마토는 과일이야? 답: ";
    text += tessel::example(persona.style);
    return text;
}

// Gives the calendar part and then the to-do part, each in one of three states: not linked, linked
// but empty, or the items in their given order. Saying "not linked" outright keeps the model from
// reporting a free day when it merely cannot see the calendar.
std::vector<std::string> scheduleLines(const ChatRequest& request) {
    std::vector<std::string> todos, events;
    // The "할 일:" prefix is the only thing that tells a to-do from an event; a line without it
    // lands among the events.
    for (const auto& line : request.personal) (tm::startsWith(line, "할 일:") ? todos : events).push_back(line);
    std::vector<std::string> out;
    // The link flag wins over the data: events present in personal are left out while the calendar
    // is not linked.
    if (!request.calendarLinked) {
        out.emplace_back("캘린더: 연동 꺼짐 (일정을 볼 수 없음)");
    } else if (events.empty()) {
        out.emplace_back("캘린더: 오늘 남은 일정 없음");
    } else {
        out.insert(out.end(), events.begin(), events.end());
    }
    if (!request.remindersLinked) {
        out.emplace_back("미리알림: 연동 꺼짐 (할 일을 볼 수 없음)");
    } else if (todos.empty()) {
        out.emplace_back("미리알림: 오늘 남은 할 일 없음");
    } else {
        out.insert(out.end(), todos.begin(), todos.end());
    }
    return out;
}

// Sample answers per intent, in the speech level the reply should have. An intent without samples
// gives nullopt, and compose then writes no example block.
std::optional<std::string> examples(AssistantIntent intent, bool polite) {
    switch (intent) {
    case AssistantIntent::general:
        return std::string(polite ? "질문: 하늘은 왜 파래요? / 답: 햇빛 중 파란빛이 공기에 더 많이 흩어져서 그래요.\n"
                                    "질문: 소리는 얼마나 빨라요? / 답: 섭씨 20도 공기 중에서 1초에 약 343미터를 가요.\n"
                                    "질문: 요즘 일이 너무 많아요 / 답: 일이 계속 몰려서 많이 지치셨겠어요. 오늘은 조금 일찍 손 놓고 쉬세요.\n"
                                    "질문: 주말에 뭐 하지요? / 답: 가까운 공원 산책은 어때요? 집에 있고 싶으면 보고 싶던 영화 한 편도 좋아요."
                                  : "질문: 하늘은 왜 파래? / 답: 햇빛 중 파란빛이 공기에 더 많이 흩어져서 그래.\n"
                                    "질문: 소리는 얼마나 빨라? / 답: 섭씨 20도 공기 중에서 1초에 약 343미터를 가.\n"
                                    "질문: 요즘 일이 너무 많아 / 답: 일이 계속 몰려서 많이 지쳤겠다. 오늘은 조금 일찍 손 놓고 쉬어.\n"
                                    "질문: 주말에 뭐 하지? / 답: 가까운 공원 산책 어때? 집에 있고 싶으면 보고 싶던 영화 한 편도 좋아.");
    case AssistantIntent::calc:
        return std::string(polite ? "자료: 12 × 30 = 360 / 질문: 12 곱하기 30은요? / 답: 360이에요."
                                  : "자료: 12 × 30 = 360 / 질문: 12 곱하기 30은? / 답: 360이야.");
    case AssistantIntent::schedule:
        return std::string(polite ? "자료: 14:00 팀 회의 / 질문: 오후에 뭐 있어요? / 답: 2시에 팀 회의가 하나 있어요.\n"
                                    "자료: 09:30 주간 보고, 19:00 저녁 약속 / 질문: 오늘 일정 알려 줘요 / 답: 아침 9시 반 주간 보고하고 저녁 7시 약속이 있어요."
                                  : "자료: 14:00 팀 회의 / 질문: 오후에 뭐 있어? / 답: 2시에 팀 회의 하나 있어.\n"
                                    "자료: 09:30 주간 보고, 19:00 저녁 약속 / 질문: 오늘 일정 알려 줘 / 답: 아침 9시 반 주간 보고하고 저녁 7시 약속이 있어.");
    case AssistantIntent::mac:
        return std::string(polite ? "상태 해석: 느릴 뚜렷한 이유는 없어요, 오래 켜 두셨어요 / 질문: 컴퓨터가 왜 이렇게 버벅여요? / 답: 숫자로는 버벅일 이유가 안 보여요. 오래 켜 두셨으니 재시동 한 번 해 보세요.\n"
                                    "상태 해석: 메모리 넉넉해요 / 질문: 램 괜찮아요? / 답: 네, 메모리는 넉넉해요. 지금은 신경 쓰지 않으셔도 돼요."
                                  : "상태 해석: 느릴 뚜렷한 이유는 없어, 오래 켜 뒀어 / 질문: 컴퓨터가 왜 이렇게 버벅여? / 답: 숫자로는 버벅일 이유가 안 보여. 오래 켜 뒀으니 재시동 한 번 해 봐.\n"
                                    "상태 해석: 메모리 넉넉해 / 질문: 램 괜찮아? / 답: 응, 메모리는 넉넉해. 지금은 신경 안 써도 돼.");
    default: return std::nullopt;
    }
}

// Assembles the per-question text from headed blocks separated by a blank line. Background comes
// first, then the material for the resolved intent, then examples, and the language and question
// come last, nearest to where the model starts to answer. A block is added only when there is
// something for it, so the model does not meet a heading for missing history or facts.
std::string compose(const ChatRequest& request) {
    const bool polite = request.persona.style == PersonaStyle::polite;
    const AssistantIntent intent = request.resolvedIntent();
    std::vector<std::string> blocks;
    if (request.strong) blocks.push_back("[지금]\n" + nowLine(request.now));
    if (!request.summary.empty()) blocks.push_back("[앞에서 사용자가 물어본 것]\n" + request.summary);
    if (!request.history.empty()) {
        std::vector<std::string> turns;
        for (const auto& turn : request.history) {
            turns.push_back("사용자: " + turn.user + "\n" + request.persona.name + ": " + turn.reply);
        }
        blocks.push_back("[최근 대화]\n" + lines(turns));
    }
    switch (intent) {
    case AssistantIntent::schedule: blocks.push_back("[오늘 남은 일정] (오늘 것만 보여)\n" + lines(scheduleLines(request))); break;
    case AssistantIntent::mac: {
        const auto [facts, hints] = request.focused();
        if (!hints.empty()) {
            std::vector<std::string> spoken;
            // Hints are stored as clipped noun phrases; natural turns them into spoken endings of
            // the persona's level, because the model tends to repeat them word for word.
            for (const auto& hint : hints) spoken.push_back(natural(hint, polite));
            blocks.push_back("[상태 해석]\n" + lines(spoken));
        }
        if (!facts.empty()) blocks.push_back("[지금 컴퓨터 상태]\n" + lines(facts));
        break;
    }
    case AssistantIntent::calc:
        // When the question cannot be worked out, there is no result block, but the calc example
        // below is still shown.
        if (const auto worked = Calc::solve(request.question)) blocks.push_back("[계산 결과] (앱이 계산한 정확한 값)\n" + *worked);
        break;
    default: break;
    }
    // A general question that expresses a feeling gets the comforting examples in place of the
    // knowledge ones, never both.
    if (intent == AssistantIntent::general && Feeling::kind(request.question)) {
        blocks.push_back("[답 예시] (상황이 다르면 알아주는 말과 제안도 달라져)\n" +
                         std::string(polite ? feelingPolite : feelingCasual));
    } else if (const auto shown = examples(intent, polite)) {
        blocks.push_back("[답 예시] (예시의 이름과 숫자는 지어낸 거라 답에 쓰지 마)\n" + *shown);
    }
    blocks.push_back(languageBlock(request.language));
    blocks.push_back("[사용자 질문]\n" + oneLineQuestion(request.question));
    std::string prompt;
    for (const auto& block : blocks) prompt += (prompt.empty() ? "" : "\n\n") + block;
    return prompt;
}

// Formats the time in the app's locale. The skeleton only names the wanted fields; ICU picks their
// order and punctuation. An ICU failure gives an empty string.
std::string nowLine(double secondsSince1970) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(appLocale().c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    // Has to be checked before the generator is used, since creation can fail without an object.
    // The later check covers two calls, because ICU functions leave an earlier error in status
    // untouched.
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString pattern = generator->getBestPattern("yyyyMMMMdEEEEahm", status);
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    // ICU dates count milliseconds, hence the factor: 1 second is passed as 1000.0.
    formatter.format(secondsSince1970 * 1000.0, out);
    std::string line;
    out.toUTF8String(line);
    return line;
}

}  // namespace kettlemoor::AssistantPrompt
