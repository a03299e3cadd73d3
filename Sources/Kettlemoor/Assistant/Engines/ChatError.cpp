/*
 * Turns an error's kind into the sentence shown to the user, passing through the text that came
 * with it or looking up a fixed localized one.
 */
#include "Kettlemoor/Assistant/Engines/ChatError.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string ChatError::message() const {
    switch (kind) {
    case Kind::unavailable:
    case Kind::server: return text;
    case Kind::guardrail: return tessel::L("그 이야기는 답하기 어려워요. 다른 걸 물어봐 주세요.");
    case Kind::rateLimited: return tessel::L("AI가 잠깐 쉬는 중이에요. 조금 뒤에 다시 물어봐 주세요.");
    case Kind::contextTooLong: return tessel::L("대화가 길어져서 앞부분을 정리했어요. 다시 물어봐 주세요.");
    case Kind::busy: return tessel::L("앞 질문의 답을 만드는 중이에요.");
    case Kind::language: return tessel::L("이 컴퓨터의 AI가 이 언어를 아직 못 알아들어요.");
    case Kind::network: return tessel::L("인터넷에 연결하지 못했어요.");
    // Leaves the switch for the general sentence below, which a default-constructed ChatError also
    // gets.
    case Kind::other: break;
    }
    return tessel::L("답을 만들지 못했어요.");
}

}  // namespace kettlemoor
