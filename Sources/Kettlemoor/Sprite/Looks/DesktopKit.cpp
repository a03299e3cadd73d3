/*
 * Decides whether the desktop characters keep still, from the stored motion level and the
 * desktop's own wish, and announces when either input changes. The changed signal carries no
 * value, so a subscriber calls reduceMotion() again, which reads both inputs afresh. One shared
 * instance joins the program settings to the desktop's preference, and a separate signal carries
 * the pose cards.
 */
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"

#include "Desktop/MotionPreference.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {
namespace {
constexpr std::string_view kMotionLevelKey = "motionLevel";  // AppSettings.motionLevel
}  // namespace

bool reduceMotion(MotionLevel level, std::optional<bool> desktopWish) {
    switch (level) {
        case MotionLevel::calm: return true;
        case MotionLevel::bouncy: return false;
        case MotionLevel::auto_: return desktopWish.value_or(false);
    }
    return false;
}

DisplayOptions::DisplayOptions(platform::SettingsStore& store, platform::MainQueue& queue,
                               std::function<std::optional<bool>()> desktopWish, platform::Signal<>* desktopChanged)
    : store_(store), desktopWish_(std::move(desktopWish)) {
    // Store changes may come from any thread; subscribers hear of them on the main queue.
    levelWatch_ = store_.observe(std::string(kMotionLevelKey), [this, &queue] {
        queue.post([this] { changed.emit(); });
    });
    // The desktop's signal is passed straight on, without the queue that store changes go through.
    // A null pointer leaves only the stored level to watch.
    if (desktopChanged) desktopWatch_ = desktopChanged->connect([this] { changed.emit(); });
}

bool DisplayOptions::reduceMotion() const {
    const auto raw = store_.string(kMotionLevelKey);
    // A missing value and a text that names no level both read as auto, which hands the choice to
    // the desktop.
    const MotionLevel level = raw ? tessel::fromRawValue<MotionLevel>(*raw).value_or(MotionLevel::auto_) : MotionLevel::auto_;
    // Without a wish source the wish is empty, so auto gives false: full motion.
    return kettlemoor::reduceMotion(level, desktopWish_ ? desktopWish_() : std::nullopt);
}

namespace DesktopKit {

DisplayOptions& displayOptions() {
    static DisplayOptions options(*AppSettings::shared().defaults(), platform::MainQueue::shared(),
                                  [] { return desktop::MotionPreference::shared().reduceMotion(); },
                                  &desktop::MotionPreference::shared().changed);
    return options;
}

platform::Signal<PoseCard>& celebrate() {
    static platform::Signal<PoseCard> signal;
    return signal;
}

}  // namespace DesktopKit
}  // namespace kettlemoor
