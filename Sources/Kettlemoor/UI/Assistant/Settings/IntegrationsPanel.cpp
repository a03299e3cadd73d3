#include "Kettlemoor/UI/Assistant/Settings/IntegrationsPanel.hpp"

#include <utility>
#include <vector>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CheckRow.hpp"
#include "Kettlemoor/UI/Assistant/Settings/InboxRows.hpp"
#include "Kettlemoor/UI/Assistant/Settings/PhonePushRows.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using SettingsRows::check;
using SettingsRows::note;
using SettingsRows::switchRow;
using SettingsRows::title;
using SettingsRows::warning;
using tessel::L;

namespace {

Setting<bool>& alerts(AssistantSettings& a, CalendarEntity type) {
    return type == CalendarEntity::events ? a.calendar : a.reminders;
}

std::optional<std::string>& noteOf(SettingsPageState& state, CalendarEntity type) {
    return type == CalendarEntity::events ? state.calendarNote : state.remindersNote;
}

}  // namespace

Binding<bool> IntegrationsPanel::permissionBinding(CalendarEntity type) const {
    auto state = state_;
    return {[state, type] { return alerts(state->services.assistant, type).get(); },
            [state, type](bool on) {
                AssistantSettings& a = state->services.assistant;
                a.integrationNotice.set(std::nullopt);
                const auto turn = ++state->accessTurns[type];
                if (!on) {
                    alerts(a, type).set(false);
                    noteOf(*state, type).reset();
                    state->changed.emit();
                    return;
                }
                const auto answered = [state, type, turn](std::optional<std::string> text) {
                    if (state->accessTurns[type] != turn) return;
                    noteOf(*state, type) = text;
                    if (!text) alerts(state->services.assistant, type).set(true);
                    state->changed.emit();
                };
                CalendarAccess& access = state->services.calendarAccess;
                if (!access.mayPrompt(type)) {
                    access.request(type, answered);
                    return;
                }
                state->services.holdPrompt("integrations", [&access, type, answered](std::function<void()> done) {
                    access.request(type, [answered, done = std::move(done)](std::optional<std::string> text) {
                        done();
                        answered(std::move(text));
                    });
                });
            }};
}

Binding<bool> IntegrationsPanel::mailBinding() const {
    auto state = state_;
    return {[state] { return state->services.assistant.mail.get(); },
            [state](bool on) {
                AssistantSettings& a = state->services.assistant;
                state->mailNote.reset();
                a.integrationNotice.set(std::nullopt);
                const auto turn = ++state->mailTurns;
                a.mail.set(on);
                state->changed.emit();
                if (!on || !state->services.mailPoll) return;
                state->services.mailPoll([state, turn](MailLink::Poll poll) {
                    if (state->mailTurns != turn) return;
                    switch (poll.kind) {
                    case MailLink::Poll::Kind::unread: return;
                    case MailLink::Poll::Kind::unavailable:
                        state->mailNote = L("Evolution이 열려 있지 않거나 받은편지함을 읽지 못했어요. Evolution을 연 뒤 스위치를 껐다가 다시 켜 보세요.");
                        break;
                    case MailLink::Poll::Kind::denied:
                        state->mailNote = L("이 사용자는 Evolution의 메일 보관함을 읽을 수 없어요. ~/.cache/evolution/mail과 ~/.local/share/evolution/mail의 읽기 권한을 확인해 주세요.");
                        state->services.assistant.mail.set(false);
                        break;
                    }
                    state->changed.emit();
                });
            }};
}

View IntegrationsPanel::noticeRow() const {
    AssistantSettings& a = state_->services.assistant;
    const auto& notice = a.integrationNotice.get();
    return when(notice.has_value(), [&] {
        return HStack(8, Alignment::top,
                      {warning(*notice), Spacer(),
                       Button(L("확인"), [&a] { a.integrationNotice.set(std::nullopt); }).controlSize(ControlSize::small)});
    });
}

View IntegrationsPanel::calendarRows() const {
    AssistantSettings& a = state_->services.assistant;
    std::vector<std::pair<std::string, std::vector<int>>> presets;
    for (const auto& preset : AssistantSettings::leadPresets()) presets.emplace_back(AssistantSettings::leadLabel(preset), preset);
    const Binding<std::vector<int>> leads{[&a] { return a.calendarLeads.get(); },
                                          [&a](std::vector<int> minutes) { a.calendarLeads.set(std::move(minutes)); }};
    return VStack(8, Alignment::leading,
                  {
                      switchRow(L("캘린더 일정 알림"), permissionBinding(CalendarEntity::events), false),
                      when(state_->calendarNote.has_value(), [&] { return warning(*state_->calendarNote); }),
                      when(a.calendar.get(),
                           [&] {
                               return VStack(8, Alignment::leading,
                                             {Picker(L("알림 시점"), leads, std::move(presets), PickerStyle::segmented)
                                                  .controlSize(ControlSize::small),
                                              note(L("시작할 때까지 말풍선이 떠 있고 캐릭터가 특별 모션을 보여 줘요. 취소·불참·한가함 일정은 건너뛰어요."))});
                           }),
                      switchRow(L("미리알림 시간 알림"), permissionBinding(CalendarEntity::reminders), false),
                      when(state_->remindersNote.has_value(), [&] { return warning(*state_->remindersNote); }),
                  });
}

View IntegrationsPanel::mailRows() const {
    AssistantSettings& a = state_->services.assistant;
    InboxSettings& inbox = state_->services.inbox;
    return VStack(8, Alignment::leading,
                  {
                      switchRow(L("Evolution 메일 연결"), mailBinding(), false),
                      when(state_->mailNote.has_value(), [&] { return warning(*state_->mailNote); }),
                      when(a.mail.get(),
                           [&] {
                               return check(L("메일 제목도 말하기"),
                                            {[&inbox] { return inbox.mailSubject(); }, [&inbox](bool on) { inbox.setMailSubject(on); }});
                           }),
                      note(L("켜는 순간 Evolution이 열려 있으면 받은편지함에서 안 읽은 메일의 보낸 사람과 제목을 한 번 읽어 봐요. 메일을 읽음으로 바꾸지 않고, 그 뒤로 저절로 다시 보거나 알려 주지는 않아요. 새 메일을 말해 주는 건 아래 메일 계정이에요.")),
                  });
}

View IntegrationsPanel::body() const {
    AssistantSettings& a = state_->services.assistant;
    const PhonePushRows phone(state_, settings_);
    const Binding<bool> pushes{[&a] { return a.phone.get(); }, [&a](bool on) { a.phone.set(on); }};
    return VStack(8, Alignment::leading,
                  {
                      title(L("연동")),
                      note(L("처음엔 모두 꺼져 있어요. 켠 것만 이 컴퓨터에서 확인해요.")),
                      noticeRow(),
                      Divider(),
                      calendarRows(),
                      Divider(),
                      mailRows(),
                      Divider(),
                      InboxRows(state_).body(),
                      Divider(),
                      switchRow(L("휴대폰으로 알림 보내기"), pushes, false),
                      when(a.phone.get(), [&] { return phone.options().padding(Edges::leading, 4); }),
                      Divider(),
                      phone.shortcutRow(),
                  });
}

}  // namespace kettlemoor
