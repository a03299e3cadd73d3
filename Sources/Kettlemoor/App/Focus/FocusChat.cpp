/*
 * Answers the assistant's focus requests in the persona's polite or casual style. A stop word is
 * looked for first, so such a request never starts a session; otherwise a running session is
 * reported and an idle timer started.
 */
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantIntent.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

bool FocusCenter::isStopRequest(std::string_view request) {
    namespace tm = textmatch;
    const std::string compact = tm::compact(tm::lower(request));
    for (const std::string_view word : assistantintent::focusStopWords()) {
        // The request holds no blanks by now, so a stop word written with one can match only in
        // its compacted form.
        if (tm::contains(compact, word) || tm::contains(compact, tm::compact(word))) return true;
    }
    return false;
}

std::string FocusCenter::chat(std::string_view request, const tessel::Persona& persona) {
    using tessel::L;
    const bool p = persona.style == tessel::PersonaStyle::polite;
    const double now = queue_.clock().now();
    if (isStopRequest(request)) {
        if (!session_) return p ? L("지금은 집중하고 있지 않아요.") : L("지금은 집중하고 있지 않아.");
        // Read before stop(), which ends the session the minutes are counted from.
        const long long m = session_->minutes(now);
        stop();
        return p ? L("%lld분 집중하고 마쳤어요.", m) : L("%lld분 집중하고 마쳤어.", m);
    }
    if (session_) {
        const std::string clock = FocusSession::clock(session_->elapsed(now));
        return p ? L("이미 집중 중이에요. 지금 %@째예요.", clock) : L("이미 집중 중이야. 지금 %@째야.", clock);
    }
    start();
    return p ? L("집중 시작! 다 하면 친구 위의 그만하기를 눌러 주세요.") : L("집중 시작! 다 하면 친구 위의 그만하기를 눌러 줘.");
}

}  // namespace kettlemoor
