#pragma once

#include <cstdint>
#include <string>

#include "Kettlemoor/Models/MemoryStats.hpp"

namespace kettlemoor {

// When to suggest restarting the machine: after two weeks, or after one week when memory is
// under pressure or two GiB or more of swap are in use.
struct RestartAdvice {
    static bool recommend(double uptime, std::uint64_t swapUsed, MemoryPressureLevel pressure);
    // "켜진 지 9일 · 스왑 3.2 GB · 재시동하면 메모리가 깔끔해져요"
    static std::string text(double uptime, std::uint64_t swapUsed);
    // Asks the user in a dialog and, on confirmation, asks the desktop session to restart the
    // machine. Main thread only; defined with the desktop code (App/RestartPrompt.cpp).
    static void confirmAndRestart();
};

}  // namespace kettlemoor
