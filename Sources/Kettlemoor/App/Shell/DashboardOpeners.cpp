/*
 * Sets two callbacks on shared objects, each opening the dashboard window.
 */
#include "Kettlemoor/App/Shell/DashboardOpeners.hpp"

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Shell/DashboardWindow.hpp"

namespace kettlemoor::DashboardOpeners {

// The callbacks hold the window by reference, so it has to outlive them.
void install(DashboardWindow& window) {
    FriendMenu::services().openSettings = [&window] { window.open(); };
    CursorBuddy::shared().openAssistant = [&window] {
        window.open(DashboardPage{DashboardPage::Kind::assistant, {}});
    };
}

}  // namespace kettlemoor::DashboardOpeners
