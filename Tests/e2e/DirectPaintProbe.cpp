// A floating window that Qt paints once and that then repaints two parts of itself past Qt's
// backing store, overlapping, in one turn of the event loop: the window's pixels read back from the
// server must be the first picture with those parts, and nothing else, taken from the second, to
// the last bit, and Qt must not have painted again. Prints "qt paints N" (those after the first
// picture), then "same" or "differs N pixels, the first at X Y", then "done".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "Desktop/OverlayWindow.hpp"
#include "Desktop/X11.hpp"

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
    Picture() : OverlayWindow(Layer::aboveAll) { setInputRects({}); }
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Picture window;
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    window.setFrame({200, screenHeight - 300, 120, 80});
    window.showWithoutActivating();
    const QRect first(10, 20, 50, 30), second(40, 35, 45, 40);  // overlapping, and each with pixels the other lacks

    int paintsBefore = 0;
    QTimer::singleShot(1000, [&] {
        paintsBefore = window.paints;
        window.variant = 1;
        window.repaintDirectly(first);
        window.repaintDirectly(second);
        QTimer::singleShot(500, [&] {
            const QSize size = window.size();
            const QImage before = drawn(size, 0), after = drawn(size, 1);
            const QRegion parts = QRegion(first) | second;
            const QImage seen = onScreen(static_cast<xcb_window_t>(window.winId()), size);
            int wrong = 0;
            QPoint at;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb want = (parts.contains(QPoint(x, y)) ? after : before).pixel(x, y);
                    if (seen.pixel(x, y) == want) continue;
                    if (!wrong++) at = QPoint(x, y);
                }
            std::printf("qt paints %d\n", window.paints - paintsBefore);
            if (wrong) {
                std::printf("differs %d pixels, the first at %d %d\n", wrong, at.x(), at.y());
            } else {
                std::printf("same\n");
            }
            std::printf("done\n");
            std::fflush(stdout);
            app.quit();
        });
    });
    QTimer::singleShot(20000, &app, &QApplication::quit);
    return app.exec();
}
