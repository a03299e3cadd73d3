#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// The one event-loop application of a test program that needs no widgets, made on first use and
// never destroyed (Qt must not be torn down by static destructors after its own).
inline QCoreApplication& qtCoreTestApp() {
    static QCoreApplication* app = [] {
        if (auto* existing = QCoreApplication::instance()) return existing;
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    return *app;
}

// Turns the event loop until done() holds or limitMs have passed; answers done(). The limit only
// ends a case that would otherwise hang: a busy machine may take many seconds for what is quick.
template <class Done>
bool spinUntil(Done done, int limitMs = 60000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Turns the event loop for ms milliseconds.
inline void spinFor(int ms) {
    spinUntil([] { return false; }, ms);
}
