#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// What a queue and the handle of a scheduled call share: whether the call was cancelled or has
// run for the last time. Queues check it before every run; a backend may hook cancellation to
// release its timer at once.
class CancelState {
public:
    bool cancelled() const { return cancelled_.load(); }
    bool pending() const { return !cancelled_.load() && !finished_.load(); }
    void cancel();
    void markFinished() { finished_.store(true); }
    // Runs hook when cancelled (at once when already cancelled). One hook; a second replaces it.
    void onCancel(std::function<void()> hook);

private:
    std::atomic<bool> cancelled_ = false;
    std::atomic<bool> finished_ = false;
    std::mutex mutex_;
    std::function<void()> hook_;
};

// The handle of a delayed or repeating call. Move-only; it cancels the call when destroyed, so an
// owner that dies is never called back.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::shared_ptr<CancelState> state) : state_(std::move(state)) {}
    Cancellable(Cancellable&& other) noexcept = default;
    Cancellable& operator=(Cancellable&& other) noexcept {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;
    ~Cancellable() { cancel(); }

    void cancel() {
        if (auto state = std::move(state_)) state->cancel();
    }
    // True until the call has run (a one-shot call) or has been cancelled.
    bool pending() const { return state_ && state_->pending(); }

private:
    std::shared_ptr<CancelState> state_;
};

}  // namespace platform
