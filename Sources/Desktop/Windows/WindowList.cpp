/*
 * Asks the X server about top-level windows and hands back frames in global points. onScreen walks
 * the window manager's stacking list and drops what fails one of its filters, while frameOf,
 * classOf and frontPID answer for a single window. Most questions are a round trip that waits for
 * its reply, and a window can vanish between two of them, so a missing reply means skipping that
 * window or returning none.
 */
#include "Desktop/Windows/WindowList.hpp"

#include <algorithm>
#include <cstdlib>

#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"

namespace desktop::WindowList {
namespace {

std::vector<xcb_atom_t> atomsOf(xcb_window_t w, xcb_atom_t property) {
    auto values = x11::cardinals(w, property, XCB_ATOM_ATOM);
    return {values.begin(), values.end()};
}

bool has(const std::vector<xcb_atom_t>& list, xcb_atom_t a) { return std::find(list.begin(), list.end(), a) != list.end(); }

// The layer a window lives in, or none for what the characters must not treat as a window.
std::optional<int> layerOf(xcb_ewmh_connection_t* h, xcb_window_t w, const std::vector<xcb_atom_t>& states) {
    // One excluded type among several is enough to reject the window; a list that names none of
    // them passes as an ordinary window.
    const auto types = atomsOf(w, h->_NET_WM_WINDOW_TYPE);
    for (xcb_atom_t t : {h->_NET_WM_WINDOW_TYPE_DESKTOP, h->_NET_WM_WINDOW_TYPE_DOCK,
                         h->_NET_WM_WINDOW_TYPE_NOTIFICATION, h->_NET_WM_WINDOW_TYPE_SPLASH,
                         h->_NET_WM_WINDOW_TYPE_TOOLTIP, h->_NET_WM_WINDOW_TYPE_DND}) {
        if (has(types, t)) return std::nullopt;
    }
    return has(states, h->_NET_WM_STATE_ABOVE) ? 3 : 0;
}

// Geometry gives a position relative to the parent, which is often the window manager's frame, so
// only the size is taken from it. The position comes from translating the window's own origin into
// root coordinates.
std::optional<Rect> rootFrame(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return std::nullopt;
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, x11::root(), 0, 0), nullptr);
    std::optional<Rect> frame;
    if (t) frame = Rect{double(t->dst_x), double(t->dst_y), double(g->width), double(g->height)};
    std::free(g);
    std::free(t);
    if (!frame) return std::nullopt;
    // Decorations the window manager draws belong to the window; the invisible shadow margins a
    // client draws around itself do not.
    const auto wm = x11::cardinals(w, x11::atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    // Extents come as left, right, top, bottom. A client at 100,200 sized 800 by 600 with extents
    // 1, 1, 30, 1 becomes 99,170 sized 802 by 631.
    if (wm.size() == 4) {
        frame->x -= wm[0];
        frame->y -= wm[2];
        frame->width += wm[0] + wm[1];
        frame->height += wm[2] + wm[3];
    }
    const auto gtk = x11::cardinals(w, x11::atom("_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    // The signs are reversed here because these margins lie inside the client's own geometry: 852
    // by 652 with 26 on each side shrinks to 800 by 600.
    if (gtk.size() == 4) {
        frame->x += gtk[0];
        frame->y += gtk[2];
        frame->width -= gtk[0] + gtk[1];
        frame->height -= gtk[2] + gtk[3];
    }
    return frame;
}

}  // namespace

// The result runs front to back, an order that WindowCover::inFront depends on.
std::vector<ListedWindow> onScreen() {
    xcb_ewmh_connection_t* h = x11::ewmh();
    if (!h) return {};
    xcb_connection_t* c = h->connection;
    xcb_ewmh_get_windows_reply_t stacking;
    if (!xcb_ewmh_get_client_list_stacking_reply(h, xcb_ewmh_get_client_list_stacking(h, 0), &stacking, nullptr))
        return {};
    // The ids are copied so that the reply can be wiped before the loop and its early exits.
    std::vector<xcb_window_t> bottomToTop(stacking.windows, stacking.windows + stacking.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&stacking);

    std::uint32_t current = 0;
    // Without a current desktop the filter below is off, and windows of every desktop pass it.
    const bool knowsDesktop = xcb_ewmh_get_current_desktop_reply(h, xcb_ewmh_get_current_desktop(h, 0), &current, nullptr);
    // The opacity property spans the full 32 bits, so 0x7FFFFFFF comes out as about 0.5.
    const double alphaScale = 1.0 / 0xFFFFFFFFu;
    const ScreenSpace& space = Screens::shared().space();

    std::vector<ListedWindow> windows;
    // The stacking list starts at the bottom, hence the reverse walk.
    for (auto it = bottomToTop.rbegin(); it != bottomToTop.rend(); ++it) {
        const xcb_window_t w = *it;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        // No reply means the window has gone, which counts as not viewable.
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable) continue;
        const auto states = atomsOf(w, h->_NET_WM_STATE);
        // Tested apart from the map state, since some window managers keep minimized windows
        // mapped.
        if (has(states, h->_NET_WM_STATE_HIDDEN)) continue;
        std::uint32_t desktop = 0;
        // 0xFFFFFFFF marks a window shown on all desktops. One that names no desktop is kept too.
        if (knowsDesktop && xcb_ewmh_get_wm_desktop_reply(h, xcb_ewmh_get_wm_desktop(h, w), &desktop, nullptr) &&
            desktop != current && desktop != 0xFFFFFFFF)
            continue;
        const auto layer = layerOf(h, w, states);
        if (!layer) continue;
        const auto frame = rootFrame(c, w);
        if (!frame) continue;
        // A window that does not name its process belongs to no application the characters know.
        std::uint32_t pid = 0;
        if (!xcb_ewmh_get_wm_pid_reply(h, xcb_ewmh_get_wm_pid(h, w), &pid, nullptr)) continue;
        // Alpha starts at 1, which stands for windows that set no opacity.
        ListedWindow listed{w, std::int32_t(pid), *layer, space.globalFromRootPixels(*frame), 1};
        const auto opacity = x11::cardinals(w, x11::atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL);
        if (opacity.size() == 1) listed.alpha = opacity[0] * alphaScale;
        windows.push_back(listed);
    }
    return windows;
}

// Only viewability is checked here, so a window that onScreen leaves out for its type, desktop or
// missing process id can still have a frame.
std::optional<Rect> frameOf(std::uint32_t window) {
    xcb_connection_t* c = x11::connection();
    if (!c) return std::nullopt;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!viewable) return std::nullopt;
    const auto frame = rootFrame(c, window);
    if (!frame) return std::nullopt;
    return Screens::shared().space().globalFromRootPixels(*frame);
}

std::optional<std::string> classOf(std::uint32_t window) {
    xcb_connection_t* c = x11::connection();
    if (!c) return std::nullopt;
    // The length is counted in units of four bytes, so up to 1024 bytes are read.
    const auto cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply) return std::nullopt;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
    const std::string value(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    // "instance\0Class\0": the class names the application.
    const auto split = value.find('\0');
    // Without a separator the whole value serves as the name; with one, an empty class part gives
    // none rather than falling back to the instance.
    if (split == std::string::npos) return value.empty() ? std::nullopt : std::optional(value);
    std::string name = value.substr(split + 1);
    if (const auto end = name.find('\0'); end != std::string::npos) name.resize(end);
    return name.empty() ? std::nullopt : std::optional(name);
}

std::optional<std::int32_t> frontPID() {
    xcb_ewmh_connection_t* h = x11::ewmh();
    const auto active = activeWindow();
    if (!h || !active) return std::nullopt;
    std::uint32_t pid = 0;
    if (!xcb_ewmh_get_wm_pid_reply(h, xcb_ewmh_get_wm_pid(h, *active), &pid, nullptr)) return std::nullopt;
    return std::int32_t(pid);
}

std::optional<std::uint32_t> activeWindow() {
    xcb_ewmh_connection_t* h = x11::ewmh();
    if (!h) return std::nullopt;
    xcb_window_t active = XCB_WINDOW_NONE;
    // The request can succeed and still name no window, when nothing is active, so both cases give
    // none.
    if (!xcb_ewmh_get_active_window_reply(h, xcb_ewmh_get_active_window(h, 0), &active, nullptr) ||
        active == XCB_WINDOW_NONE)
        return std::nullopt;
    return active;
}

// This asks the window manager, which may decline, and reports no outcome. The source type is the
// one pagers use, marking the request as the user's own wish.
void activate(std::uint32_t window) {
    xcb_ewmh_connection_t* h = x11::ewmh();
    if (!h) return;
    xcb_ewmh_request_change_active_window(h, 0, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          XCB_WINDOW_NONE);
    // The request waits in the connection's buffer until flushed, as no reply is read here that
    // would push it out.
    xcb_flush(h->connection);
}

}  // namespace desktop::WindowList
