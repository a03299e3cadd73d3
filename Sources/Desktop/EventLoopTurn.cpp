/*
 * Spins a nested event loop until a timer, set in whole milliseconds, quits it.
 */
#include "Desktop/EventLoopTurn.hpp"

#include <QEventLoop>
#include <QTimer>

namespace desktop {

void turnEventLoop(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace desktop
