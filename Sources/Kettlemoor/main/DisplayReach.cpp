/*
 * Tests whether an X server answers and, while a NoDisplayEnd lives, ends the process with the
 * program's own words on a fatal Qt message. Other messages go on to the handler that was
 * installed before.
 */
#include "Kettlemoor/main/DisplayReach.hpp"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <xcb/xcb.h>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

QtMessageHandler earlier = nullptr;

void endOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        tellNoDisplay();
        // _Exit runs no destructors or exit handlers, so buffered C output is flushed by hand
        // first.
        std::fflush(nullptr);
        std::_Exit(noDisplayStatus);
    }
    if (earlier) {
        earlier(type, context, message);
    } else {
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << "\n";
    }
}

}  // namespace

bool x11DisplayAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so the error is asked for and the object is
    // released either way.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

NoDisplayEnd::NoDisplayEnd() { earlier = qInstallMessageHandler(endOnFatal); }

NoDisplayEnd::~NoDisplayEnd() {
    // The earlier handler goes back before the pointer to it is cleared.
    qInstallMessageHandler(earlier);
    earlier = nullptr;
}

void tellNoDisplay() {
    std::cerr << tessel::L("화면을 찾지 못했어요. X11 데스크톱(DISPLAY)에서 실행해 주세요.") << "\n";
}

}  // namespace kettlemoor
