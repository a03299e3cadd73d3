#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Keeps the dashboard popover from losing its place while a system prompt or the system's
// settings are in front: it counts the prompts in progress (the popover does not close on a click
// elsewhere while any runs) and stretches how long the page memory outlives a close. Main thread.
class PermissionFlow {
public:
    static constexpr double promptKeep = 120;
    static constexpr double settingsKeep = 600;
    static constexpr double promptLinger = 0.5;

    PermissionFlow(platform::MainQueue& queue, PopoverMemory& memory, AppOpener& opener);
    static PermissionFlow& shared();

    std::int64_t running() const { return running_; }

    // Sends the user to the system's settings (or any link) and back to the same row: the
    // memory holds for at least ten minutes, and the popover is asked to close now.
    void openSettings(std::string_view url, std::optional<std::string> anchor);

    // Runs code that raises a prompt and returns while the prompt is still up; the prompt
    // counts as running until half a second later.
    template <class Work>
    std::invoke_result_t<Work&> hold(std::optional<std::string> anchor, Work work) {
        begin(std::move(anchor));
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            endLater();
        } else {
            auto result = work();
            endLater();
            return result;
        }
    }

    // Runs a prompt that reports the user's answer by calling the function it is given; it
    // counts as running until then (the first call only).
    void holdUntilAnswered(std::optional<std::string> anchor, const std::function<void(std::function<void()>)>& prompt);

private:
    void begin(std::optional<std::string> anchor);
    void endLater();

    platform::MainQueue& queue_;
    PopoverMemory& memory_;
    AppOpener& opener_;
    std::int64_t running_ = 0;
    std::vector<platform::Cancellable> lingering_;
};

}  // namespace kettlemoor
