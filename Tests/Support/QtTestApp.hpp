#pragma once

#include <QApplication>

// Tests that need widgets share one application object, made on first use, off screen.
inline QApplication& qtTestApp() {
    static int argc = 1;
    static char name[] = "KettlemoorTests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}
