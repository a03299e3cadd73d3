#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The life cycle that the desktop scenes (clones, hanging friends, meadow) share. start() runs
// once: the scene's own store, the program-wide settings, the user's own characters, the motion
// settings and the screen parameters are merged into one refresh 150 ms after the last of a
// burst; screen sleep and wake and the session being switched away and back set asleep() and
// refresh at once; a change of the display options updates still() and refreshes; every
// celebration is handed to the scene on the main queue. Main thread; a scene owns its life, so
// nothing is called after the scene is gone.
class DesktopSceneLife {
public:
    // What the life listens to. Each pointer may be missing.
    struct Signals {
        platform::MainQueue& queue;
        // Merged and debounced: the scene's own store, settings, characters, motion, screens.
        std::vector<platform::Signal<>*> changed;
        platform::Signal<>* screensDidSleep = nullptr;
        platform::Signal<>* screensDidWake = nullptr;
        platform::Signal<>* sessionDidResignActive = nullptr;
        platform::Signal<>* sessionDidBecomeActive = nullptr;
        platform::Signal<>* displayOptionsChanged = nullptr;
        std::function<bool()> reduceMotion;
        platform::Signal<PoseCard>* celebrate = nullptr;

        // The program's own signals, with the scene's store added to the merged ones.
        static Signals program(platform::Signal<>& ownStore);
    };

    // What the life calls. celebrate may be empty.
    struct Scene {
        std::function<void()> refresh;
        std::function<void(PoseCard)> celebrate;
    };

    static constexpr double debounce = 0.15;

    DesktopSceneLife(Signals signals, Scene scene);
    DesktopSceneLife(const DesktopSceneLife&) = delete;
    DesktopSceneLife& operator=(const DesktopSceneLife&) = delete;

    // Subscribes, then refreshes; later calls do nothing.
    void start();

    bool started() const { return started_; }
    // The screens sleep or the user's session is switched away.
    bool asleep() const { return asleep_; }
    // Reduced motion, as of the last display-options change (or construction).
    bool still() const { return still_; }
    // Asks for the debounced refresh, as a watched change would.
    void poke();

private:
    void onSleep(platform::Signal<>* signal, bool asleep);

    Signals signals_;
    Scene scene_;
    bool started_ = false;
    bool asleep_ = false;
    bool still_ = false;
    std::unique_ptr<platform::Debouncer> merged_;
    std::vector<platform::Subscription> bag_;
    // Posted celebrations check it, so that none reaches a scene that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kettlemoor
