#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPoint>

#include "Platform/MainQueue.hpp"

class QAction;
class QMenu;

namespace kettlemoor {

// One switch of a desktop feature, as the desktop settings page lists them.
struct DesktopToggle {
    std::string title;
    std::function<bool()> isOn;
    std::function<void(bool)> set;
};

// The one right-click menu of every desktop character: the caller's own items, then the shared
// part (the daily fortune, the desktop-friend submenu, "settings"). Built afresh each time it
// opens, so titles and check marks show that moment.
namespace FriendMenu {

// What the shared part reaches of other features. Each feature fills its hooks when it exists;
// an empty hook gives no items, or does nothing when chosen.
struct Services {
    using Items = std::function<std::vector<QAction*>()>;
    Items fortuneItems;
    std::function<std::vector<DesktopToggle>()> toggles;
    std::function<void()> showSponsor;
    std::function<bool()> focusRunning;
    std::function<void()> startFocus;
    std::function<void()> stopFocus;
    std::function<void()> openBreath;
    std::function<void()> addNote;
    std::function<bool()> socialOn;
    Items socialItems;
    Items remoteMeetItems;
    Items officeItems;
    std::function<bool()> playing;
    std::function<void()> startPlay;      // with the cursor buddy
    std::function<void()> endPlay;        // giving the front window its focus back
    std::function<void(bool duel)> startStarGame;
    Items p2CharacterItems;
    Items clickGameItems;
    std::function<void()> showLunch;
    std::function<void()> showGroupDraw;
    Items seasonItems;
    std::function<void()> closeQuickAsk;
    std::function<void()> openSettings;
    // Where chosen items run; none: the program's main queue.
    platform::MainQueue* queue = nullptr;
};
Services& services();

// True while a menu opened by pop() is on screen.
inline bool isOpen = false;

// An item that runs the closure through a MenuAction; checked shows a check mark.
QAction* item(const std::string& title, bool checked, std::function<void()> run);
QAction* submenu(const std::string& title, const std::vector<QAction*>& items);
QAction* separator();

QMenu* build(const std::vector<QAction*>& items);
std::vector<QAction*> desktopItems();
std::vector<QAction*> playItems();

// Shows the menu at a point of the desktop (Qt's coordinates) and returns when it has closed.
void pop(const std::vector<QAction*>& items, QPoint at);

}  // namespace FriendMenu
}  // namespace kettlemoor
