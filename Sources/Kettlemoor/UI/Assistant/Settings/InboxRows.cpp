#include "Kettlemoor/UI/Assistant/Settings/InboxRows.hpp"

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CheckRow.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "TesselCore/Localization.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using namespace viewkit;
using SettingsRows::check;
using SettingsRows::note;
using SettingsRows::switchRow;
using tessel::L;

Binding<bool> InboxRows::inboxBinding(bool (InboxSettings::*get)() const, void (InboxSettings::*set)(bool)) const {
    auto state = state_;
    return {[state, get] { return (state->services.inbox.*get)(); },
            [state, set](bool on) {
                state->services.assistant.integrationNotice.set(std::nullopt);
                (state->services.inbox.*set)(on);
            }};
}

View InboxRows::body() const {
    InboxSettings& inbox = state_->services.inbox;
    const auto option = [&inbox](bool (InboxSettings::*get)() const, void (InboxSettings::*set)(bool)) {
        return Binding<bool>{[&inbox, get] { return (inbox.*get)(); }, [&inbox, set](bool on) { (inbox.*set)(on); }};
    };
    return VStack(6, Alignment::leading,
                  {
                      switchRow(L("문자 메시지 알려주기"), inboxBinding(&InboxSettings::messages, &InboxSettings::setMessages), false),
                      when(inbox.messages(),
                           [&] {
                               return VStack(6, Alignment::leading,
                                             {check(L("내용 미리보기 (30자)"),
                                                    option(&InboxSettings::messagesPreview, &InboxSettings::setMessagesPreview)),
                                              note(L("아이폰 문자도 받으려면 아이폰 설정 > 메시지 > 문자 메시지 전달에서 이 맥을 켜 주세요."))});
                           }),
                      switchRow(L("다른 앱 알림 알려주기 (카톡·슬랙 등)"),
                                inboxBinding(&InboxSettings::notifications, &InboxSettings::setNotifications), false),
                      when(inbox.notifications(),
                           [&] {
                               return check(L("제목과 내용 미리보기 (30자)"),
                                            option(&InboxSettings::notificationsPreview, &InboxSettings::setNotificationsPreview));
                           }),
                      note(L("'전체 디스크 접근' 허용이 필요해요. 내용은 이 맥 안에서 말풍선으로만 보여주고, 저장하거나 어디에도 보내지 않아요. macOS가 공개하지 않은 기록을 읽는 거라 OS 업데이트 뒤엔 잠시 안 될 수 있어요.")),
                  });
}

}  // namespace kettlemoor
