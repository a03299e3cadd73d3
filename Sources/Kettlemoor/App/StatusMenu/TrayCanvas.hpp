#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>

#include "Desktop/Windows/EmbeddedPicture.hpp"

class QSystemTrayIcon;
class QWidget;
class QWindow;

namespace kettlemoor {

// Hands the tray item's pictures to Qt's XEmbed tray window in a few requests of our own. Qt
// repaints that window whole for every new picture (a posted request, its store's set-up, a wait
// on the server, a flush), which for a character whose frames play in the tray costs more than
// the rest of a still desktop. While the canvas draws the window, the window takes no repaint of
// its own, and the canvas answers its exposures. Where it cannot draw (no X server, a tray that
// takes pictures over D-Bus, a server without picture formats for the window), Qt paints the
// picture as before. Main thread.
class TrayCanvas : public QObject {
public:
    TrayCanvas() = default;
    TrayCanvas(const TrayCanvas&) = delete;
    TrayCanvas& operator=(const TrayCanvas&) = delete;
    ~TrayCanvas() override;

    // Sets `icon` on `tray` and puts it on screen; false when the picture on screen was already
    // alike, so nothing changed there.
    bool show(QSystemTrayIcon& tray, const QIcon& icon);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* lookForTrayWindow(const QSystemTrayIcon& tray);
    static QWidget* trayWindow(const QSystemTrayIcon& tray);
    bool hold(QWidget* window);
    // Whether the window's picture changed; none when the canvas cannot draw it.
    std::optional<bool> paint();
    const QImage& picture(QSize pixels, double ratio, QSize size);
    void letQtPaint();

    QPointer<QWidget> held_;  // Qt's tray window, its own repaints off while holding_
    QPointer<QWindow> watched_;
    std::optional<std::chrono::steady_clock::time_point> missedAt_;  // when no window was found
    static constexpr std::chrono::seconds lookAgainAfter{2};
    bool holding_ = false;
    QIcon icon_;
    // The icons drawn at the window's size in device pixels, by icon.
    std::map<qint64, QImage> drawn_;
    QSize drawnSize_;
    static constexpr std::size_t maxDrawn = 64;
    desktop::EmbeddedPicture onScreen_;
    QImage shown_;  // what the held window shows from the canvas; none while Qt paints it
    std::uint32_t shownOn_ = 0;
};

}  // namespace kettlemoor
