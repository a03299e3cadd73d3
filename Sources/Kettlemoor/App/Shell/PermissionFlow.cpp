/*
 * Counts a prompt from begin() until its matching decrement, which comes either promptLinger
 * seconds after the work returns or at the user's first answer. Opening settings leaves the count
 * alone and only sets the page memory before it asks the popover to close.
 */
#include "Kettlemoor/App/Shell/PermissionFlow.hpp"

#include <memory>
#include <utility>

namespace kettlemoor {

PermissionFlow::PermissionFlow(platform::MainQueue& queue, PopoverMemory& memory, AppOpener& opener)
    : queue_(queue), memory_(memory), opener_(opener) {}

PermissionFlow& PermissionFlow::shared() {
    static PermissionFlow flow(platform::MainQueue::shared(), PopoverMemory::shared(), AppOpener::shared());
    return flow;
}

void PermissionFlow::openSettings(std::string_view url, std::optional<std::string> anchor) {
    memory_.anchor = std::move(anchor);
    memory_.keepAtLeast(settingsKeep);
    marloClosePopover().emit();
    opener_.openURL(url);
}

void PermissionFlow::begin(std::optional<std::string> anchor) {
    ++running_;
    memory_.anchor = std::move(anchor);
    memory_.keepAtLeast(promptKeep);
}

void PermissionFlow::endLater() {
    // Handles of calls that have already run are dropped first, so the list doesn't grow with each
    // prompt.
    std::erase_if(lingering_, [](const platform::Cancellable& call) { return !call.pending(); });
    lingering_.push_back(queue_.after(promptLinger, [this] { --running_; }));
}

void PermissionFlow::holdUntilAnswered(std::optional<std::string> anchor,
                                       const std::function<void(std::function<void()>)>& prompt) {
    begin(std::move(anchor));
    // The flag is shared by all copies of the callback, so a second answer can't lower the count
    // twice.
    auto answered = std::make_shared<bool>(false);
    prompt([this, answered] {
        if (std::exchange(*answered, true)) return;
        --running_;
    });
}

}  // namespace kettlemoor
