// A floating window that Qt paints once and that then repaints two parts of itself past Qt's
// backing store, overlapping, in one turn of the event loop: the window's pixels read back from the
// server must be the first picture with those parts, and nothing else, taken from the second, to
// the last bit, and Qt must not have painted again. Prints "qt paints N" (those after the first
// picture), then "same" or "differs N pixels, the first at X Y".
// Then the window walks as a character does, a step and a whole new picture on every frame: each
// picture must go past Qt as the one before is copied, with no word of the moves reaching the
// program, and the last must be on screen exactly. Prints "walk: qt paints N, moves heard N",
// then "same" or "differs ...". Last it is hidden, given a larger frame and shown again: Qt must
// know where the window is. Prints "qt knows the place" or "qt has X Y W H, the server X Y W H",
// then "done".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/X11.hpp"
#include "WhenViewable.hpp"

namespace {

// Antialiased edges, half-clear fills and a smoothly turned picture: every kind of pixel a
// character's window holds.
void drawPicture(QPainter& p, int variant) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(QPen(QColor(40 * variant, 90, 200, 230), 2.5));
    p.setBrush(QColor(250, 120 + 40 * variant, 60, 160));
    p.drawEllipse(QRectF(8.5 + 9 * variant, 6.25, 70.5, 50.75));
    QImage tile(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tile.setPixel(x, y, qPremultiply(qRgba(60 * x, 50 * y, 30 * variant, 80 + 40 * x)));
    p.translate(70, 40);
    p.rotate(17 + 30 * variant);
    p.drawImage(QRectF(-20, -12, 40, 24), tile);
}

class Picture final : public desktop::OverlayWindow {
public:
    Picture() : OverlayWindow(Layer::aboveAll) {
        setInputRects({});
        setSizeSlack(true);
    }
    int variant = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QPainter p(this);
        drawContent(p, event->region());
    }
    void drawContent(QPainter& p, const QRegion&) override { drawPicture(p, variant); }
};

QImage drawn(QSize size, int variant) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawPicture(p, variant);
    return image;
}

QImage onScreen(xcb_window_t window, QSize size) {
    xcb_connection_t* c = desktop::x11::connection();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, std::uint16_t(size.width()), std::uint16_t(size.height()), ~0u),
        nullptr);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (reply) {
        const int length = xcb_get_image_data_length(reply);
        if (length == image.sizeInBytes()) std::memcpy(image.bits(), xcb_get_image_data(reply), std::size_t(length));
        std::free(reply);
    }
    return image;
}

// Counts the server's words of a window's moves and resizes that reach the program.
class MovesHeard final : public QAbstractNativeEventFilter {
public:
    xcb_window_t window = 0;
    int heard = 0;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window)
            ++heard;
        return false;
    }
};

int differing(const QImage& seen, const QImage& want, QPoint& at) {
    int wrong = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            if (seen.pixel(x, y) == want.pixel(x, y)) continue;
            if (!wrong++) at = QPoint(x, y);
        }
    return wrong;
}

void report(int wrong, QPoint at) {
    if (wrong) {
        std::printf("differs %d pixels, the first at %d %d\n", wrong, at.x(), at.y());
    } else {
        std::printf("same\n");
    }
}

xcb_window_t idOf(QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

QRect serverGeometry(xcb_window_t window) {
    xcb_connection_t* c = desktop::x11::connection();
    QRect place;
    if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        place = QRect(g->x, g->y, g->width, g->height);
        std::free(g);
    }
    return place;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MovesHeard moves;
    app.installNativeEventFilter(&moves);
    Picture window;
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    window.setFrame({200, screenHeight - 300, 120, 80});
    window.showWithoutActivating();
    const QRect first(10, 20, 50, 30), second(40, 35, 45, 40);  // overlapping, and each with pixels the other lacks
    constexpr int steps = 15;
    int paintsBefore = 0, step = 0;
    QPoint at;

    QTimer walking;
    const auto shownAgain = [&] {
        paintsBefore = window.paints;
        window.hide();
        window.variant = 4;
        window.setFrame({300, screenHeight - 350, 200, 130});
        window.showWithoutActivating();
        probes::whenViewable({&window}, [&] {
            std::printf("shown again: qt paints %d\n", window.paints - paintsBefore);
            report(differing(onScreen(idOf(window), window.size()), drawn(window.size(), 4), at), at);
            const QRect qt = window.windowHandle()->geometry(), server = serverGeometry(idOf(window));
            if (qt == server) {
                std::printf("qt knows the place\n");
            } else {
                std::printf("qt has %d %d %d %d, the server %d %d %d %d\n", qt.x(), qt.y(), qt.width(), qt.height(),
                            server.x(), server.y(), server.width(), server.height());
            }
            std::printf("done\n");
            std::fflush(stdout);
            app.quit();
        }, [&] { return window.paints > paintsBefore; });
    };
    walking.setInterval(40);
    QObject::connect(&walking, &QTimer::timeout, [&] {
        if (step == steps) {
            walking.stop();
            QTimer::singleShot(500, [&] {
                std::printf("walk: qt paints %d, moves heard %d\n", window.paints - paintsBefore, moves.heard);
                report(differing(onScreen(idOf(window), window.size()), drawn(window.size(), window.variant), at), at);
                shownAgain();
            });
            return;
        }
        ++step;
        window.variant = 2 + step % 2;
        window.setFrame({200.0 + 7 * step, screenHeight - 300 - 3 * step, 120, 80});
        window.repaintDirectly(window.rect());
    });

    probes::whenViewable({&window}, [&] {
        paintsBefore = window.paints;
        window.variant = 1;
        window.repaintDirectly(first);
        window.repaintDirectly(second);
        QTimer::singleShot(500, [&] {
            const QSize size = window.size();
            const QImage before = drawn(size, 0), after = drawn(size, 1);
            const QRegion parts = QRegion(first) | second;
            QImage want(size, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    want.setPixel(x, y, (parts.contains(QPoint(x, y)) ? after : before).pixel(x, y));
            std::printf("qt paints %d\n", window.paints - paintsBefore);
            report(differing(onScreen(idOf(window), size), want, at), at);
            paintsBefore = window.paints;
            moves.window = idOf(window);
            walking.start();
        });
    }, [&] { return window.paints > 0; });
    QTimer::singleShot(20000, &app, &QApplication::quit);
    return app.exec();
}
