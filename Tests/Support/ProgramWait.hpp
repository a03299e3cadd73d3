#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace testsupport {

// Waits for a started program to end while this process's event loop keeps turning (it may serve
// what the program asks for), at most limitMs; answers whether it ended. It asks the program's
// state: once the event loop has taken in the program's end, waitForFinished answers false at
// once, so a loop on that alone would never leave.
inline bool waitTurning(QProcess& program, int limitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (program.state() != QProcess::NotRunning && elapsed.elapsed() < limitMs) {
        program.waitForFinished(50);  // short wait: one step of the loop, whose limit is limitMs
        QCoreApplication::processEvents();
    }
    return program.state() == QProcess::NotRunning;
}

}  // namespace testsupport
