// The desktop rug on a real desktop: shown at its home, pulled by the pointer, coming to rest,
// and lying below a normal window. Prints "ready <footprint>" once its windows are on screen and the rug lies still, "cover" for
// a click on the normal window, then after 8 s "after <footprint>" and whether the frame timer
// still runs; it quits after 12 s. With a file name it also saves the screen there when ready.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "Kettlemoor/App/Rug/DesktopRug.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "WhenViewable.hpp"

namespace {

class Cover : public QWidget {
public:
    Cover() : QWidget(nullptr, Qt::FramelessWindowHint) {}

protected:
    void mousePressEvent(QMouseEvent*) override {
        std::printf("cover\n");
        std::fflush(stdout);
    }
};

void print(const char* what, const std::optional<desktop::Rect>& r) {
    if (r) {
        std::printf("%s %.0f %.0f %.0f %.0f\n", what, r->x, r->y, r->width, r->height);
    } else {
        std::printf("%s none\n", what);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::QtMainQueue queue;
    platform::MainQueue::setShared(queue);
    kettlemoor::AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());

    kettlemoor::RugPrefs prefs = kettlemoor::RugStore::shared().prefs.get();
    prefs.on = true;
    kettlemoor::RugStore::shared().prefs.set(prefs);
    kettlemoor::DesktopRug& rug = kettlemoor::DesktopRug::shared();
    rug.start();

    // Over the rug's left end (the rug lies from x 180 to 435 and y 475 to 645 of the desktop).
    Cover cover;
    cover.setGeometry(150, 500, 100, 100);
    cover.setStyleSheet(QStringLiteral("background: #3060a0"));
    cover.show();

    const QString shot = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    probes::whenViewable({&cover}, [&rug, shot] {
        if (!shot.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        print("ready", rug.footprint());
        std::printf("timer %s\n", rug.timerRunning() ? "running" : "stopped");
        std::fflush(stdout);
    }, [&rug] { return rug.footprint() && !rug.timerRunning(); });
    QTimer::singleShot(10000, [&rug] {
        print("after", rug.footprint());
        std::printf("timer %s\n", rug.timerRunning() ? "running" : "stopped");
        std::fflush(stdout);
    });
    QTimer::singleShot(12000, &app, &QApplication::quit);
    return app.exec();
}
