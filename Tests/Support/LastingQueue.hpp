#pragma once

#include "Platform/ManualQueue.hpp"

// Program-wide objects (the motion setting, the bubble centre, the group draw) keep the shared main
// queue they were made with, so the queue installed for them must outlive every test. The test
// program's main installs it before the first case; a case that installs a queue of its own puts
// this one back when it ends.
inline platform::ManualQueue& lastingQueue() {
    static platform::ManualQueue queue;
    return queue;
}

inline void installLastingQueue() { platform::MainQueue::setShared(lastingQueue()); }
