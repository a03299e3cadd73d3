/*
 * Words a notes store trouble as one bubble line, which serves both to say it and to take it back.
 */
#include "Kettlemoor/App/Office/StickyNotice.hpp"

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string StickyNotice::line(const StickyStore::Trouble& trouble) {
    const std::string where = trouble.where.string();
    switch (trouble.kind) {
    case StickyStore::Trouble::Kind::setAside:
        // Here the path is the file's new name; in the other two cases it is the original file.
        return tessel::L("포스트잇 파일을 읽을 수 없어서 %@(으)로 옮겨 두었어요. 붙어 있던 메모는 그 파일에 남아 있어요.", where);
    case StickyStore::Trouble::Kind::unreadable:
        return tessel::L("포스트잇 파일 %@을(를) 읽지도 옮기지도 못해서 붙어 있던 메모를 보여 줄 수 없어요.", where);
    case StickyStore::Trouble::Kind::notSaved:
        return tessel::L("%@에 쓸 수 없어서 포스트잇을 저장하지 못했어요. 지금 적은 메모는 앱을 끄면 사라져요.", where);
    }
    return {};
}

bool StickyNotice::tell(const StickyStore::Trouble& trouble, SpeechBubbleCenter& bubbles) {
    return bubbles.say(line(trouble), SpeechSource::system, SpeechOptions::lossNotice());
}

void StickyNotice::withdraw(const StickyStore::Trouble& trouble, SpeechBubbleCenter& bubbles) {
    // The line is built afresh, so the trouble must have the same kind and path as the one told.
    bubbles.withdraw(line(trouble), SpeechSource::system);
}

}  // namespace kettlemoor
