#include "Kettlemoor/UI/Dashboard/MoreMenu.hpp"

#include <utility>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>

#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

MoreMenu::Item::Item(const std::string& title, const QKeySequence& shortcut, std::function<void()> run,
                     QObject* parent)
    : QAction(QString::fromStdString(title), parent), run_(std::move(run)) {
    setShortcut(shortcut);
    connect(this, &QAction::triggered, this, &Item::fire);
}

void MoreMenu::Item::fire() {
    if (run_) run_();
}

std::unique_ptr<QMenu> MoreMenu::make(std::function<void()> onCheckUpdate, std::function<void()> onQuit) {
    auto menu = std::make_unique<QMenu>();
    if (onCheckUpdate) menu->addAction(new Item(L("업데이트 확인"), {}, std::move(onCheckUpdate), menu.get()));
    menu->addAction(new Item(L("정보"), {}, [] { showAbout(); }, menu.get()));
    menu->addSeparator();
    menu->addAction(new Item(L("종료"), QKeySequence(Qt::CTRL | Qt::Key_Q), std::move(onQuit), menu.get()));
    return menu;
}

void MoreMenu::show(std::function<void()> onCheckUpdate, std::function<void()> onQuit) {
    QMenu* menu = make(std::move(onCheckUpdate), std::move(onQuit)).release();
    // Deleted only after the chosen item has run: the deletion waits for the event loop.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(QCursor::pos());
}

std::unique_ptr<QMessageBox> MoreMenu::makeAbout() {
    auto box = std::make_unique<QMessageBox>();
    const QString name = QString::fromStdString(L("브램블윅"));
    box->setWindowTitle(name);
    box->setTextFormat(Qt::RichText);
    box->setText(QStringLiteral("<b>%1</b><br>%2").arg(name.toHtmlEscaped(),
                                                         QString::fromStdString(AppInfo::version()).toHtmlEscaped()));
    box->setInformativeText(
        QStringLiteral("<span style=\"font-size:12px\">%1</span>")
            .arg(QString::fromStdString(L("브램블윅 팀이 만들었어요. 함께해 준 모두에게 고마워요.")).toHtmlEscaped()));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

void MoreMenu::showAbout() {
    QMessageBox* box = makeAbout().release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    box->raise();
    box->activateWindow();
}

}  // namespace kettlemoor
