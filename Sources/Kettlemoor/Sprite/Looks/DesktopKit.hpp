#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/Services/Kit/MotionLevel.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Whether the desktop characters keep still: the user's motion level, and for auto the desktop's
// own wish for less animation (no wish known: full motion).
bool reduceMotion(MotionLevel level, std::optional<bool> desktopWish);

// The motion test and its change signal over one settings store and one source of the desktop's
// wish. changed fires after the motion level or the desktop's wish changes, never for the value
// a subscriber finds when it connects.
class DisplayOptions {
public:
    DisplayOptions(platform::SettingsStore& store, platform::MainQueue& queue,
                   std::function<std::optional<bool>()> desktopWish, platform::Signal<>* desktopChanged);
    DisplayOptions(const DisplayOptions&) = delete;
    DisplayOptions& operator=(const DisplayOptions&) = delete;

    bool reduceMotion() const;
    platform::Signal<> changed;

private:
    platform::SettingsStore& store_;
    std::function<std::optional<bool>()> desktopWish_;
    platform::Subscription levelWatch_;
    platform::Subscription desktopWatch_;
};

namespace DesktopKit {

// The program's display options, over the program settings and the desktop's animation setting.
DisplayOptions& displayOptions();
inline bool reduceMotion() { return displayOptions().reduceMotion(); }
inline platform::Signal<>& displayOptionsChanged() { return displayOptions().changed; }

// Features announce a moment worth celebrating here; the desktop characters listen.
platform::Signal<PoseCard>& celebrate();

}  // namespace DesktopKit
}  // namespace kettlemoor
