#pragma once

namespace kettlemoor {

// Whether the X server that DISPLAY names takes a connection, tried before Qt's X11 platform is
// made: that platform ends the process with words of its own (and status 134) when it finds none.
bool x11DisplayAnswers();

// While one of these lives, a fatal message from Qt (its X11 platform finding no server, which can
// still go between the try above and Qt's own connection) ends the process with the program's
// own sentence and status 1.
class NoDisplayEnd {
public:
    NoDisplayEnd();
    ~NoDisplayEnd();
    NoDisplayEnd(const NoDisplayEnd&) = delete;
    NoDisplayEnd& operator=(const NoDisplayEnd&) = delete;
};

// The program's sentence for a desktop it cannot reach, and the status it ends with then.
void tellNoDisplay();
constexpr int noDisplayStatus = 1;

}  // namespace kettlemoor
