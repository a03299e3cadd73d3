/*
 * Centres by the outer frame.
 */
#include "Desktop/Windows/WindowCentre.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace desktop {

void centreOnScreen(QWidget& window, const QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // move() places the frame's corner, not the client area's, so the frame's top left goes in
    // unchanged.
    window.move(frame.topLeft());
}

}  // namespace desktop
