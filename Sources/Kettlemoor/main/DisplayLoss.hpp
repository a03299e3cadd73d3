#pragma once

#include <functional>

typedef struct _GSource GSource;

namespace kettlemoor {

// Qt's X11 platform, and Xlib under it, end the process at once when the connection to the X
// server breaks (the server goes at the end of the session), so nothing after the event loop
// would run and the static objects would be torn down under a live web engine. While one of these
// lives, Xlib's calls on Qt's connection fail instead of ending the process, and the broken
// connection calls `lost` from the event loop before Qt sees it, for as long as a loop runs:
// `lost` is to leave the loop, which then ends as a quit does. Nothing is watched without an X11
// connection or under an event loop other than GLib's.
class DisplayLoss {
public:
    explicit DisplayLoss(std::function<void()> lost);
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

private:
    GSource* source_ = nullptr;
    int (*qtHandler_)(struct _XDisplay*) = nullptr;
};

}  // namespace kettlemoor
