#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

class QPainter;

namespace desktop {

// Draws part of an X window into memory it shares with the server and has the server copy that
// part, past Qt's backing store. A character that changes its pose on every frame then costs
// neither Qt's repaint round (a posted request, the store's clearing and flushing) nor the wait
// on the server that Qt begins each of those with: until the server has copied the parts sent
// before, the window is painted through Qt.
class WindowCanvas {
public:
    WindowCanvas() = default;
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // Clears `dirty` (the window's logical pixels) to transparent, lets `draw` paint it in the
    // window's coordinates at `ratio` device pixels to the logical one, clipped to it, and has the
    // server copy it to `window`, `size` logical pixels large, rectangle by rectangle. False when
    // nothing was sent: without an X11 connection with shared memory, or while the server has not
    // copied the parts before.
    bool paint(std::uint32_t window, QSize size, double ratio, const QRegion& dirty,
               const std::function<void(QPainter&)>& draw);

    // Whether this program's X server shares memory for a canvas: without it every part goes
    // through Qt.
    static bool available();

    // The device pixels `dirty` covers at `ratio`: whole pixels that it touches.
    static QRect devicePixels(const QRect& dirty, double ratio);

private:
    bool bind(std::uint32_t window, QSize pixels);
    void release();
    bool copying();

    std::uint32_t window_ = 0;
    std::uint32_t gc_ = 0;
    std::uint32_t segment_ = 0;
    std::uint8_t depth_ = 32;
    void* memory_ = nullptr;
    std::size_t bytes_ = 0;
    QImage picture_;     // over the shared memory, the window's size in device pixels
    std::optional<unsigned> lastPart_;  // the request that sent the last part, until known done
    bool refused_ = false;  // the server would not take the shared memory
};

}  // namespace desktop
