/*
 * Connects the buddy to the real desktop: it fills an Environment with functions and signal
 * pointers, and builds the one shared buddy from it on first use. The functions look up settings,
 * windows and toys when called, so a change shows without building the environment again. Those
 * that must remember something between calls hold it in a shared_ptr, which copies of the function
 * share.
 */
#include <unistd.h>

#include <chrono>
#include <random>

#include "Desktop/IdleTime.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/PointerAhead.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/SessionWatcher.hpp"
#include "Desktop/Windows/OwnWindows.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/App/Buddy/BuddyMath.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyWindow.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/StatusMenu/RestNotice.hpp"
#include "Kettlemoor/App/ToyBox/ToyBox.hpp"
#include "Kettlemoor/App/ToyBox/ToyKind.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Metrics/Samplers/BatterySampler.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

// The result may be empty, so fling, idleLife and the perch and push steps test it before use.
std::optional<desktop::Rect> CursorBuddy::frontWindowFrame() {
    return BuddyMath::frontWindow(desktop::WindowList::onScreen(), static_cast<std::int32_t>(getpid()),
                                  desktop::WindowList::frontPID());
}

CursorBuddy::Environment CursorBuddy::systemEnvironment(MotionStore& motion) {
    // The desktop's sleep and session notices, for the life of the program.
    static desktop::SessionWatcher* session = new desktop::SessionWatcher();
    // The functions below capture this clock by reference, so the shared queue has to outlive the
    // environment.
    const auto& clock = platform::MainQueue::shared().clock();

    Environment env;
    env.uptime = [&clock] { return clock.uptime(); };
    // Clicks, drags and the menu read the pointer through this one, at the moment they are
    // handled.
    env.pointer = [] { return desktop::Pointer::location(); };
    // A frame's read of the pointer waits on no round trip to the server.
    env.tickPointer = [ahead = std::make_shared<desktop::PointerAhead>(0.1), &clock] {
        return ahead->location(clock.uptime());
    };
    env.leftButtonHeld = [] { return desktop::Pointer::leftButtonHeld(); };
    // The written return type matters: without it the lambda would return a copy, and the
    // reference to the screen list that fling() keeps would dangle.
    env.screens = []() -> const desktop::ScreenSpace& { return desktop::Screens::shared().space(); };
    env.frontWindow = [] { return frontWindowFrame(); };
    env.ownWindowAt = desktop::ownWindowAt;
    env.ownWindows = desktop::ownWindows;
    env.systemIdle = [] { return desktop::idleSeconds(); };
    // One sampler serves every call, instead of a new one being made for each reading.
    env.battery = [sampler = std::make_shared<BatterySampler>(), &clock] { return sampler->sample(clock.now()); };
    // A paused focus session does not count as studying, and neither does having none.
    env.studying = [] {
        const auto& focus = FocusCenter::shared().session();
        return focus && !focus->paused();
    };
    env.menuOpen = [] { return FriendMenu::isOpen; };
    env.reduceMotion = [] { return DesktopKit::reduceMotion(); };
    env.longCheer = [] { return AppDefaults::store()->boolean("friends.dance").value_or(false); };
    // The sponsor gifts are all open in this program.
    env.partyOpen = [] { return true; };
    env.cries = [] { return AppSettings::shared().shownVoice().cries; };
    // The persona is worked out anew for each line, so a change in the settings holds from the
    // next line on.
    env.dress = [](const std::string& line) {
        const auto persona = AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared());
        return persona.dress(line, true, std::chrono::system_clock::now());
    };
    env.say = [](const std::string& text) {
        SpeechOptions options;
        options.aloud = true;
        SpeechBubbleCenter::shared().say(text, "system", options);
    };
    env.rested = [] { RestNotice::afterRest(); };
    env.cry = [](FriendCry::Kind kind) { FriendCry::shared().play(kind, "buddy"); };
    // An empty result means that neither the look nor the pixel size has changed since the last
    // cut, so the sprites need not be built again. The first call finds nothing remembered and
    // always builds.
    env.cut = [last = std::make_shared<std::optional<std::pair<SpriteLook, double>>>()](
                  double pixelSize) -> std::optional<BuddyCut> {
        SpriteLook look(AppSettings::shared());
        if (*last && (*last)->first == look && (*last)->second == pixelSize) return std::nullopt;
        // Has to come before the next line, which moves look away.
        const DogSpriteCache cache(look, pixelSize);
        *last = std::pair{std::move(look), pixelSize};
        return BuddyCut::from(cache);
    };
    // The engine is seeded once and then kept. Draws lie from 0 up to but not including 1, which
    // idleLife scales to its waiting times.
    env.random = [engine = std::make_shared<std::mt19937_64>(std::random_device{}())] {
        return std::uniform_real_distribution<double>(0, 1)(*engine);
    };
    // No working hours are kept in this program yet.
    env.working = [] { return false; };
    env.quiet = [] { return AppDefaults::store()->boolean("quiet.mode").value_or(false); };
    env.pickToy = [](desktop::Point near, double reach) { return ToyBox::shared().pick(near, reach); };
    // stepToy asks for this on every step, and an empty frame ends the play.
    env.toyFrame = [](const std::string& id) { return ToyBox::shared().frame(id); };
    env.toyPlayed = [](const std::string& id, double dir) { ToyBox::shared().played(id, dir); };
    env.toySpot = spot;

    // These are addresses, not copies, so the signals' owners, the motion store passed in among
    // them, must outlive the environment.
    env.settingsChanged = {&AppSettings::shared().willChange, &CustomCharacterStore::shared().changed, &motion.willChange,
                           &OriginalCatalog::changed()};
    env.screensDidSleep = &session->screensDidSleep;
    env.screensDidWake = &session->screensDidWake;
    env.sessionDidResignActive = &session->sessionDidResignActive;
    env.sessionDidBecomeActive = &session->sessionDidBecomeActive;
    env.displayOptionsChanged = &DesktopKit::displayOptionsChanged();
    env.celebrate = &DesktopKit::celebrate();
    env.ownWindowsChanged = &desktop::ownWindowsChanged();
    return env;
}

// Built on the first call and never deleted, so no destructor runs at exit while other shared
// objects are going away. The buddy and its environment get the same motion store, so the change
// signal belongs to the store the buddy was given.
CursorBuddy& CursorBuddy::shared() {
    static CursorBuddy* buddy = [] {
        auto& queue = platform::MainQueue::shared();
        auto& motion = MotionStore::shared();
        return new CursorBuddy(queue, motion, systemEnvironment(motion), std::make_unique<BuddyWindow>(queue));
    }();
    return *buddy;
}

}  // namespace kettlemoor
