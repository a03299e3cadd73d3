#include "Desktop/Screens.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace desktop {
namespace {

Rect rectOf(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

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
    auto add = [&](QScreen* s) {
        monitors.push_back({rectOf(s->geometry()), rectOf(s->availableGeometry()), s->devicePixelRatio()});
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
