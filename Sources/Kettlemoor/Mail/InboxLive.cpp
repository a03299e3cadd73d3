#include "Kettlemoor/Mail/InboxLive.hpp"

#include <algorithm>

#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Mail/Phone/TextWatch.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::InboxLive {

using Kind = InboxItem::Kind;
using State = InboxReport::State;

InboxReport report(const InboxQuery& query, const Sources& sources) {
    InboxReport report;
    report.states[Kind::message] = !sources.messages ? State::off : sources.messagesFollowed ? State::ok : State::missing;
    report.states[Kind::mail] = sources.mailOn ? State::ok : State::off;
    report.states[Kind::notification] = sources.notifications ? State::ok : State::off;
    if (sources.mailOn && sources.mailFailing) {
        report.notes[Kind::mail] = tessel::L("메일 계정에 연결하지 못하고 있어서 비서 설정의 메일 계정에서 확인이 필요");
    }
    // Notifications are only counted per program; what they said is never kept.
    if (sources.notifications) {
        report.notes[Kind::notification] = tessel::L("다른 앱 알림은 내용 없이 앱마다 몇 번 왔는지만 세고 있음");
    }
    if (!sources.messagesPreview) report.previewOff.insert(Kind::message);
    if (!sources.mailSubject) report.previewOff.insert(Kind::mail);
    if (!sources.notificationsPreview) report.previewOff.insert(Kind::notification);
    std::vector<InboxItem> found;
    std::copy_if(sources.items.begin(), sources.items.end(), std::back_inserter(found),
                 [&](const InboxItem& item) { return report.states[item.kind] == State::ok; });
    return report.answering(query, found);
}

Sources current() {
    const InboxSettings& settings = InboxSettings::shared();
    const MailAccounts& accounts = MailAccounts::shared();
    Sources sources;
    sources.messages = settings.messages();
    sources.messagesFollowed = TextWatch::shared().following();
    sources.messagesPreview = settings.messagesPreview();
    sources.notifications = settings.notifications();
    sources.notificationsPreview = settings.notificationsPreview();
    sources.mailSubject = settings.mailSubject();
    sources.mailOn = accounts.anyOn();
    sources.mailFailing = sources.mailOn && std::all_of(accounts.accounts().begin(), accounts.accounts().end(),
                                                        [&](const MailAccount& account) {
                                                            if (!account.on) return true;
                                                            const auto status = accounts.status().find(account.id());
                                                            return status != accounts.status().end() &&
                                                                   (status->second.kind == MailStatus::Kind::login ||
                                                                    status->second.kind == MailStatus::Kind::network);
                                                        });
    sources.items = InboxCenter::memory();
    return sources;
}

}  // namespace kettlemoor::InboxLive
