/*
 * Asks for confirmation in a message box without blocking the caller. A static pointer allows one
 * open question at a time, and the answer comes back through the callback. The popover layer is
 * lowered while the question is open and restored before the answer is delivered.
 */
#include "Kettlemoor/UI/Components/RemovalQuestion.hpp"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "Kettlemoor/Services/Kit/PopoverLayer.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

void askRemoval(const std::string& title, const std::string& message, const std::string& removeWord,
                std::function<void(bool remove)> answered, QWidget* parent) {
    // Becomes null once the closed box is deleted, which lets the next question open.
    static QPointer<QMessageBox> open;
    if (open) {
        open->raise();
        open->activateWindow();
        // Here the callback runs before askRemoval returns; for a newly opened box it runs when
        // the box finishes.
        answered(false);
        return;
    }
    auto* box = new QMessageBox(parent);
    open = box;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromStdString(tessel::L("브램블윅")));
    box->setIcon(QMessageBox::NoIcon);
    // Titles carry names chosen elsewhere: a character pack's, a typed mail address.
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(title));
    box->setInformativeText(QString::fromStdString(message));
    QPushButton* remove = box->addButton(QString::fromStdString(removeWord), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QString::fromStdString(tessel::L("취소")), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // finished also fires for Escape and for closing the window, so only a click on the remove
    // button counts as yes.
    QObject::connect(box, &QMessageBox::finished, box, [box, remove, answered = std::move(answered)] {
        if (PopoverLayer::restore) PopoverLayer::restore();
        answered(box->clickedButton() == remove);
    });
    // The layer hooks may be unset, so each is tested before it is called.
    if (PopoverLayer::lower) PopoverLayer::lower();
    box->open();
}

}  // namespace kettlemoor
