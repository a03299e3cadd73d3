#pragma once

#include <functional>
#include <optional>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

struct ChatGPTCharacterClient;

// Whether the automatic AI touch-up of a new character can run on this machine: it can when
// the Codex program is installed and signed in with ChatGPT. The pages start a check and watch
// route; a check never changes a setting. Used on the main thread.
class AutoRefine {
public:
    enum class Route { chatgpt };
    // The check itself: blocks for up to the login check's time limit, off the main thread.
    using Probe = std::function<std::optional<Route>()>;

    AutoRefine(platform::MainQueue& queue, Probe probe);
    AutoRefine(const AutoRefine&) = delete;
    AutoRefine& operator=(const AutoRefine&) = delete;

    // The program's instance over the shared main queue, made on first use and kept until exit.
    static AutoRefine& shared();

    // The route the Codex client offers: none without the program or without a ChatGPT login.
    static std::optional<Route> routeOf(const ChatGPTCharacterClient& client);

    // Starts a check unless one is running; returns at once. route is set when it ends, also
    // to the value it had.
    void check();
    bool checking() const { return checking_; }

    platform::Published<std::optional<Route>> route;

private:
    platform::MainQueue& queue_;
    Probe probe_;
    bool checking_ = false;
    // Its own thread, so a login check that takes seconds never holds up the shared pool.
    platform::WorkerPool worker_{1};
    platform::Cancellable pending_;
};

}  // namespace kettlemoor
