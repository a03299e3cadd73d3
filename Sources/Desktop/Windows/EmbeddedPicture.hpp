#pragma once

#include <cstdint>

#include <QImage>

namespace desktop {

// Puts a picture with alpha on a small X window that a panel holds (a tray icon's window), in
// requests that need no answer: on a window with an alpha channel the pixels go straight in; on
// one without, the window is cleared to the panel behind it (its back is its parent's) and the
// picture laid over it. A picture a few hundred pixels large travels in the request itself,
// which costs less than shared memory and the question that says when the server is done with it.
class EmbeddedPicture {
public:
    EmbeddedPicture() = default;
    ~EmbeddedPicture();
    EmbeddedPicture(const EmbeddedPicture&) = delete;
    EmbeddedPicture& operator=(const EmbeddedPicture&) = delete;

    // Puts `picture` (premultiplied ARGB, in device pixels, from the window's top left corner) on
    // `window`. False when nothing was sent: no X11 connection, a server that takes pixels in
    // another order, or no picture format for the window.
    bool put(std::uint32_t window, const QImage& picture);

private:
    bool bind(std::uint32_t window, QSize pixels);
    void release();

    std::uint32_t window_ = 0;
    QSize pixels_;
    std::uint8_t depth_ = 0;
    std::uint32_t gc_ = 0;
    // For a window without alpha: the picture's pixmap and the formats it is laid over with.
    std::uint32_t pixmap_ = 0;
    std::uint32_t source_ = 0;
    std::uint32_t windowFormat_ = 0;
};

}  // namespace desktop
