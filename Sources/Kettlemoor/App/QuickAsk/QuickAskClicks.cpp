#include "Kettlemoor/App/QuickAsk/QuickAskClicks.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

namespace kettlemoor {

QuickAskClicks::QuickAskClicks(std::function<bool(const QWindow*)> ours, std::function<void()> pressedElsewhere)
    : ours_(std::move(ours)), pressedElsewhere_(std::move(pressedElsewhere)) {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
}

QuickAskClicks::~QuickAskClicks() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool QuickAskClicks::eventFilter(QObject* watched, QEvent* event) {
    // A press reaches the window first and then its widgets: look at it once, at the window.
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if ((button == Qt::LeftButton || button == Qt::RightButton) && !ours_(static_cast<QWindow*>(watched))) {
            pressedElsewhere_();
        }
    }
    return false;
}

}  // namespace kettlemoor
