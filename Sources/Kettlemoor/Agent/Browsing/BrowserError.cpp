/*
 * Turns a browser failure into the localized text shown for its kind, filling in the payload where
 * the text has a place for it.
 */
#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string BrowserError::message() const {
    switch (kind_) {
        case Kind::noElement: return tessel::L("페이지에서 %@ 요소를 찾지 못했어요. web_snapshot으로 다시 보세요", payload_);
        // The reason is passed on unchanged, so it must already be readable text.
        case Kind::blocked: return payload_;
        case Kind::load: return tessel::L("페이지를 열지 못했어요: %@", payload_);
        case Kind::noPage: return tessel::L("열린 페이지가 없어요");
        case Kind::sensitive: return tessel::L("비밀번호·카드·인증번호 칸은 비서가 건드리지 않아요");
        case Kind::ownerHasIt: return tessel::L("사용자가 브라우저를 넘겨받았어요");
        case Kind::timeout: return tessel::L("페이지가 너무 오래 걸려요");
    }
    return payload_;
}

}  // namespace kettlemoor
