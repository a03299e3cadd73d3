#pragma once

#include "Platform/ManualQueue.hpp"

// Program-wide objects (the motion setting, the bubble centre, the group draw) keep the shared main
// queue they were made with, so the queue installed for them must outlive every test.
inline void installLastingQueue() {
    static platform::ManualQueue queue;
    platform::MainQueue::setShared(queue);
}
