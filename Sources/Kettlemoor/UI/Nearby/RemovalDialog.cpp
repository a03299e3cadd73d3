/*
 * Shows the removal question in a message box that deletes itself on closing and reports the
 * answer through a callback.
 */
#include "Kettlemoor/UI/Nearby/RemovalDialog.hpp"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "TesselCore/Localization.hpp"

namespace kettlemoor::RemovalDialog {

void open(QWidget* parent, std::function<void(bool remove)> answered) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setText(QString::fromStdString(tessel::L("친구를 삭제할까요?")));
    box->setInformativeText(
        QString::fromStdString(tessel::L("서로의 친구 목록에서 빠져요. 다시 친구가 되려면 코드를 새로 넣어야 해요.")));
    QPushButton* remove = box->addButton(QString::fromStdString(tessel::L("삭제")), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QString::fromStdString(tessel::L("취소")), QMessageBox::RejectRole);
    // Enter picks the default button, so a hasty key press keeps the friend.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // finished also follows Escape, which counts as a click on cancel, so answered then gets
    // false.
    QObject::connect(box, &QMessageBox::finished, box, [box, remove, answered = std::move(answered)] {
        answered(box->clickedButton() == remove);
    });
    // Returns at once; the answer arrives later.
    box->open();
}

}  // namespace kettlemoor::RemovalDialog
