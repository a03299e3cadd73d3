/*
 * Runs the probe on a worker thread of its own and brings the route it finds back through the main
 * queue, with checking_ letting one check run at a time.
 */
#include "Kettlemoor/AIDraw/AutoRefine.hpp"

#include <exception>

#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"

namespace kettlemoor {

AutoRefine::AutoRefine(platform::MainQueue& queue, Probe probe) : queue_(queue), probe_(std::move(probe)) {}

AutoRefine& AutoRefine::shared() {
    static AutoRefine* const instance = new AutoRefine(platform::MainQueue::shared(), [] {
        return routeOf(ChatGPTCharacterClient::standard());
    });
    return *instance;
}

std::optional<AutoRefine::Route> AutoRefine::routeOf(const ChatGPTCharacterClient& client) {
    if (!client.codexPath()) return std::nullopt;
    // Asked second, as a login is of no use without the program.
    if (client.status().kind() == ChatGPTCharacterClient::Status::Kind::ready) return Route::chatgpt;
    return std::nullopt;
}

void AutoRefine::check() {
    if (checking_) return;
    checking_ = true;
    pending_ = worker_.runThen(
        queue_,
        [probe = probe_]() -> std::optional<Route> {
            // A check that fails in any way finds no route, and the next check can run.
            try {
                return probe();
            } catch (const std::exception&) {
                return std::nullopt;
            }
        },
        [this](std::optional<Route> found) {
            // The route is set first, so whoever finds checking() false also finds this check's
            // result.
            route.set(found);
            checking_ = false;
        });
}

}  // namespace kettlemoor
