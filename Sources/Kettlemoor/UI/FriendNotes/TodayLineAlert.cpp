/*
 * Builds a small dialog on the stack, runs it modally and turns its outcome into an optional. The
 * widgets are created without a parent; adding them to the dialog's layout hands them to the
 * dialog, which deletes them when ask() returns.
 */
#include "Kettlemoor/UI/FriendNotes/TodayLineAlert.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::TodayLineAlert {

std::optional<std::string> ask(const std::string& current) {
    using tessel::L;
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    QDialog alert;
    alert.setWindowTitle(q(L("오늘 한마디")));
    auto* layout = new QVBoxLayout(&alert);
    auto* title = new QLabel(q(L("오늘 한마디")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* info = new QLabel(q(L("친구에게만 보여요. 오늘 하루 동안 프로필 카드에 남아요.")));
    info->setWordWrap(true);
    layout->addWidget(info);
    auto* field = new QLineEdit(q(current));
    field->setPlaceholderText(q(L("40자까지")));
    field->setFixedSize(260, 24);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox;
    QPushButton* save = buttons->addButton(q(L("저장")), QDialogButtonBox::AcceptRole);
    buttons->addButton(q(L("취소")), QDialogButtonBox::RejectRole);
    // Makes Enter in the field save.
    save->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &alert, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &alert, &QDialog::reject);
    layout->addWidget(buttons);
    field->setFocus();
    // Shown before exec() so that raising and activating act on a visible window.
    alert.show();
    alert.raise();
    alert.activateWindow();
    // Escape and the window's close button reject as well. Saving an emptied field returns an
    // empty string, which callers must tell apart from no value.
    if (alert.exec() != QDialog::Accepted) return std::nullopt;
    return field->text().toStdString();
}

}  // namespace kettlemoor::TodayLineAlert
