#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QIcon>

#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuItem.hpp"
#include "Kettlemoor/App/StatusMenu/TrayCanvas.hpp"
#include "Kettlemoor/App/StatusMenu/TrayPictures.hpp"
#include "Platform/MainQueue.hpp"

class QMenu;
class QSystemTrayIcon;

namespace kettlemoor {

// The cursor friend's status item on the desktop's system tray (StatusNotifierItem or XEmbed):
// its picture, tooltip and menu, replaced whole on every show(). A left click opens the menu as
// well, since a tray icon has no menu of its own on click. Without a system tray the item stays
// hidden, says so once on standard error, and appears by itself when a tray comes up. Main thread.
class StatusMenuIcon {
public:
    // Chosen rows run on queue, after the menu has closed.
    explicit StatusMenuIcon(platform::MainQueue& queue);
    StatusMenuIcon(const StatusMenuIcon&) = delete;
    StatusMenuIcon& operator=(const StatusMenuIcon&) = delete;
    ~StatusMenuIcon();

    void show(const StatusFace& face, const std::vector<StatusMenuItem>& items);
    // Only the picture and the tooltip, keeping the menu (TrayPictures keeps what it drew); false
    // when the tray's picture looks as it did.
    bool showFace(const StatusFace& face);

    static bool trayAvailable();
    // Says once per process, on standard error (in a test run through its log), that there is no
    // tray to show an item in.
    static void noteMissingTray();
    QSystemTrayIcon& tray() const { return *tray_; }
    // The menu set by the last show(); null before.
    QMenu* menu() const { return menu_.get(); }

    // The menu for the rows; its actions own what they run.
    static std::unique_ptr<QMenu> buildMenu(const std::vector<StatusMenuItem>& items, platform::MainQueue& queue);
    // The face's picture (TrayPictures::icon), drawn afresh.
    static QIcon icon(const StatusFace& face);
    static constexpr int badgedSize = TrayPictures::badgedSize;

private:
    platform::MainQueue& queue_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<QMenu> menu_;
    bool ended_ = false;
    TrayPictures pictures_;
    TrayCanvas canvas_;
};

}  // namespace kettlemoor
