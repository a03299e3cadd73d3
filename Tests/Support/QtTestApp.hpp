#pragma once

#include <QApplication>

// Every test that needs widgets or fonts shares one application object, made on first use and off
// screen unless QT_QPA_PLATFORM says otherwise. It is never destroyed: Qt must not be torn down by
// static destructors after its own.
inline QApplication& qtTestApp() {
    static QApplication* app = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}
