/*
 * Paints a part of an X window into an image and puts it on the window with xcb. paint rounds the
 * part to whole device pixels, lets the caller draw into the kept image, and sends its rows with
 * the graphics context and depth that bind found for the window. That binding lasts until paint
 * gets another window id or the canvas goes.
 */
#include "Desktop/WindowCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QPainter>

#include "Desktop/X11.hpp"

namespace desktop {

WindowCanvas::~WindowCanvas() { release(); }

QRect WindowCanvas::devicePixels(const QRect& dirty, double ratio) {
    const int left = int(std::floor(dirty.x() * ratio)), top = int(std::floor(dirty.y() * ratio));
    const int right = int(std::ceil((dirty.x() + dirty.width()) * ratio));
    const int bottom = int(std::ceil((dirty.y() + dirty.height()) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

bool WindowCanvas::paint(std::uint32_t window, double ratio, const QRect& dirty,
                         const std::function<void(QPainter&)>& draw) {
    xcb_connection_t* c = x11::connection();
    if (!c || !window) return false;
    const QRect pixels = devicePixels(dirty, ratio).intersected(QRect(0, 0, 1 << 15, 1 << 15));
    // A part wholly outside the window's coordinate range leaves nothing to send, which counts as
    // success.
    if (pixels.isEmpty()) return true;
    if (window != window_) bind(window);

    if (picture_.size() != pixels.size()) picture_ = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    // The image may still hold the last drawing, which would show through.
    picture_.fill(Qt::transparent);
    {
        QPainter p(&picture_);
        // The image's origin is the part's corner, so the window's coordinates are shifted back by
        // it, in logical units.
        p.translate(-pixels.x() / ratio, -pixels.y() / ratio);
        draw(p);
    }

    // One request for the part unless the server takes less; rows past that go in the next ones.
    const std::uint32_t rowBytes = std::uint32_t(picture_.bytesPerLine());
    // The limit counts units of four bytes; 32 bytes are kept back for the request's header. With
    // 65535 units, 262108 bytes remain, so rows of 1600 bytes go 163 at a time.
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(c) * 4 - 32;
    const int rowsPerRequest = std::max(1, int(maxBytes / rowBytes));
    for (int row = 0; row < pixels.height(); row += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, pixels.height() - row);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, std::uint16_t(pixels.width()), std::uint16_t(rows),
                      std::int16_t(pixels.x()), std::int16_t(pixels.y() + row), 0, depth_, rowBytes * std::uint32_t(rows),
                      picture_.constScanLine(row));
    }
    xcb_flush(c);
    return true;
}

// A new native window: its depth, looked up once, and a graphics context made for it.
void WindowCanvas::bind(std::uint32_t window) {
    release();
    xcb_connection_t* c = x11::connection();
    window_ = window;
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        depth_ = g->depth;
        std::free(g);
    }
    gc_ = xcb_generate_id(c);
    xcb_create_gc(c, gc_, window, 0, nullptr);
}

void WindowCanvas::release() {
    // A zero context id means that no window is bound.
    if (!gc_) return;
    if (xcb_connection_t* c = x11::connection()) xcb_free_gc(c, gc_);
    gc_ = 0;
    window_ = 0;
}

}  // namespace desktop
