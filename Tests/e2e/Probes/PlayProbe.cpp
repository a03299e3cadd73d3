// A plain window of another program for play mode to stand on: titled "play-probe", placed at
// the desktop point and size given (x y width height) and shown until the program is stopped.
// Prints "shown" and its X11 window id (decimal) once it is on screen, framed, where it was put.
#include <cstdio>

#include <QApplication>
#include <QWidget>

#include "WhenViewable.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) return 2;
    QWidget window;
    window.setWindowTitle("play-probe");
    window.setGeometry(QString(argv[1]).toInt(), QString(argv[2]).toInt(), QString(argv[3]).toInt(),
                       QString(argv[4]).toInt());
    window.setStyleSheet("background: #3a6ea5;");
    window.show();
    probes::whenViewable({&window}, [&window] {
        std::printf("shown %llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return QApplication::exec();
}
