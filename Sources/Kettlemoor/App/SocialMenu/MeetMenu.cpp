// App/SocialMenu holds the friend and meet submenus, joining, pairing, invitation links, the
// launch.
#include "Kettlemoor/App/SocialMenu/MeetMenu.hpp"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Shell/RecentLog.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Meet/MeetCode.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::MeetMenu {
namespace {

using tessel::L;

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Gives either one submenu or nothing, so the caller can append the result without checking. A
// throw setting that was never stored counts as off.
std::vector<QAction*> throwItems(RemoteMeet& meet) {
    const platform::SettingsStore& store = *AppDefaults::store();
    const auto& cards = meet.notes.get();
    if (!store.boolean(FriendRoom::throwKey).value_or(false) || cards.empty()) return {};
    // Read once while the menu is built, so every target in this menu throws the same item,
    // whatever is chosen later.
    const std::int64_t item = ThrowCenter::throwWire();
    std::vector<std::pair<std::string, std::string>> byName;  // name, member
    for (const auto& [member, card] : cards) byName.emplace_back(card.name, member);
    // Pairs sort by name and then by member, which gives two people with the same name a fixed
    // order.
    std::ranges::sort(byName);
    std::vector<QAction*> targets;
    for (const auto& [name, member] : byName) {
        targets.push_back(FriendMenu::item(name, false, [&meet, item, member] { meet.sendHit(item, member); }));
    }
    return {FriendMenu::submenu(L("던지기"), targets)};
}

}  // namespace

// Returns a single submenu action wrapping all entries. The handlers keep a reference to meet, so
// it must outlive the actions.
std::vector<QAction*> items(RemoteMeet& meet) {
    if (!meet.hasRoom()) return {};
    std::vector<QAction*> entries;
    for (const std::string& emote : MeetWire::emotes) {
        // The emote is captured by copy, so the action does not depend on the loop variable or the
        // list after this function returns.
        entries.push_back(FriendMenu::item(emote, false, [&meet, emote] { meet.sendEmote(emote); }));
    }
    entries.push_back(FriendMenu::separator());
    // The fortune is drawn when the entry is clicked, not when the menu is built, so a menu left
    // open past midnight uses the time of the click.
    entries.push_back(FriendMenu::item(L("오늘 운세 보내기"), false, [&meet] {
        MeetEvent fortune;
        fortune.kind = MeetEvent::Kind::fortune;
        fortune.text = Fortune::today(platform::SystemClock::shared().now(), *AppDefaults::store()).headline;
        meet.send(std::move(fortune), std::nullopt, false);
    }));
    entries.push_back(FriendMenu::item(L("한마디 보내기…"), false, [&meet] { askLine(meet); }));
    entries.push_back(FriendMenu::item(L("낙서 쪽지 보내기…"), false,
                                       [] { DoodleCenter::shared().open(DoodleTarget::meet(), L("원격 모임")); }));
    entries.push_back(FriendMenu::item(L("그룹 뽑기…"), false, [] { GroupDraw::shared().show(); }));
    entries.push_back(FriendMenu::item(L("오늘 한마디…"), false, [] { SocialBus::shared().askLine(); }));
    entries.push_back(FriendMenu::item(L("대화 모아보기…"), false, [] { RecentLog::open(); }));
    for (QAction* entry : throwItems(meet)) entries.push_back(entry);
    return {FriendMenu::submenu(L("원격 모임"), entries)};
}

// Blocks in a nested event loop until the dialog ends, so meet has to stay alive throughout; other
// events go on being handled meanwhile.
void askLine(RemoteMeet& meet) {
    QDialog alert;
    alert.setWindowTitle(qt(L("원격 모임")));
    auto* layout = new QVBoxLayout(&alert);
    // Widgets made without a parent here are adopted by the dialog once they join its layout, and
    // go away with it.
    auto* message = new QLabel(qt(L("원격 모임에 한마디")));
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    layout->addWidget(message);
    auto* field = new QLineEdit;
    field->setPlaceholderText(qt(L("200자까지")));
    field->setFixedSize(260, 24);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox;
    QPushButton* send = buttons->addButton(qt(L("보내기")), QDialogButtonBox::AcceptRole);
    buttons->addButton(qt(L("취소")), QDialogButtonBox::RejectRole);
    // Makes Enter in the field send the line.
    send->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &alert, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &alert, &QDialog::reject);
    // Fires for every change of the text, deletions included, and not only for added characters.
    QObject::connect(field, &QLineEdit::textChanged, &alert, [&meet] { meet.typed(); });
    layout->addWidget(buttons);
    field->setFocus();
    alert.show();
    alert.raise();
    alert.activateWindow();
    // Cancel, Escape and closing the window all end as Rejected, so nothing is sent then.
    if (alert.exec() == QDialog::Accepted) meet.sendLine(field->text().toStdString(), std::nullopt);
}

// The checks run from cheapest to most intrusive: a text without a code is ignored silently, a
// switched-off meet gets the hint, the current room is left alone, and only then is the user
// asked.
void openLink(RemoteMeet& meet, std::string_view url, const LinkAnswers& answers) {
    const auto code = MeetCode::code(url);
    if (!code) return;
    if (!meet.isOn.get()) {
        if (answers.say) answers.say(L("원격 모임은 설정 > 플러그인에서 먼저 켜 주세요"));
        return;
    }
    if (meet.code.get() == code) return;
    // Without a confirm callback the answer counts as no, so a link cannot join a room unasked.
    if (answers.confirm && answers.confirm(*code)) meet.join(*code);
}

void openLink(std::string_view url) {
    openLink(RemoteMeet::shared(), url,
             {.say =
                  [](const std::string& line) {
                      SpeechOptions options;
                      options.repeats = true;
                      SpeechBubbleCenter::shared().say(line, SpeechSource::system, options);
                  },
              .confirm =
                  [](const std::string& code) {
                      QMessageBox box;
                      box.setIcon(QMessageBox::NoIcon);
                      // A link can arrive while another program is in front, and this keeps the
                      // question above its windows.
                      box.setWindowFlag(Qt::WindowStaysOnTopHint);
                      box.setText(qt(L("원격 모임에 들어갈까요?")));
                      box.setInformativeText(qt(L("코드 %@ 모임에 들어가요. 지금 모임이 있으면 거기서는 나가요.", code)));
                      QPushButton* join = box.addButton(qt(L("들어가기")), QMessageBox::AcceptRole);
                      box.addButton(qt(L("취소")), QMessageBox::RejectRole);
                      box.setDefaultButton(join);
                      box.show();
                      box.raise();
                      box.activateWindow();
                      box.exec();
                      // With custom buttons the value of exec() does not say which one was chosen,
                      // so the clicked button is compared. Escape or closing the box therefore
                      // counts as a refusal.
                      return box.clickedButton() == join;
                  }});
}

}  // namespace kettlemoor::MeetMenu
