#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Agent/Native/EdsModule.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/main/ProgramSeams.hpp"
#include "Platform/LateModule.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#ifdef BW_EDS_LINKED
#include "Kettlemoor/Eds/EdsProgramService.hpp"
#endif

// Run by tools/eds-test.sh: a private session bus in a private home, TZ=Asia/Seoul. The program's
// own objects run on a manual main queue whose clock stands at a fixed Tuesday morning, with the
// assistant's calendar and reminder switches on.
namespace edsrig {

// 2030-03-05 09:00 in Seoul, a Tuesday.
constexpr double tuesday = 1'898'899'200;
constexpr double hour = 3600, day = 86'400;

inline bool wanted(const char* mode) {
    const char* given = std::getenv("BW_EDS_TEST");
    return given && std::string(given) == mode;
}

// The one queue and settings store of the test program, installed before anything is made. A
// program that links the Evolution Data Server layer uses it; the others load the module of the
// build, as the program does.
struct Program {
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> settings = std::make_shared<platform::MemorySettingsStore>();

    Program() {
        queue.clock().setNow(tuesday);
        platform::MainQueue::setShared(queue);
        kettlemoor::AppDefaults::setStore(settings);
        settings->set("assistant.calendar", true);
        settings->set("assistant.reminders", true);
        kettlemoor::installProgramSeams();
#ifdef BW_EDS_LINKED
        kettlemoor::EdsModule::install(kettlemoor::eds::programService());
#else
        platform::LateModule::folder = BW_MODULES;
#endif
    }

    static Program& shared() {
        static Program program;
        return program;
    }

    // Runs the main queue until the condition holds; false after a minute.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            queue.runPending();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Waits for an answer handed to a callback on the main queue.
    template <class Value, class Start>
    std::optional<Value> answer(Start start) {
        std::optional<Value> got;
        start([&got](Value value) { got = std::move(value); });
        until([&] { return got.has_value(); });
        return got;
    }

    // Asks the chip and waits for the answer the quick ask publishes.
    std::string chipAnswer(kettlemoor::FriendQuickAsk& store, kettlemoor::FriendQuickAsk::Chip chip) {
        const long long turn = store.turn();
        store.ask(chip);
        EXPECT_TRUE(until([&] { return store.turn() > turn; }));
        return store.answer().value_or("");
    }
};

}  // namespace edsrig
