// For the probes: what they print or do once their windows are on screen, where they were put.
#pragma once

#include <functional>
#include <vector>

#include <QApplication>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace probes {

// Whether `window` can be seen where it stands: mapped and exposed (the server has asked for its
// first paint) and, when the window manager frames it with decorations, framed (Qt has read the
// frame's extents, which the manager sets before it maps the frame at its place).
inline bool viewable(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (!window.isVisible() || !handle || !handle->isExposed()) return false;
    const Qt::WindowFlags flags = window.windowFlags();
    const bool decorated = !flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::X11BypassWindowManagerHint);
    return !decorated || handle->frameMargins() != QMargins();
}

// Calls `then` once, as soon as each of `windows` is viewable, stands where the look before found
// it (a window manager may still move a window it has just mapped) and `also` holds, when given.
// Looks every 10 ms.
inline void whenViewable(std::vector<const QWidget*> windows, std::function<void()> then,
                         std::function<bool()> also = {}) {
    auto* looking = new QTimer(qApp);
    auto* places = new std::vector<QRect>;
    QObject::connect(looking, &QTimer::timeout, looking,
                     [looking, places, windows = std::move(windows), then = std::move(then), also = std::move(also)] {
        std::vector<QRect> now;
        bool ready = true;
        for (const QWidget* window : windows) {
            ready = ready && viewable(*window);
            now.emplace_back(window->mapToGlobal(QPoint(0, 0)), window->size());
        }
        ready = ready && now == *places && (!also || also());
        *places = std::move(now);
        if (!ready) return;
        looking->stop();
        looking->deleteLater();
        delete places;
        then();
    });
    looking->start(10);
}

}  // namespace probes
