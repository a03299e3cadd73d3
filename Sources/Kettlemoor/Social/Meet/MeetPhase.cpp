/*
 * Maps each connection state to its localised status line; only the live one takes the member
 * count.
 */
#include "Kettlemoor/Social/Meet/MeetPhase.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string MeetPhase::label() const {
    using tessel::L;
    switch (kind) {
        case Kind::live: return L("연결됨 · %d명", members);
        case Kind::off: return L("꺼짐");
        case Kind::noRoom: return L("아직 모임이 없어요");
        case Kind::waiting: return L("연결 중");
        case Kind::full: return L("모임이 꽉 찼어요 (12명)");
        case Kind::resting: return L("원격 모임 서버가 오늘 쓸 양을 다 써서 잠시 쉬어요. 하루 안에 다시 이어져요");
    }
    // Reached only when kind holds a value outside the enum.
    return {};
}

}  // namespace kettlemoor
