#pragma once

#include "Platform/ManualQueue.hpp"

// The panel's views reach program-wide objects (the motion setting) that keep the shared main
// queue they were made with, so the queue installed for them must outlive every test.
inline void installLastingQueue() {
    static platform::ManualQueue queue;
    platform::MainQueue::setShared(queue);
}
