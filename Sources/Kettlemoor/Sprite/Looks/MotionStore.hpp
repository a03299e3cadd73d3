#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Models/QuickAskOptions.hpp"
#include "Kettlemoor/Metrics/Commands/MotionPrefs.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The cursor buddy's size: the pixel size its sprite is drawn at.
enum class BuddySize { small, medium, large, huge };
// How much the buddy grows while the pointer moves fast.
enum class BuddyBoost { off, gentle, normal, big };

std::string_view rawValue(BuddySize size);
std::string label(BuddySize size);
double pixelSize(BuddySize size);
std::string_view rawValue(BuddyBoost boost);
std::string label(BuddyBoost boost);
// The largest scale the buddy grows to; 1 never grows.
double maxScale(BuddyBoost boost);

// How the desktop character behaves outside its drawing: the cursor buddy's switches, the
// quick-ask bubble's look, the Mac reactions and the motion for each situation. Every property
// reads its key once when the store is made and writes it on every assignment, announcing
// willChange first. Used on the main thread.
class MotionStore {
public:
    explicit MotionStore(std::shared_ptr<platform::SettingsStore> defaults);
    MotionStore(const MotionStore&) = delete;
    MotionStore& operator=(const MotionStore&) = delete;

    // Made on first use over the AppDefaults store of that moment.
    static MotionStore& shared();

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    Setting<MotionPrefs> prefs;
    Setting<bool> cursorBuddy;
    Setting<BuddySize> buddySize;
    Setting<BuddyBoost> buddyBoost;
    Setting<bool> buddyPlay;
    Setting<bool> buddyCry;
    // Read clamped to 0...1; stored exactly as assigned.
    Setting<double> buddyCryVolume;
    Setting<QuickAskTheme> quickAskTheme;
    Setting<QuickAskTextSize> quickAskTextSize;
    Setting<QuickAskMotion> quickAskMotion;
    Setting<bool> quickAskSound;
    Setting<bool> quickAskShowAvatar;
    Setting<bool> macDownloads;
    Setting<bool> macTrash;
    Setting<bool> macBusy;
};

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::BuddySize> {
    static constexpr std::array values{kettlemoor::BuddySize::small, kettlemoor::BuddySize::medium,
                                       kettlemoor::BuddySize::large, kettlemoor::BuddySize::huge};
};
template <>
struct tessel::EnumCases<kettlemoor::BuddyBoost> {
    static constexpr std::array values{kettlemoor::BuddyBoost::off, kettlemoor::BuddyBoost::gentle,
                                       kettlemoor::BuddyBoost::normal, kettlemoor::BuddyBoost::big};
};
