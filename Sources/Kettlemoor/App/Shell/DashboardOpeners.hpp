#pragma once

namespace kettlemoor {

class DashboardWindow;

namespace DashboardOpeners {

// Points the program's ways into the dashboard at the window: "설정 열기" on every desktop
// character's menu opens it, the quick ask's "open the assistant" opens it on the assistant's chat.
// Main thread, once at launch.
void install(DashboardWindow& window);

}  // namespace DashboardOpeners
}  // namespace kettlemoor
