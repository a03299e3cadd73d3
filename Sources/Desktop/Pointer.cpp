/*
 * Reads the pointer's place and buttons from the X server in one query, and turns to Qt when there
 * is no connection or no reply.
 */
#include "Desktop/Pointer.hpp"

#include <cstdlib>

#include <QCursor>
#include <QGuiApplication>

#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"

namespace desktop::Pointer {
namespace {

struct Reading {
    Point root;
    std::uint16_t mask = 0;
};

bool query(Reading& out) {
    xcb_connection_t* c = x11::connection();
    if (!c) return false;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, x11::root()), nullptr);
    if (!reply) return false;
    out.root = {double(reply->root_x), double(reply->root_y)};
    out.mask = reply->mask;
    std::free(reply);
    return true;
}

}  // namespace

Point location() {
    Reading r;
    // The two sources differ in units: the server answers in root pixels, QCursor in desktop
    // coordinates, so each has its own conversion.
    if (query(r)) return Screens::shared().space().globalFromRootPixels(r.root);
    const QPoint p = QCursor::pos();
    return Screens::shared().space().toGlobal(Point{double(p.x()), double(p.y())});
}

unsigned pressedButtons() {
    Reading r;
    if (query(r)) {
        unsigned buttons = 0;
        // X numbers the middle button 2 and the right one 3, while the result puts right before
        // middle: right alone gives 2, middle alone 4.
        if (r.mask & XCB_BUTTON_MASK_1) buttons |= 1u;
        if (r.mask & XCB_BUTTON_MASK_3) buttons |= 2u;
        if (r.mask & XCB_BUTTON_MASK_2) buttons |= 4u;
        return buttons;
    }
    // Without X11 only the buttons over our own windows are known.
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    return (held & Qt::LeftButton ? 1u : 0u) | (held & Qt::RightButton ? 2u : 0u) | (held & Qt::MiddleButton ? 4u : 0u);
}

}  // namespace desktop::Pointer
