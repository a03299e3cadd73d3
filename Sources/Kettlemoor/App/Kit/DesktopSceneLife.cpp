/*
 * Joins program-wide events to one scene's callbacks. Changes to stores go through a debouncer,
 * while sleep, wake and display options update a flag and refresh the scene directly. Celebrations
 * take a detour over the main queue. The subscriptions live in the object and capture it, which is
 * why it cannot be copied.
 */
#include "Kettlemoor/App/Kit/DesktopSceneLife.hpp"

#include <utility>

#include "Desktop/Screens.hpp"
#include "Desktop/SessionWatcher.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"

namespace kettlemoor {

// The watcher is created on the first call and never deleted, so the pointers to its signals stay
// valid for the rest of the program.
DesktopSceneLife::Signals DesktopSceneLife::Signals::program(platform::Signal<>& ownStore) {
    // One watcher for every desktop scene (needs the QApplication).
    static desktop::SessionWatcher* session = new desktop::SessionWatcher();
    return Signals{
        .queue = platform::MainQueue::shared(),
        .changed = {&ownStore, &AppSettings::shared().willChange, &CustomCharacterStore::shared().changed,
                    &MotionStore::shared().willChange, &desktop::Screens::shared().changed,
                    &OriginalCatalog::changed()},
        .screensDidSleep = &session->screensDidSleep,
        .screensDidWake = &session->screensDidWake,
        .sessionDidResignActive = &session->sessionDidResignActive,
        .sessionDidBecomeActive = &session->sessionDidBecomeActive,
        .displayOptionsChanged = &DesktopKit::displayOptionsChanged(),
        .reduceMotion = [] { return DesktopKit::reduceMotion(); },
        .celebrate = &DesktopKit::celebrate(),
    };
}

// Reduced motion is read here already, so still() answers correctly before start().
DesktopSceneLife::DesktopSceneLife(Signals signals, Scene scene)
    : signals_(std::move(signals)),
      scene_(std::move(scene)),
      still_(signals_.reduceMotion && signals_.reduceMotion()) {}

void DesktopSceneLife::start() {
    if (started_) return;
    started_ = true;
    // The stores announce before they change; the delay lets the new value land first.
    merged_ = std::make_unique<platform::Debouncer>(signals_.queue, debounce, [this] { scene_.refresh(); });
    for (platform::Signal<>* signal : signals_.changed)
        if (signal) merged_->watch(*signal);

    onSleep(signals_.screensDidSleep, true);
    onSleep(signals_.sessionDidResignActive, true);
    onSleep(signals_.screensDidWake, false);
    onSleep(signals_.sessionDidBecomeActive, false);
    if (signals_.displayOptionsChanged) {
        bag_.push_back(signals_.displayOptionsChanged->connect([this] {
            // Updated before the refresh, so that the scene draws with the new value.
            still_ = signals_.reduceMotion && signals_.reduceMotion();
            scene_.refresh();
        }));
    }
    if (signals_.celebrate && scene_.celebrate) {
        bag_.push_back(signals_.celebrate->connect([this](PoseCard card) {
            // Ending the subscription does not take back a call already posted, so the posted call
            // checks alive_ before it uses this.
            signals_.queue.post([this, card, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock()) scene_.celebrate(card);
            });
        }));
    }
    // Comes last, so the first drawing happens with all subscriptions in place.
    scene_.refresh();
}

// Before start() there is no debouncer and the call does nothing.
void DesktopSceneLife::poke() {
    if (merged_) merged_->poke();
}

// Stores the flag first, because the scene may read asleep() while it refreshes.
void DesktopSceneLife::onSleep(platform::Signal<>* signal, bool asleep) {
    if (!signal) return;
    bag_.push_back(signal->connect([this, asleep] {
        asleep_ = asleep;
        scene_.refresh();
    }));
}

}  // namespace kettlemoor
