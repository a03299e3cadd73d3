#pragma once

#include <QApplication>

// The benchmarks' one application object, on a display off screen unless the caller's
// environment names another; made on the first call.
inline QApplication& offscreenApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}
