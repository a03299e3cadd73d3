#include "Desktop/Windows/WindowCanvas.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <xcb/shm.h>
#include <xcb/xcbext.h>

#include <QPainter>
#include <QPainterPath>

#include "Desktop/X11.hpp"

namespace desktop {

namespace {

// Shared memory passed as a file: version 1.2 of the extension, asked once of each connection.
bool sharesMemory() {
    static xcb_connection_t* asked = nullptr;
    static bool shares = false;
    xcb_connection_t* c = x11::connection();
    if (!c || c == asked) return c && shares;
    asked = c;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    xcb_shm_query_version_reply_t* version =
        extension && extension->present ? xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr) : nullptr;
    shares = version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    return shares;
}

}  // namespace

WindowCanvas::~WindowCanvas() { release(); }

bool WindowCanvas::available() { return sharesMemory(); }

QRect WindowCanvas::devicePixels(const QRect& dirty, double ratio) {
    const int left = int(std::floor(dirty.x() * ratio)), top = int(std::floor(dirty.y() * ratio));
    const int right = int(std::ceil((dirty.x() + dirty.width()) * ratio));
    const int bottom = int(std::ceil((dirty.y() + dirty.height()) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

bool WindowCanvas::paint(std::uint32_t window, QSize size, double ratio, const QRegion& dirty,
                         const std::function<void(QPainter&)>& draw) {
    xcb_connection_t* c = x11::connection();
    if (!c || !window) return false;
    const QSize pixels = devicePixels(QRect(QPoint(0, 0), size), ratio).size();
    // A new window or size starts on new memory, so a part the server never copied (its window
    // gone first) does not hold the canvas back.
    if (!bind(window, pixels) || copying()) return false;
    const QRect whole(QPoint(0, 0), pixels);
    QRegion parts;
    for (const QRect& r : dirty) parts += devicePixels(r, ratio).intersected(whole);
    if (parts.isEmpty()) return true;

    // At a whole ratio the logical region covers the same pixels, and Qt clips to a region of
    // rectangles fastest; at another one a region would round the parts, so they clip as a path.
    const bool wholeRatio = ratio == std::floor(ratio);
    QPainterPath clip;
    for (const QRect& part : parts) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memset(picture_.scanLine(y) + 4 * part.x(), 0, 4 * std::size_t(part.width()));
        if (!wholeRatio)
            clip.addRect(QRectF(part.x() / ratio, part.y() / ratio, part.width() / ratio, part.height() / ratio));
    }
    picture_.setDevicePixelRatio(ratio);
    {
        QPainter p(&picture_);
        if (wholeRatio) {
            p.setClipRegion(dirty);
        } else {
            p.setClipPath(clip);
        }
        draw(p);
    }
    for (const QRect& part : parts)
        lastPart_ = xcb_shm_put_image(c, window, gc_, std::uint16_t(pixels.width()), std::uint16_t(pixels.height()),
                                      std::uint16_t(part.x()), std::uint16_t(part.y()), std::uint16_t(part.width()),
                                      std::uint16_t(part.height()), std::int16_t(part.x()), std::int16_t(part.y()),
                                      depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0)
                        .sequence;
    // The server answers in order, so the answer to any question asked after the parts says they
    // are copied. Unlike the extension's own word of completion, an answer is not an event: it
    // does not wake the event loop, which on a moving character's every frame costs as much as
    // the frame.
    x11::answerFollows();
    x11::send();
    return true;
}

// The graphics context and depth of a new native window, looked up once; memory the window's
// size shared with the server, made again when the size changes.
bool WindowCanvas::bind(std::uint32_t window, QSize pixels) {
    if (window == window_ && picture_.size() == pixels) return true;
    if (refused_ || !sharesMemory()) return false;
    release();
    xcb_connection_t* c = x11::connection();
    window_ = window;
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        depth_ = g->depth;
        std::free(g);
    }
    gc_ = xcb_generate_id(c);
    xcb_create_gc(c, gc_, window, 0, nullptr);

    bytes_ = 4 * std::size_t(pixels.width()) * std::size_t(pixels.height());
    const int file = memfd_create("window-canvas", MFD_CLOEXEC);
    if (file < 0) return false;
    if (ftruncate(file, off_t(bytes_)) != 0 ||
        (memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)) == MAP_FAILED) {
        memory_ = nullptr;
        close(file);
        return false;
    }
    segment_ = xcb_generate_id(c);
    // The connection sends the file and closes it.
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment_, file, 0));
    if (error) {
        std::free(error);
        segment_ = 0;
        release();
        refused_ = true;  // the server shares no memory with this program: Qt paints every part
        return false;
    }
    picture_ = QImage(static_cast<uchar*>(memory_), pixels.width(), pixels.height(), 4 * pixels.width(),
                      QImage::Format_ARGB32_Premultiplied);
    return true;
}

void WindowCanvas::release() {
    xcb_connection_t* c = x11::connection();
    picture_ = QImage();
    lastPart_.reset();
    if (segment_) {
        if (c) xcb_shm_detach(c, segment_);
        segment_ = 0;
    }
    if (memory_) munmap(memory_, bytes_);
    memory_ = nullptr;
    if (gc_ && c) xcb_free_gc(c, gc_);
    gc_ = 0;
    window_ = 0;
}

// A request without an answer is known done once an answer to a later one has come in.
bool WindowCanvas::copying() {
    if (!lastPart_) return false;
    void* answer = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(x11::connection(), *lastPart_, &answer, &error)) return true;
    std::free(answer);
    std::free(error);
    lastPart_.reset();
    return false;
}

}  // namespace desktop
