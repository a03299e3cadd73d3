#include "Kettlemoor/UI/Assistant/Settings/InboxRows.hpp"

#include <algorithm>
#include <vector>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Platform/MainQueue.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CheckRow.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using namespace viewkit;
using SettingsRows::check;
using SettingsRows::note;
using SettingsRows::switchRow;
using SettingsRows::warning;
using tessel::L;

Binding<bool> InboxRows::inboxBinding(bool (InboxSettings::*get)() const, void (InboxSettings::*set)(bool)) const {
    auto state = state_;
    return {[state, get] { return (state->services.inbox.*get)(); },
            [state, set](bool on) {
                state->services.assistant.integrationNotice.set(std::nullopt);
                (state->services.inbox.*set)(on);
                if (on) state->services.inboxCenter.refresh();
            }};
}

Binding<bool> InboxRows::messagesBinding() const {
    const Binding<bool> stored = inboxBinding(&InboxSettings::messages, &InboxSettings::setMessages);
    auto state = state_;
    return {stored.get, [state, stored](bool on) {
                if (!on) return stored.set(false);
                state->services.assistant.integrationNotice.set(std::nullopt);
                state->services.background([state, stored] {
                    const auto found = state->services.textsPhone ? state->services.textsPhone() : KdeConnect::Found{};
                    state->services.queue.post([state, stored, found] {
                        if (found.phone) return stored.set(true);
                        state->services.assistant.integrationNotice.set(KdeConnect::why(found.reach));
                    });
                });
            }};
}

std::optional<std::string> InboxRows::accessHelp() const {
    const InboxSettings& inbox = state_->services.inbox;
    const InboxCenter& center = state_->services.inboxCenter;
    struct Candidate {
        InboxAccess access;
        bool notifications;
    };
    std::vector<Candidate> candidates;
    if (inbox.messages() && center.messagesAccess()) candidates.push_back({*center.messagesAccess(), false});
    if (inbox.notifications() && center.notificationsAccess()) candidates.push_back({*center.notificationsAccess(), true});
    std::stable_partition(candidates.begin(), candidates.end(),
                          [](const Candidate& c) { return c.access == InboxAccess::denied; });
    for (const Candidate& c : candidates) {
        if (auto text = InboxLine::accessHelp(c.access, inbox.hadAccess(), c.notifications)) return text;
    }
    return std::nullopt;
}

View InboxRows::appRows() const {
    InboxSettings& inbox = state_->services.inbox;
    InboxCenter& center = state_->services.inboxCenter;
    std::vector<View> rows{note(L("알려 줄 앱 (자주 알림을 보내는 순)"))};
    for (const std::string& app : center.topApps()) {
        auto name = center.appNames.find(app);
        if (name == center.appNames.end()) name = center.appNames.emplace(app, NotificationsDB::appName(app)).first;
        rows.push_back(check(name->second, {[&inbox, app] { return !inbox.offApps().count(app); },
                                            [&inbox, app](bool on) {
                                                auto off = inbox.offApps();
                                                if (on) {
                                                    off.erase(app);
                                                } else {
                                                    off.insert(app);
                                                }
                                                inbox.setOffApps(std::move(off));
                                            }}));
    }
    return VStack(6, Alignment::leading, std::move(rows));
}

View InboxRows::accessRows() const {
    const InboxSettings& inbox = state_->services.inbox;
    const auto help = inbox.messages() || inbox.notifications() ? accessHelp() : std::nullopt;
    if (!help) {
        return note(L("다른 앱 알림은 세션 D-Bus에서 알림 호출을 지켜보며 앱마다 몇 번 왔는지만 세요. 제목과 내용은 이 컴퓨터에도 저장하지 않고 어디에도 보내지 않아요."));
    }
    AssistantSettings& assistant = state_->services.assistant;
    AppOpener& opener = state_->services.opener ? *state_->services.opener : AppOpener::shared();
    return VStack(6, Alignment::leading,
                  {warning(*help),
                   Button(L("데스크톱 설정 열기"),
                          [&assistant, &opener, settings = accessSettings(inbox.messages(), inbox.notifications())] {
                              if (settings.open(opener)) assistant.integrationNotice.set(std::nullopt);
                              else assistant.integrationNotice.set(settings.missing());
                          })
                       .controlSize(ControlSize::small)});
}

ProgramChoice InboxRows::accessSettings(bool messages, bool notifications) {
    ProgramChoice choice{L("연결·알림 설정"), {}};
    if (messages) {
        choice.programs.push_back({"org.kde.kdeconnect-settings.desktop", "KDE Connect"});
        choice.programs.push_back({"org.kde.kdeconnect.app.desktop", "KDE Connect"});
    }
    if (notifications) {
        choice.programs.push_back({"gnome-notifications-panel.desktop", "GNOME Settings"});
        choice.programs.push_back({"kcm_notifications.desktop", "KDE System Settings"});
    }
    return choice;
}

View InboxRows::body() const {
    InboxSettings& inbox = state_->services.inbox;
    const InboxCenter& center = state_->services.inboxCenter;
    const auto option = [&inbox](bool (InboxSettings::*get)() const, void (InboxSettings::*set)(bool)) {
        return Binding<bool>{[&inbox, get] { return (inbox.*get)(); }, [&inbox, set](bool on) { (inbox.*set)(on); }};
    };
    auto state = state_;
    return VStack(6, Alignment::leading,
                  {
                      switchRow(L("문자 메시지 알려주기"), messagesBinding(), false),
                      when(inbox.messages(),
                           [&] {
                               return VStack(6, Alignment::leading,
                                             {check(L("내용 미리보기 (30자)"),
                                                    option(&InboxSettings::messagesPreview, &InboxSettings::setMessagesPreview)),
                                              note(KdeConnect::pairingTip())});
                           }),
                      switchRow(L("다른 앱 알림 알려주기 (카톡·슬랙 등)"),
                                inboxBinding(&InboxSettings::notifications, &InboxSettings::setNotifications), false),
                      when(inbox.notifications(),
                           [&] {
                               return VStack(6, Alignment::leading,
                                             {check(L("제목과 내용 미리보기 (30자)"),
                                                    option(&InboxSettings::notificationsPreview, &InboxSettings::setNotificationsPreview)),
                                              when(!center.topApps().empty(), [&] { return appRows(); })});
                           }),
                      accessRows(),
                  })
        .onAppear([state] {
            if (state->services.inbox.messages() || state->services.inbox.notifications()) state->services.inboxCenter.refresh();
        });
}

}  // namespace kettlemoor
