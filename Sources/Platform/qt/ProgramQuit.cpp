/*
 * Asks Qt's loop to exit with code 0, then returns.
 */
#include "Platform/qt/ProgramQuit.hpp"

#include <QCoreApplication>

#include "Platform/ProgramEnd.hpp"

namespace platform {

void quitProgram() {
    ProgramEnd::begin();
    QCoreApplication::exit(0);
}

}  // namespace platform
