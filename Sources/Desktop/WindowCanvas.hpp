#pragma once

#include <cstdint>
#include <functional>

#include <QImage>
#include <QRect>

class QPainter;

namespace desktop {

// Draws part of an X window and sends those pixels to the server in one request, past Qt's
// backing store. A character that changes its pose on every frame then costs neither Qt's repaint
// round (a posted request, the store's clearing and flushing) nor the wait on the server that each
// flush through shared memory begins with.
class WindowCanvas {
public:
    WindowCanvas() = default;
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // Clears `dirty` (the window's logical pixels) to transparent, lets `draw` paint it with the
    // window's coordinates and `ratio` device pixels to the logical one, and puts it on `window`.
    // False without an X11 connection or window, when nothing was sent.
    bool paint(std::uint32_t window, double ratio, const QRect& dirty, const std::function<void(QPainter&)>& draw);

    // The device pixels `dirty` covers at `ratio`: whole pixels that it touches.
    static QRect devicePixels(const QRect& dirty, double ratio);

private:
    void bind(std::uint32_t window);
    void release();

    std::uint32_t window_ = 0;
    std::uint32_t gc_ = 0;
    std::uint8_t depth_ = 32;
    QImage picture_;  // the last part drawn, kept for the next one of the same size
};

}  // namespace desktop
