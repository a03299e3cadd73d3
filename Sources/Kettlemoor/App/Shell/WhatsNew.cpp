/*
 * Localises the news line on first use and returns the same string afterwards.
 */
#include "Kettlemoor/App/Shell/WhatsNew.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

const std::string& WhatsNew::line() {
    static const std::string text = tessel::L("별 줍기의 별이 더 높이, 하늘까지 떠요. 놀이 기술을 켜고 ↑를 꾹 눌러 날아서 잡아 보세요.");
    return text;
}

}  // namespace kettlemoor
