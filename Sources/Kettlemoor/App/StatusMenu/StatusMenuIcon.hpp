#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QIcon>

#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuItem.hpp"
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
    // Only the picture and the tooltip, keeping the menu. The pictures of one text are kept, so
    // frames played over and over are drawn once.
    void showFace(const StatusFace& face);

    static bool trayAvailable();
    // Says once per process, on standard error, that there is no tray to show an item in.
    static void noteMissingTray();
    QSystemTrayIcon& tray() const { return *tray_; }
    // The menu set by the last show(); null before.
    QMenu* menu() const { return menu_.get(); }

    // The menu for the rows; its actions own what they run.
    static std::unique_ptr<QMenu> buildMenu(const std::vector<StatusMenuItem>& items, platform::MainQueue& queue);
    // The face's frame, or its title drawn, since a tray icon carries no text of its own. With a
    // badge the picture is square: the character above, the badge's text across the bottom.
    static QIcon icon(const StatusFace& face);
    static constexpr int badgedSize = 64;  // pixels

private:
    platform::MainQueue& queue_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<QMenu> menu_;
    std::string keptText_;
    std::map<const SpriteImage*, std::pair<SpriteImagePtr, QIcon>> kept_;
};

}  // namespace kettlemoor
