#pragma once

class QApplication;
class QMessageBox;
class QString;

namespace desktop {

// The width a window needs for the window manager to show `title` whole in its title bar: the
// title in the bar's bold font beside the bar's icon and its three buttons.
int titleBarWidth(const QString& title);

// Makes every message box the application shows from now on at least as wide as its window
// title needs: a box sizes itself to its texts alone, and a short note cut its title in the
// window manager's bar ("Bra…ick"). Once per application.
void keepBoxTitlesWhole(QApplication& app);

}  // namespace desktop
