/*
 * Shows a single message box where no system tray is available, and closes it on request. Both
 * functions share one guarded pointer: a closed box deletes itself, the pointer then reads null,
 * and the next call builds a new box.
 */
#include "Kettlemoor/App/StatusMenu/RestNotice.hpp"

#include <QMessageBox>
#include <QPointer>

#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::RestNotice {
namespace {

QPointer<QMessageBox>& shown() {
    // QPointer clears itself when the box is destroyed; a plain pointer would dangle after the
    // delete on close set in afterRest().
    static QPointer<QMessageBox> box;
    return box;
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void afterRest() {
    if (StatusMenuIcon::trayAvailable()) return;
    QPointer<QMessageBox>& box = shown();
    if (!box) {
        box = new QMessageBox();
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setIcon(QMessageBox::Information);
        box->setTextFormat(Qt::PlainText);
        box->setWindowTitle(qt(tessel::L("브램블윅")));
        box->setText(qt(tessel::L("커서 친구가 쉬러 갔어요")));
        box->setInformativeText(qt(tessel::L(
            "이 데스크톱에는 시스템 트레이가 없어서 다시 부를 메뉴가 없어요. 브램블윅을 한 번 더 실행하면 커서 친구가 돌아와요.")));
        box->setStandardButtons(QMessageBox::Ok);
        box->setWindowModality(Qt::NonModal);  // the other windows stay usable while it is up
    }
    box->show();
    box->raise();
    box->activateWindow();
}

void dismiss() {
    if (shown()) shown()->close();
}

}  // namespace kettlemoor::RestNotice
