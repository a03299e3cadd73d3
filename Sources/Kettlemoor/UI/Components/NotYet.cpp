/*
 * Shows a non-blocking note and keeps track of it between calls, so that a new note replaces the
 * one still open.
 */
#include "Kettlemoor/UI/Components/NotYet.hpp"

#include <QMessageBox>
#include <QPointer>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

void tellNotYet(const std::string& what) {
    static QPointer<QMessageBox> shown;
    // The pointer turns null when a closed box deletes itself, so this deletes either the box
    // still open or nothing.
    delete shown.data();
    auto* box = new QMessageBox();
    shown = box;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Information);
    // Plain text keeps markup characters in `what` from being interpreted.
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(QString::fromStdString(tessel::L("브램블윅")));
    box->setText(QString::fromStdString(tessel::L("아직 준비 중이에요")));
    box->setInformativeText(QString::fromStdString(what + tessel::L(" 기능은 이 버전에 아직 없어요.")));
    box->setStandardButtons(QMessageBox::Ok);
    box->show();
    box->raise();
    box->activateWindow();
}

}  // namespace kettlemoor
