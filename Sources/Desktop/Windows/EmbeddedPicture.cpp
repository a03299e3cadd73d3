/*
 * Puts a premultiplied ARGB image on a window that may have another depth than 32. put checks its
 * input and has bind prepare the server's objects, which are kept while window and size stay the
 * same. A window of depth 32 takes the pixels directly; for others they go into a pixmap of depth
 * 32, which the RENDER extension blends over the window's background. release frees these objects
 * and returns the fields to the unbound state.
 */
#include "Desktop/Windows/EmbeddedPicture.hpp"

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <xcb/render.h>

#include <QSysInfo>

#include "Desktop/X11.hpp"

namespace desktop {

namespace {

// The server's picture formats: premultiplied ARGB in 32 bits, and the format of each visual.
// Asked once of each connection.
struct RenderFormats {
    // Stays 0 when the server offers no such format, which bind takes as a failure for windows of
    // other depths.
    std::uint32_t argb = 0;
    std::vector<std::pair<xcb_visualid_t, std::uint32_t>> visuals;

    std::optional<std::uint32_t> of(xcb_visualid_t visual) const {
        for (const auto& [v, format] : visuals)
            if (v == visual) return format;
        return std::nullopt;
    }
};

const RenderFormats& renderFormats(xcb_connection_t* c) {
    static xcb_connection_t* asked = nullptr;
    static RenderFormats formats;
    if (c == asked) return formats;
    // Noted before the queries, so a failed answer is remembered too: the formats stay empty for
    // this connection and are not asked for again.
    asked = c;
    formats = {};
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_render_id);
    if (!extension || !extension->present) return formats;
    xcb_render_query_pict_formats_reply_t* reply =
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr);
    if (!reply) return formats;
    for (auto f = xcb_render_query_pict_formats_formats_iterator(reply); f.rem; xcb_render_pictforminfo_next(&f)) {
        // The wanted layout has alpha in the top byte, then red, green and blue, as QImage's
        // 32-bit ARGB has: 0x80402010 is alpha 0x80, red 0x40, green 0x20, blue 0x10.
        const xcb_render_directformat_t& d = f.data->direct;
        if (f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->depth == 32 && d.alpha_shift == 24 &&
            d.alpha_mask == 0xff && d.red_shift == 16 && d.red_mask == 0xff && d.green_shift == 8 &&
            d.green_mask == 0xff && d.blue_shift == 0 && d.blue_mask == 0xff)
            formats.argb = f.data->id;
    }
    // Visuals are nested in depths and depths in screens; the pairs are copied out because the
    // reply is freed below.
    for (auto s = xcb_render_query_pict_formats_screens_iterator(reply); s.rem; xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
                formats.visuals.emplace_back(v.data->visual, v.data->format);
    std::free(reply);
    return formats;
}

// Pixels leave as they lie in memory, so the server must read them in the same byte order.
bool sameByteOrder(xcb_connection_t* c) {
    const bool serverLittle = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // True when both are little-endian or both are not.
    return serverLittle == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
}

}  // namespace

EmbeddedPicture::~EmbeddedPicture() { release(); }

bool EmbeddedPicture::put(std::uint32_t window, const QImage& picture) {
    xcb_connection_t* c = x11::connection();
    if (!c || !window || picture.isNull() || picture.format() != QImage::Format_ARGB32_Premultiplied) return false;
    if (!bind(window, picture.size())) return false;
    const auto width = std::uint16_t(pixels_.width()), height = std::uint16_t(pixels_.height());
    // A put must match the depth of its target, so the 32-bit pixels reach other windows only by
    // way of the pixmap.
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, depth_ == 32 ? window : pixmap_, gc_, width, height, 0, 0, 0, 32,
                  std::uint32_t(picture.sizeInBytes()), picture.constBits());
    if (depth_ != 32) {
        // Brings the window's background back first; otherwise the last picture would show through
        // the transparent parts of the new one.
        xcb_clear_area(c, 0, window, 0, 0, width, height);
        // The window's picture is made for this request alone, so that none outlives the window,
        // which the tray may destroy at any time.
        const std::uint32_t target = xcb_generate_id(c);
        xcb_render_create_picture(c, target, window, windowFormat_, 0, nullptr);
        xcb_render_composite(c, XCB_RENDER_PICT_OP_OVER, source_, XCB_NONE, target, 0, 0, 0, 0, 0, 0, width, height);
        xcb_render_free_picture(c, target);
    }
    x11::send();
    return true;
}

bool EmbeddedPicture::bind(std::uint32_t window, QSize pixels) {
    // The fields are set only at the end of a successful bind, so a match means that the objects
    // are complete and the server need not be asked again.
    if (window == window_ && pixels == pixels_) return true;
    release();
    xcb_connection_t* c = x11::connection();
    if (!sameByteOrder(c)) return false;
    // Waits for the server's answer; none comes when the window is already gone.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry) return false;
    const std::uint8_t depth = geometry->depth;
    std::free(geometry);
    if (depth == 32) {
        gc_ = xcb_generate_id(c);
        xcb_create_gc(c, gc_, window, 0, nullptr);
    } else {
        const RenderFormats& formats = renderFormats(c);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const auto format = attributes ? formats.of(attributes->visual) : std::nullopt;
        std::free(attributes);
        // Every check comes before the first id is made, so a failure leaves nothing to free and
        // the next put tries again.
        if (!formats.argb || !format) return false;
        windowFormat_ = *format;
        pixmap_ = xcb_generate_id(c);
        // The root window only tells the server which screen the pixmap is for.
        xcb_create_pixmap(c, 32, pixmap_, x11::root(), std::uint16_t(pixels.width()), std::uint16_t(pixels.height()));
        gc_ = xcb_generate_id(c);
        // Made for the pixmap, as a graphics context works only with drawables of its own depth.
        xcb_create_gc(c, gc_, pixmap_, 0, nullptr);
        source_ = xcb_generate_id(c);
        xcb_render_create_picture(c, source_, pixmap_, formats.argb, 0, nullptr);
    }
    window_ = window;
    pixels_ = pixels;
    depth_ = depth;
    return true;
}

void EmbeddedPicture::release() {
    if (xcb_connection_t* c = x11::connection()) {
        if (source_) xcb_render_free_picture(c, source_);
        if (pixmap_) xcb_free_pixmap(c, pixmap_);
        if (gc_) xcb_free_gc(c, gc_);
    }
    // Cleared even without a connection, so that no old id is used or freed later.
    source_ = pixmap_ = gc_ = windowFormat_ = 0;
    window_ = 0;
    pixels_ = QSize();
    depth_ = 0;
}

}  // namespace desktop
