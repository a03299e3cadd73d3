#include "Platform/ProgramEnd.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "Platform/ChildRuns.hpp"

namespace platform {

namespace {

// Between looks the waiting thread sleeps this long unless a claim goes first.
constexpr std::chrono::milliseconds lookEvery{20};

struct State {
    std::atomic<bool> begun{false};
    std::mutex mutex;
    std::condition_variable released;
    int claims = 0;
};

// Never destroyed: a worker may give up its claim while the program's statics go.
State& state() {
    static State* shared = new State;
    return *shared;
}

}  // namespace

ProgramEnd::Claim::Claim(Claim&& other) noexcept : held_(std::exchange(other.held_, false)) {}

ProgramEnd::Claim& ProgramEnd::Claim::operator=(Claim&& other) noexcept {
    if (this != &other) {
        release();
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void ProgramEnd::Claim::release() {
    if (!std::exchange(held_, false)) return;
    auto& shared = state();
    const std::lock_guard lock(shared.mutex);
    --shared.claims;
    shared.released.notify_all();
}

void ProgramEnd::begin() { state().begun.store(true); }

bool ProgramEnd::begun() { return state().begun.load(); }

ProgramEnd::Claim ProgramEnd::claim() {
    auto& shared = state();
    const std::lock_guard lock(shared.mutex);
    ++shared.claims;
    return Claim(true);
}

int ProgramEnd::claims() {
    auto& shared = state();
    const std::lock_guard lock(shared.mutex);
    return shared.claims;
}

Signal<>& ProgramEnd::stopping() {
    static auto* signal = new Signal<>;
    return *signal;
}

bool ProgramEnd::finish(std::chrono::milliseconds limit, const std::function<void()>& turn) {
    begin();
    // The children the workers wait for are told first: a stopped child lets its worker go.
    ChildRuns::stopAll();
    stopping().emit();
    auto& shared = state();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::unique_lock lock(shared.mutex);
            const auto until = std::min(deadline, std::chrono::steady_clock::now() + lookEvery);
            if (shared.released.wait_until(lock, until, [&] { return shared.claims == 0; })) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (turn) turn();
    }
}

void ProgramEnd::resetForTesting() {
    state().begun.store(false);
    ChildRuns::resetForTesting();
}

}  // namespace platform
