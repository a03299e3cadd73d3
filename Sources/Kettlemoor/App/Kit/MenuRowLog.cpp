/*
 * A single filter on the application object picks out the moment a menu is shown and writes its
 * rows to HotspotPanel::qaLog; start() needs the QApplication to exist already.
 */
#include "Kettlemoor/App/Kit/MenuRowLog.hpp"

#include <algorithm>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QMenu>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"

namespace kettlemoor {

void MenuRowLog::start() {
    static auto* log = new MenuRowLog;  // as long as the application; a second start adds nothing
    qApp->installEventFilter(log);
}

bool MenuRowLog::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (event->type() != QEvent::Show || !menu || !HotspotPanel::qaLog) return false;
    HotspotPanel::qaLog("menu shown");
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty()) continue;
        const QRect row = menu->actionGeometry(action);
        const QPoint at = menu->mapToGlobal(row.topLeft());
        std::string title = action->text().toStdString();
        // A line break in a title would split the row over two log lines.
        std::replace(title.begin(), title.end(), '\n', ' ');
        HotspotPanel::qaLog("menu row " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " +
                            std::to_string(row.width()) + " " + std::to_string(row.height()) + " " + title);
    }
    // False lets the event go on to the menu, so that logging does not change how it opens.
    return false;
}

}  // namespace kettlemoor
