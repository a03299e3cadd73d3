#include "Kettlemoor/Assistant/Engines/Pivot.hpp"

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Assistant/Intents/Feeling.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"

namespace kettlemoor::Pivot {

namespace tm = textmatch;

namespace {

const tm::Words notKnowledge{"영어로", "일본어로", "중국어로", "한국어로", "번역", "뭐라고 해", "뭐라고 하", "추천",
                             "골라", "뭐 하지", "뭐하지", "뭐 할까", "뭐할까", "어때", "translate", "in english",
                             "너 ", "너는", "넌 ", "네 이름", "니 이름", "너의", "your", "who are you"};
const tm::Words askWords{"?", "뭐", "무엇", "왜", "어떻게", "언제", "어디", "누가", "누구", "몇", "얼마", "차이",
                         "설명", "알려", "뜻", "이란", "what", "why", "how", "when", "where", "who", "explain"};

bool hits(const std::string& lowered, const std::string& compact, const tm::Words& words) {
    for (const auto word : words) {
        if (tm::contains(lowered, word) || tm::contains(compact, tm::compact(word))) return true;
    }
    return false;
}

}  // namespace

bool applies(const ChatRequest& request) {
    if (appIsEnglish() || request.resolvedIntent() != AssistantIntent::general) return false;
    if (Feeling::kind(request.question) || assistantintent::asksToWrite(request.question)) return false;
    const std::string lowered = tm::lower(request.question);
    const std::string compact = tm::compact(lowered);
    return !hits(lowered, compact, notKnowledge) && hits(lowered, compact, askWords);
}

}  // namespace kettlemoor::Pivot
