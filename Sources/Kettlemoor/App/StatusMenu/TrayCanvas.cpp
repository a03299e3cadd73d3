#include "Kettlemoor/App/StatusMenu/TrayCanvas.hpp"

#include <cstdint>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include "Desktop/Windows/WindowCanvas.hpp"

namespace kettlemoor {

TrayCanvas::~TrayCanvas() {
    letQtPaint();
    if (watched_) watched_->removeEventFilter(this);
}

bool TrayCanvas::show(QSystemTrayIcon& tray, const QIcon& icon) {
    icon_ = icon;
    if (held_ && !held_->isVisible()) {
        letQtPaint();
        held_ = nullptr;
    }
    QWidget* window = held_ ? held_.data() : lookForTrayWindow(tray);
    // Qt's window must be held before it is given the icon, or it queues a repaint of its own.
    const bool direct = window && hold(window);
    tray.setIcon(icon);
    if (direct) {
        if (const auto changed = paint()) return *changed;
    }
    letQtPaint();
    return true;
}

// A tray that takes pictures over D-Bus has no window of Qt's: after a miss, the widgets are looked
// through again only a while later, not for every frame. Qt paints the pictures meanwhile.
QWidget* TrayCanvas::lookForTrayWindow(const QSystemTrayIcon& tray) {
    const auto now = std::chrono::steady_clock::now();
    if (missedAt_ && now - *missedAt_ < lookAgainAfter) return nullptr;
    QWidget* found = trayWindow(tray);
    missedAt_ = found ? std::nullopt : std::optional(now);
    return found;
}

// Qt's XEmbed window for `tray`: its own class, and the tooltip that Qt keeps equal to the item's.
// None when the item lives elsewhere (a tray over D-Bus, or none), or when two items match.
QWidget* TrayCanvas::trayWindow(const QSystemTrayIcon& tray) {
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("QSystemTrayIconSys") || !widget->isVisible() || widget->toolTip() != tray.toolTip())
            continue;
        if (found) return nullptr;
        found = widget;
    }
    return found && found->internalWinId() ? found : nullptr;
}

bool TrayCanvas::hold(QWidget* window) {
    if (held_ != window) {
        letQtPaint();
        held_ = window;
    }
    QWindow* handle = window->windowHandle();
    if (!handle) return false;
    if (handle != watched_) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = handle;
        handle->installEventFilter(this);
    }
    if (!holding_) {
        window->setUpdatesEnabled(false);
        holding_ = true;
    }
    return true;
}

std::optional<bool> TrayCanvas::paint() {
    QWidget* window = held_;
    if (!window || !window->isVisible() || !window->internalWinId()) return std::nullopt;
    const double ratio = window->devicePixelRatioF();
    const QSize size = window->size();
    const QSize pixels = desktop::WindowCanvas::devicePixels(QRect(QPoint(0, 0), size), ratio).size();
    const QImage& next = picture(pixels, ratio, size);
    // A pose's frames may look alike at the tray's size (a character lying still): what the window
    // already shows need not go to the server again, nor have the compositor redraw the panel.
    const auto id = static_cast<std::uint32_t>(window->internalWinId());
    if (id == shownOn_ && !shown_.isNull() && next == shown_) return false;
    if (!onScreen_.put(id, next)) return std::nullopt;
    shown_ = next;
    shownOn_ = id;
    return true;
}

// The icon drawn at the window's size. The tray's pictures come back as the frames loop, so each
// is drawn once and kept by the icon it shows, while the window keeps its size.
const QImage& TrayCanvas::picture(QSize pixels, double ratio, QSize size) {
    if (pixels != drawnSize_ || drawn_.size() > maxDrawn) {
        drawn_.clear();
        drawnSize_ = pixels;
    }
    auto [at, fresh] = drawn_.try_emplace(icon_.cacheKey());
    if (fresh) {
        QImage& image = at->second;
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        icon_.paint(&p, QRect(QPoint(0, 0), size));
    }
    return at->second;
}

void TrayCanvas::letQtPaint() {
    // Turned back on, the window repaints itself from the icon Qt holds.
    if (holding_ && held_) held_->setUpdatesEnabled(true);
    holding_ = false;
    shown_ = {};
}

bool TrayCanvas::eventFilter(QObject* watched, QEvent* event) {
    // While held, Qt draws nothing on an exposure: the canvas draws the picture again.
    if (event->type() == QEvent::Expose && holding_ && watched == watched_) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                shown_ = {};
                if (holding_ && !paint().has_value()) letQtPaint();
            },
            Qt::QueuedConnection);
    }
    return false;
}

}  // namespace kettlemoor
