#include "Desktop/Screens.hpp"

#include <algorithm>
#include <cstdlib>

#include <QGuiApplication>
#include <QScreen>

#include "Desktop/Windows/Struts.hpp"
#include "Desktop/X11.hpp"

namespace desktop {
namespace {

Rect rectOf(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

// The struts of every managed window, and the root's size, in root pixels.
std::vector<Strut> rootStruts(Size& root) {
    std::vector<Strut> struts;
    xcb_connection_t* c = x11::connection();
    if (!c) return struts;
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, x11::root()), nullptr)) {
        root = {double(g->width), double(g->height)};
        std::free(g);
    }
    const xcb_atom_t partial = x11::atom("_NET_WM_STRUT_PARTIAL"), whole = x11::atom("_NET_WM_STRUT");
    for (const std::uint32_t w : x11::cardinals(x11::root(), x11::atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        auto values = x11::cardinals(w, partial, XCB_ATOM_CARDINAL);
        if (values.empty()) values = x11::cardinals(w, whole, XCB_ATOM_CARDINAL);
        if (const auto strut = Strut::from(values, root)) struts.push_back(*strut);
    }
    return struts;
}

Rect intersection(const Rect& a, const Rect& b) {
    const double left = std::max(a.minX(), b.minX()), top = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX()), bottom = std::min(a.maxY(), b.maxY());
    if (right <= left || bottom <= top) return a;
    return {left, top, right - left, bottom - top};
}

}  // namespace

Screens& Screens::shared() {
    static auto* screens = new Screens();  // lives as long as the application
    return *screens;
}

Screens::Screens() {
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        rebuild();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { rebuild(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { rebuild(); });
    rebuild();
}

void Screens::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { rebuild(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { rebuild(); });
}

void Screens::rebuild() {
    std::vector<ScreenSpace::Monitor> monitors;
    QScreen* primary = QGuiApplication::primaryScreen();
    // Qt takes the work area for the visible part, which on more than one monitor is the whole
    // desktop: the panels' own struts say which monitor they stand on.
    Size root;
    const std::vector<Strut> struts = rootStruts(root);
    auto add = [&](QScreen* s) {
        const Rect geometry = rectOf(s->geometry());
        const double k = s->devicePixelRatio();
        const Rect pixels{geometry.x * k, geometry.y * k, geometry.width * k, geometry.height * k};
        const Rect left = areaLeftBy(struts, pixels, root);
        const Rect points{left.x / k, left.y / k, left.width / k, left.height / k};
        monitors.push_back({geometry, intersection(rectOf(s->availableGeometry()), points), k});
    };
    if (primary) add(primary);
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary) add(s);
    }
    // Qt on X11 scales every monitor by the same factor, so the first one speaks for all.
    space_ = ScreenSpace(std::move(monitors), primary ? primary->devicePixelRatio() : 1);
    changed.emit();
}

}  // namespace desktop
