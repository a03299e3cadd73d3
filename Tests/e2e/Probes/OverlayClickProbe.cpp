// A real click panel over a real window, under a painted character window that lets every click
// through, as the desktop characters have: the panel must take a click on an opaque pixel of its
// sprite, let a click on a clear pixel reach the window below, and follow a drag that started on
// it anywhere on the screen. Prints one line per press it sees ("panel ..." or "below ..."), per
// drag step ("drag X Y grown BOOL") and release ("up ..."), the window list and whether the idle
// time is known, then "ready" once the windows are on screen; it quits after 20 s.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "Desktop/IdleTime.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Desktop/X11.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "WhenViewable.hpp"

namespace {

class Below : public QWidget {
public:
    Below() : QWidget(nullptr, Qt::FramelessWindowHint) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = e->globalPosition().toPoint();
        std::printf("below %d %d\n", p.x(), p.y());
        std::fflush(stdout);
    }
};

// Whether the server shows `window`: it and every window it lies in are mapped.
bool mapped(xcb_window_t window) {
    xcb_connection_t* c = desktop::x11::connection();
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return viewable;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::QtMainQueue queue;
    platform::MainQueue::setShared(queue);

    Below below;
    below.setGeometry(100, 100, 300, 300);
    below.setStyleSheet(QStringLiteral("background: #3060a0"));
    below.show();

    // A window that does not name its process: the list leaves it out.
    QWidget nameless(nullptr, Qt::FramelessWindowHint);
    nameless.setGeometry(500, 100, 120, 80);
    nameless.show();

    // Two pixels, the left opaque and the right clear, stretched over 100 x 100 points.
    QImage sprite(2, 1, QImage::Format_ARGB32);
    sprite.setPixel(0, 0, qRgba(255, 255, 255, 255));
    sprite.setPixel(1, 0, qRgba(0, 0, 0, 0));
    kettlemoor::HotspotShape shape;
    shape.hit = kettlemoor::AlphaHit::from(sprite);
    shape.drawn = {0, 0, 100, 100};

    using Type = kettlemoor::HotspotPanel::MouseEvent::Type;
    kettlemoor::HotspotPanel panel;
    panel.onMouse = [&panel](const kettlemoor::HotspotPanel::MouseEvent& e) {
        if (e.type == Type::leftDown) std::printf("panel %.0f %.0f\n", e.location.x, e.location.y);
        if (e.type == Type::leftDragged)
            std::printf("drag %.0f %.0f grown %s\n", e.location.x, e.location.y, panel.grown() ? "true" : "false");
        if (e.type == Type::leftUp) std::printf("up %.0f %.0f\n", e.location.x, e.location.y);
        std::fflush(stdout);
    };
    // The character's picture: painted, and click-through everywhere.
    desktop::OverlayWindow picture(desktop::OverlayWindow::Layer::aboveWindows);
    picture.setInputRects({});
    // Its top left at (150, 150) of the desktop: global y counts up from the screen's bottom.
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The painted window comes once the window below is up, so that it stands above it.
    probes::whenViewable({&below, &nameless}, [&] {
        picture.setFrame({150, screenHeight - 250, 100, 100});
        picture.showWithoutActivating();
        panel.place({150, screenHeight - 250, 100, 100}, shape, 3);
        xcb_connection_t* connection = desktop::x11::connection();
        xcb_delete_property(connection, static_cast<xcb_window_t>(nameless.winId()), desktop::x11::atom("_NET_WM_PID"));
        xcb_flush(connection);
        // Qt is told of no exposure of the painted window, which shows nothing, and the panel is no
        // Qt window: the server says when both are mapped.
        probes::whenViewable({}, [] {
            // What the window manager lists, in global points, front to back.
            for (const auto& w : desktop::WindowList::onScreen())
                std::printf("window %.0f %.0f %.0f %.0f layer %d\n", w.frame.x, w.frame.y, w.frame.width, w.frame.height, w.layer);
            std::printf("idle %s\n", desktop::idleSeconds() ? "known" : "unknown");
            std::printf("ready\n");
            std::fflush(stdout);
        }, [&picture, &panel] {
            return mapped(static_cast<xcb_window_t>(picture.winId())) && mapped(panel.window().id());
        });
    });
    QTimer::singleShot(20000, &app, &QApplication::quit);
    return app.exec();
}
