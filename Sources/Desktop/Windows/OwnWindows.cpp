#include "Desktop/Windows/OwnWindows.hpp"

#include <QApplication>
#include <QWidget>

#include "Desktop/Screens.hpp"

namespace desktop {

std::vector<Rect> ownWindows() {
    std::vector<Rect> frames;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return frames;
    const ScreenSpace& space = Screens::shared().space();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized()) continue;
        if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog) continue;
        const QRect frame = window->frameGeometry();
        frames.push_back(space.toGlobal(Rect{double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())}));
    }
    return frames;
}

}  // namespace desktop
