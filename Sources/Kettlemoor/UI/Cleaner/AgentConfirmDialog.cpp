// UI/Cleaner holds the cleaner's page, its rows and the confirmation dialog.
#include "Kettlemoor/UI/Cleaner/AgentConfirmDialog.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// Blocks in the box's own event loop until it is answered, so the caller gets the answer as a
// plain return value.
bool askToDisable(const LaunchAgent& agent, const std::string& home) {
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(tessel::L("브램블윅")));
    box.setIcon(QMessageBox::NoIcon);
    box.setText(QString::fromStdString(CleanerModel::confirmMessage(agent)));
    box.setInformativeText(QString::fromStdString(CleanerModel::confirmInformative(agent, home)));
    QPushButton* off = box.addButton(QString::fromStdString(tessel::L("끄기")), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QString::fromStdString(tessel::L("취소")), QMessageBox::RejectRole);
    // Return turns the item off, while Escape or closing the window counts as the cancel button
    // and so gives false.
    box.setDefaultButton(off);
    box.setEscapeButton(cancel);
    // Set before exec() shows the box, because changing a window flag hides a widget that is
    // already visible.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    box.exec();
    return box.clickedButton() == off;
}

}  // namespace kettlemoor
