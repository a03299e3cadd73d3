// Platform holds seams to the operating system, Qt-free: settings, time, queues, files, text,
// keyring.
#include "Platform/Cancellable.hpp"

namespace platform {

void CancelState::cancel() {
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_.exchange(true)) return;
        hook = std::move(hook_);
    }
    if (hook) hook();
}

void CancelState::onCancel(std::function<void()> hook) {
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_.load()) {
            hook_ = std::move(hook);
            return;
        }
    }
    hook();
}

}  // namespace platform
