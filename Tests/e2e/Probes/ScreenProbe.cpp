// Screenshots of the private desktop and where a character stands in them.
//   ScreenProbe shot <out.png>                      the whole screen as a PNG
//   ScreenProbe where <a.png> <b.png> [x y w h]
//                                        for each of a and b, the middle of its pixels (in the
//                                        rectangle, when given) that differ from the other shot and
//                                        from the desktop's background (its most common colour):
//                                        "a x y", "b x y" in screen pixels, top-left origin, or
//                                        "a none"
//   ScreenProbe colours <a.png> x y w h  how many colours the rectangle of a holds
//   ScreenProbe newcolours <a.png> <b.png> x y w h
//                                        how many colours cover at least 20 pixels of the
//                                        rectangle in b and none of it in a
//   ScreenProbe differ <a.png> <b.png> x y w h [levels]
//                                        how many pixels of the rectangle differ between a and b
//                                        (by more than levels in a channel, when given)
//   ScreenProbe count <a.png> RRGGBB x y w h     how many pixels of the rectangle are of that colour
//   ScreenProbe box <a.png> <b.png> x y w h [levels]
//                                        the bounding box of the pixels of the rectangle that
//                                        differ between a and b (as differ counts them): "x y w h",
//                                        or "none"
//   ScreenProbe pixel <a.png> x y        the colour of one pixel, RRGGBB
//   ScreenProbe rows <a.png> x y w h     the bands of rows of the rectangle that hold anything
//                                        but its most common colour, top to bottom: "top bottom"
//                                        in screen pixels, one band a line
//   ScreenProbe window <class>           a plain 640 x 480 window whose WM_CLASS is <class>, in
//                                        front until the probe is ended
//   ScreenProbe cover x y w h            a plain window over that rectangle, above every other
//                                        (the window manager leaves it be), until the probe is ended
//   ScreenProbe jpeg <a.png> <out.jpg> quality
//                                        a picture saved again as a JPEG of that quality (0 to 100)
// What both shots share (the rug, say) is left out, so what remains is what moved between them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRasterWindow>
#include <QRect>
#include <QScreen>

namespace {

QRgb mostCommon(const QImage& image) {
    std::unordered_map<QRgb, long long> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb best = 0;
    long long most = -1;
    for (const auto& [colour, n] : counts) {
        if (n > most) best = colour, most = n;
    }
    return best;
}

void printMiddle(const char* name, const QImage& shot, const QImage& other, const QRect& area) {
    const QRgb background = mostCommon(shot);
    const QRect inside = area.intersected(shot.rect());
    long long sumX = 0, sumY = 0, count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (p == background || p == other.pixel(x, y)) continue;
            sumX += x;
            sumY += y;
            ++count;
        }
    }
    if (count == 0) {
        std::printf("%s none\n", name);
        return;
    }
    std::printf("%s %lld %lld\n", name, sumX / count, sumY / count);
}

// The colours of a rectangle of the shot, with how many pixels each covers.
std::unordered_map<QRgb, long long> colours(const QImage& shot, const QRect& area) {
    std::unordered_map<QRgb, long long> counts;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[shot.pixel(x, y)];
    return counts;
}

QRect rectangle(char** argv) {
    return {std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "window" && argc == 3) {
        // The window system names the class after the application.
        QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[2]));
        QRasterWindow window;
        window.setTitle(QString::fromLocal8Bit(argv[2]));
        window.resize(640, 480);
        window.show();
        window.requestActivate();
        return app.exec();
    }
    if (command == "cover" && argc == 6) {
        QRasterWindow window;
        window.setFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        window.setGeometry(rectangle(argv + 2));
        window.show();
        return app.exec();
    }
    if (command == "jpeg" && argc == 5) {
        const QImage a(QString::fromLocal8Bit(argv[2]));
        return !a.isNull() && a.save(QString::fromLocal8Bit(argv[3]), "JPG", std::atoi(argv[4])) ? 0 : 1;
    }
    if (command == "shot" && argc == 3) {
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    if (command == "where" && (argc == 4 || argc == 8)) {
        const QImage a(QString::fromLocal8Bit(argv[2])), b(QString::fromLocal8Bit(argv[3]));
        if (a.isNull() || a.size() != b.size()) {
            std::fprintf(stderr, "both shots must be readable and of one size\n");
            return 1;
        }
        const QRect area = argc == 8 ? rectangle(argv + 4) : a.rect();
        printMiddle("a", a, b, area);
        printMiddle("b", b, a, area);
        return 0;
    }
    if (command == "colours" && argc == 7) {
        const QImage a(QString::fromLocal8Bit(argv[2]));
        std::printf("%zu\n", colours(a, rectangle(argv + 3)).size());
        return a.isNull() ? 1 : 0;
    }
    if (command == "newcolours" && argc == 8) {
        const QImage a(QString::fromLocal8Bit(argv[2])), b(QString::fromLocal8Bit(argv[3]));
        const QRect area = rectangle(argv + 4);
        const auto before = colours(a, area);
        long long fresh = 0;
        for (const auto& [colour, n] : colours(b, area)) fresh += n >= 20 && !before.count(colour) ? 1 : 0;
        std::printf("%lld\n", fresh);
        return a.isNull() || b.isNull() ? 1 : 0;
    }
    // With a number of levels after the rectangle, a pixel counts only where one of its channels
    // differs by more than that: a faint tint of a few levels is not a thing shown.
    const auto differs = [levels = argc == 9 ? std::atoi(argv[8]) : 0](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) > levels || std::abs(qGreen(p) - qGreen(q)) > levels ||
               std::abs(qBlue(p) - qBlue(q)) > levels;
    };
    if (command == "differ" && (argc == 8 || argc == 9)) {
        const QImage a(QString::fromLocal8Bit(argv[2])), b(QString::fromLocal8Bit(argv[3]));
        const QRect area = rectangle(argv + 4).intersected(a.rect()).intersected(b.rect());
        long long changed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) changed += differs(a.pixel(x, y), b.pixel(x, y)) ? 1 : 0;
        std::printf("%lld\n", changed);
        return a.isNull() || b.isNull() ? 1 : 0;
    }
    if (command == "box" && (argc == 8 || argc == 9)) {
        const QImage a(QString::fromLocal8Bit(argv[2])), b(QString::fromLocal8Bit(argv[3]));
        const QRect area = rectangle(argv + 4).intersected(a.rect()).intersected(b.rect());
        QRect found;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (differs(a.pixel(x, y), b.pixel(x, y))) found |= QRect(x, y, 1, 1);
        if (found.isNull()) {
            std::printf("none\n");
        } else {
            std::printf("%d %d %d %d\n", found.x(), found.y(), found.width(), found.height());
        }
        return a.isNull() || b.isNull() ? 1 : 0;
    }
    if (command == "pixel" && argc == 5) {
        const QImage a(QString::fromLocal8Bit(argv[2]));
        const QPoint at(std::atoi(argv[3]), std::atoi(argv[4]));
        if (!a.rect().contains(at)) return 1;
        std::printf("%06x\n", a.pixel(at) & 0xffffffu);
        return 0;
    }
    if (command == "count" && argc == 8) {
        const QImage a(QString::fromLocal8Bit(argv[2]));
        const QRgb wanted = 0xff000000u | std::strtoul(argv[3], nullptr, 16);
        const QRect area = rectangle(argv + 4).intersected(a.rect());
        long long found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) found += a.pixel(x, y) == wanted ? 1 : 0;
        std::printf("%lld\n", found);
        return a.isNull() ? 1 : 0;
    }
    if (command == "rows" && argc == 7) {
        const QImage a(QString::fromLocal8Bit(argv[2]));
        const QRect area = rectangle(argv + 3).intersected(a.rect());
        const QImage inside = a.copy(area);
        const QRgb background = mostCommon(inside);
        int top = -1;
        for (int y = 0; y <= inside.height(); ++y) {
            bool marked = false;
            for (int x = 0; y < inside.height() && x < inside.width() && !marked; ++x)
                marked = inside.pixel(x, y) != background;
            if (marked && top < 0) top = y;
            if (!marked && top >= 0) {
                std::printf("%d %d\n", area.top() + top, area.top() + y - 1);
                top = -1;
            }
        }
        return a.isNull() ? 1 : 0;
    }
    std::fprintf(stderr,
                 "usage: ScreenProbe shot <out.png> | where <a.png> <b.png> | colours <a.png> x y w h | "
                 "newcolours <a.png> <b.png> x y w h | differ <a.png> <b.png> x y w h [levels] | box <a.png> <b.png> x y w h [levels] | count <a.png> RRGGBB x y w h | "
                 "rows <a.png> x y w h | "
                 "window <class> | cover x y w h | jpeg <a.png> <out.jpg> quality\n");
    return 2;
}
