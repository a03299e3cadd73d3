#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"

#include <iostream>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

#include "Kettlemoor/App/Shell/MenuAction.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

void addRows(QMenu& menu, const std::vector<StatusMenuItem>& items, platform::MainQueue& queue) {
    for (const StatusMenuItem& row : items) {
        switch (row.kind) {
            case StatusMenuItem::Kind::separator:
                menu.addSeparator();
                break;
            case StatusMenuItem::Kind::label:
                menu.addAction(qt(row.title))->setEnabled(false);
                break;
            case StatusMenuItem::Kind::submenu: {
                QMenu* sub = menu.addMenu(qt(row.title));
                addRows(*sub, row.items, queue);
                break;
            }
            case StatusMenuItem::Kind::action:
            case StatusMenuItem::Kind::quit: {
                QAction* action = menu.addAction(qt(row.title));
                action->setCheckable(row.on);
                action->setChecked(row.on);
                if (row.kind == StatusMenuItem::Kind::quit) action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
                auto* target = new MenuAction(row.run, action, queue);
                QObject::connect(action, &QAction::triggered, target, &MenuAction::fire);
                break;
            }
        }
    }
}

}  // namespace

StatusMenuIcon::StatusMenuIcon(platform::MainQueue& queue)
    : queue_(queue), tray_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, tray_.get(), [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
    });
    // A submenu once shown, and the tray's own window, hold windows that cannot be taken down after
    // the application is gone, and this item may outlive it: both go with the event loop, and
    // nothing shows again after that.
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, tray_.get(), [this] {
            ended_ = true;
            tray_->setContextMenu(nullptr);
            menu_.reset();
            tray_->hide();
        });
}

StatusMenuIcon::~StatusMenuIcon() { tray_->setContextMenu(nullptr); }

bool StatusMenuIcon::trayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void StatusMenuIcon::noteMissingTray() {
    static bool told = false;
    if (std::exchange(told, true)) return;
    const std::string line = tessel::L("시스템 트레이를 찾지 못했어요. 트레이가 켜지면 상태 아이콘이 나타나요.");
    // A test run's lines all go through its log.
    if (HotspotPanel::qaLog) {
        HotspotPanel::qaLog(line);
    } else {
        std::cerr << line << "\n";
    }
}

std::unique_ptr<QMenu> StatusMenuIcon::buildMenu(const std::vector<StatusMenuItem>& items, platform::MainQueue& queue) {
    auto menu = std::make_unique<QMenu>();
    addRows(*menu, items, queue);
    return menu;
}

QIcon StatusMenuIcon::icon(const StatusFace& face) { return TrayPictures().icon(face); }

bool StatusMenuIcon::showFace(const StatusFace& face) {
    if (ended_) return false;
    const bool changed = canvas_.show(*tray_, pictures_.icon(face));
    // The tooltip mostly stays while the frames play; setting it sends the tray window an event.
    const QString tooltip = qt(face.tooltip);
    if (tray_->toolTip() != tooltip) tray_->setToolTip(tooltip);
    return changed;
}

void StatusMenuIcon::show(const StatusFace& face, const std::vector<StatusMenuItem>& items) {
    if (ended_) return;
    auto menu = buildMenu(items, queue_);
    pictures_.forget();  // the look or the panel's colours may have changed
    showFace(face);
    tray_->setContextMenu(menu.get());
    // The old menu may be the one on screen right now: it goes once its event has been handled.
    if (menu_) menu_.release()->deleteLater();
    menu_ = std::move(menu);
    if (!trayAvailable()) noteMissingTray();
    tray_->show();
}

}  // namespace kettlemoor
