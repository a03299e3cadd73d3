// Mail holds mail accounts, the TLS transport, the inbox centre and its count of notifying
// programs, the inbox's live sources.
#include "Kettlemoor/Mail/InboxAccess.hpp"

#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::InboxLine {

std::optional<std::string> accessHelp(InboxAccess access, bool hadAccess, bool notifications) {
    using tessel::L;
    switch (access) {
    case InboxAccess::ok: return std::nullopt;
    case InboxAccess::denied:
        if (!notifications) {
            return L("KDE Connect와 페어링한 휴대폰에서 지금 문자를 받아 올 수 없어요. 휴대폰의 KDE Connect를 켜고 같은 네트워크에 연결한 뒤, 앱에서 문자(SMS) 기능과 권한이 켜져 있는지 확인해 주세요.");
        }
        if (hadAccess) {
            return L("D-Bus 설정이 바뀌면서 알림 호출을 더는 지켜볼 수 없게 됐어요. 세션 버스 설정에서 모니터(BecomeMonitor)를 막는 규칙을 풀고 이 화면을 다시 열어 주세요.");
        }
        return L("다른 앱 알림을 세어 드리려면 세션 D-Bus에서 알림 호출(org.freedesktop.Notifications의 Notify)을 지켜볼 수 있어야 해요. 지금은 이 데스크톱의 D-Bus 설정이 모니터(BecomeMonitor)를 막고 있어요. 그 규칙을 풀고 이 화면을 다시 열어 주세요. 알림은 앱마다 몇 번 왔는지만 세고, 제목과 내용은 어디에도 저장하거나 보내지 않아요.");
    case InboxAccess::missing:
        if (notifications) {
            return L("세션 D-Bus나 그 위의 알림 서비스(org.freedesktop.Notifications)를 찾지 못했어요. 데스크톱의 알림 데몬(GNOME Shell, Plasma, dunst, xfce4-notifyd 같은)이 켜져 있는지 확인해 주세요.");
        }
        return KdeConnect::why(KdeConnect::Reach::missing);
    }
    return std::nullopt;
}

}  // namespace kettlemoor::InboxLine
