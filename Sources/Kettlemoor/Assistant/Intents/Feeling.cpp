/*
 * Recognises a feeling stated in a Korean message and shapes the answer to it. kind matches the
 * message against a fixed table of word stems, after ruling out questions about a term, negations
 * and requests for places. settle calls kind on the question and uses the entry it finds to filter
 * the answer's sentences and to fill gaps with ready-made lines. The order of the table matters to
 * both, since the first entry that matches wins.
 */
#include "Kettlemoor/Assistant/Intents/Feeling.hpp"

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"

namespace kettlemoor::Feeling {

namespace tm = textmatch;

// A message that fits several entries takes the earliest: "혼나서 속상해" matches the first entry, not
// the later one with "속상". The table is built once and lives as long as the program, so the
// pointers kind returns stay valid.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table{
        {{"혼났", "혼나", "깨졌", "욕먹", "욕 먹"}, "혼나서 많이 속상했겠다.", "오늘은 맛있는 거 먹으면서 마음부터 달래.",
         "혼나셔서 많이 속상하셨겠어요.", "오늘은 맛있는 거 드시면서 마음부터 달래 보세요."},
        {{"잠이 안", "잠 안 와", "잠이안", "잠안와", "잠을 못", "못 자", "못자", "불면"}, "잠이 안 와서 답답하겠다.",
         "화면은 끄고 불을 어둡게 한 채 천천히 숨을 골라 봐.", "잠이 안 와서 답답하시겠어요.",
         "화면은 끄고 불을 어둡게 한 채 천천히 숨을 골라 보세요."},
        {{"우울", "무기력", "기운이 없", "의욕이 없"}, "많이 우울했구나.",
         "오늘은 좋아하는 걸 하나만 해 보고, 오래가면 가까운 사람이나 전문가와 이야기해 봐.", "많이 우울하셨군요.",
         "오늘은 좋아하는 걸 하나만 해 보시고, 오래가면 가까운 사람이나 전문가와 이야기해 보세요."},
        {{"떨려", "떨린", "긴장", "초조"}, "많이 떨리겠다.", "천천히 깊게 숨을 몇 번 쉬어 봐.", "많이 떨리시겠어요.",
         "천천히 깊게 숨을 몇 번 쉬어 보세요."},
        {{"불안", "걱정"}, "걱정이 많이 되겠다.", "걱정되는 걸 종이에 적어 보면 조금 가벼워져.", "걱정이 많이 되시겠어요.",
         "걱정되는 걸 종이에 적어 보시면 조금 가벼워져요."},
        {{"짜증", "화나", "화가 나", "화난", "열받", "빡치", "빡쳐"}, "많이 짜증 났겠다.", "잠깐 자리에서 일어나 바람 좀 쐬고 와.",
         "많이 짜증 나셨겠어요.", "잠깐 자리에서 일어나 바람 좀 쐬고 오세요."},
        {{"슬퍼", "슬프", "눈물", "울고 싶", "울었"}, "많이 슬펐구나.", "오늘은 무리하지 말고 마음 가는 대로 쉬어.",
         "많이 슬프셨군요.", "오늘은 무리하지 마시고 마음 가는 대로 쉬세요."},
        {{"외로", "쓸쓸", "허전"}, "마음이 많이 허전하구나.", "생각나는 사람한테 짧게 안부 한 줄 보내 봐.",
         "마음이 많이 허전하시군요.", "생각나는 분께 짧게 안부 한 줄 보내 보세요."},
        {{"스트레스"}, "스트레스가 많이 쌓였구나.", "잠깐 산책하면서 머리를 식혀 봐.", "스트레스가 많이 쌓이셨군요.",
         "잠깐 산책하시면서 머리를 식혀 보세요."},
        {{"아파", "아퍼", "아프다", "아픈데", "아프네", "두통", "몸살"}, "아파서 많이 힘들겠다.",
         "오늘은 무리하지 말고 푹 쉬어. 심하면 병원에 가 봐.", "아프셔서 많이 힘드시겠어요.",
         "오늘은 무리하지 마시고 푹 쉬세요. 심하면 병원에 가 보세요."},
        {{"속상", "서운", "억울"}, "많이 속상했겠다.", "오늘은 좋아하는 거 하나 하면서 기분부터 풀어.", "많이 속상하셨겠어요.",
         "오늘은 좋아하는 거 하나 하시면서 기분부터 푸세요."},
        {{"힘들", "힘드", "힘겨"}, "많이 힘들었구나.", "오늘은 할 일을 조금 내려놓고 쉬어.", "많이 힘드셨군요.",
         "오늘은 할 일을 조금 내려놓고 쉬세요."},
        {{"피곤", "지쳤", "지친", "지쳐", "졸려", "졸리", "녹초"}, "많이 피곤했구나.", "오늘은 일찍 씻고 푹 쉬어.",
         "많이 피곤하셨군요.", "오늘은 일찍 씻고 푹 쉬세요."},
        {{"심심"}, "심심하구나.", "짧은 산책이나 미뤄 둔 영상 하나 어때?", "심심하시군요.", "짧은 산책이나 미뤄 둔 영상 하나 어때요?"},
    };
    return table;
}

namespace {

bool stemHits(const Kind& kind, std::string_view lower, std::string_view compact) {
    for (const auto stem : kind.stems) {
        // The second test ignores spacing on both sides, so the stem "욕 먹" is also found in
        // "욕먹었어".
        if (tm::contains(lower, stem) || tm::contains(compact, tm::compact(stem))) return true;
    }
    return false;
}

}  // namespace

const Kind* kind(std::string_view text) {
    // "아파트" (a flat) holds the stem "아파"; it is taken out before the stems are looked for.
    const std::string lower = tm::replacingAll(tm::lower(text), "아파트", "");
    const std::string compact = tm::compact(lower);
    // These words mean the message asks about a term, as in "우울증 뜻", and does not state a feeling.
    if (tm::containsAny(compact, {"뭐야", "뭔데", "이란", "뜻", "차이", "증상", "원인", "영어로", "번역"})) return nullptr;
    // "피곤하지 않아" puts 하 between the stem and the negation.
    static const tm::Pattern negated("(힘들|피곤|지치|지루|우울|무섭|외롭|슬프)하?(지않|지 않|진않|지도않)|(안|덜)(힘든|피곤한|지치는)");
    // One negated feeling clears the whole message, even when it also holds the stem of another.
    if (negated.found(compact)) return nullptr;
    // "피곤할 때 갈 여행 추천" names a feeling only in passing. It counts after all when the speaker says
    // it of themselves, as in "나 힘들어, 여행 추천해 줘".
    if (tm::containsAny(compact, {"추천", "어디가", "어디로", "코스", "여행"}) &&
        !tm::containsAny(compact, {"나힘들", "나피곤", "나지쳤"})) {
        return nullptr;
    }
    for (const auto& k : kinds()) {
        if (stemHits(k, lower, compact)) return &k;
    }
    return nullptr;
}

bool empathizes(std::string_view sentence) {
    return tm::endsWithAny(AssistantPrompt::squeeze(sentence),
                           {"구나", "군요", "겠다", "겠어", "겠네", "겠어요", "겠네요", "겠지", "겠죠", "했지", "했죠"});
}

std::vector<std::string> settle(std::vector<std::string> sentences, std::string_view question, bool polite) {
    const Kind* felt = kind(question);
    // The endings it reads are Korean ones: an English answer is left as it was written.
    if (!felt || appIsEnglish()) return sentences;
    // Unlike stemHits, this looks at the sentence as written, without folding case or removing
    // spaces.
    const auto containsStem = [](std::string_view sentence, const Kind& k) {
        for (const auto stem : k.stems) {
            if (tm::contains(sentence, stem)) return true;
        }
        return false;
    };
    const auto otherStem = [&](std::string_view sentence) {
        for (const auto& k : kinds()) {
            if (!(k == *felt) && containsStem(sentence, k)) return true;
        }
        return false;
    };
    std::vector<std::string> kept;
    for (auto& sentence : sentences) {
        const std::string squeezed = AssistantPrompt::squeeze(sentence);
        // An acknowledgement is dropped when it names another feeling and not the one stated. With
        // the entry for "피곤", "많이 우울했구나" goes but "피곤해서 우울했겠다" stays.
        const bool wrongFeeling = empathizes(sentence) && otherStem(sentence) && !containsStem(sentence, *felt);
        const bool guess = tm::endsWith(squeezed, "다니") ||
                           tm::endsWithAny(squeezed, {"보여", "보이네", "보이네요", "보이시네요", "보여요"});
        // A question back to the user goes, but one whose ending makes a suggestion, such as
        // "어때?", stays.
        const bool asksBack =
            tm::endsWith(sentence, "?") && !tm::endsWithAny(squeezed, {"어때", "볼래", "할래", "까", "자", "는건"});
        if (!wrongFeeling && !guess && !asksBack) kept.push_back(std::move(sentence));
    }
    const std::string_view ack = polite ? felt->politeAck : felt->banmalAck;
    const std::string_view tip = polite ? felt->politeTip : felt->banmalTip;
    // This comes before the count below, so an answer that lost every sentence gets both the
    // acknowledgement and the tip. From here on the result has at least two sentences.
    if (kept.empty() || !empathizes(kept.front())) {
        kept.insert(kept.begin(), (tm::contains(question, "요즘") ? "요즘 " : "") + std::string(ack));
    }
    if (kept.size() == 1) kept.emplace_back(tip);
    return kept;
}

}  // namespace kettlemoor::Feeling
