#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class AppSettings;
class MotionStore;

// The start of the cursor friend: the shipped packs and the user's own become characters to
// choose from, a stored choice that no longer exists gives way to the first pack, the first-run
// defaults are applied once, the buddy and the rug start, the status item appears and is rebuilt
// 150 ms after every burst of settings changes, and the self-update starts. Main thread.
class CursorFriendLaunch {
public:
    struct Services {
        std::function<std::vector<AnimatedCharacterPtr>()> loadPacks;  // in the loader's order
        std::function<void(const AnimatedCharacterPtr&)> addOriginal;  // to the catalogue of originals
        std::function<void()> startBuddy;
        std::function<void()> startRug;
        std::function<void()> createStatusItem;
        std::function<void()> rebuild;  // the status item's face and menu from the stored settings
        std::function<void()> startUpdate;
        // Announcements (made before each change) that call for a rebuild.
        std::vector<platform::Signal<>*> observed;
    };

    static constexpr std::string_view firstRunKey = "nubbin.firstRun";

    CursorFriendLaunch(platform::SettingsStore& defaults, AppSettings& settings, MotionStore& motion,
                       platform::MainQueue& queue, Services services);
    CursorFriendLaunch(const CursorFriendLaunch&) = delete;
    CursorFriendLaunch& operator=(const CursorFriendLaunch&) = delete;

    // The whole start, once; later calls do nothing.
    void launch();
    // The packs (shipped and the user's) in pack order; empty until launch() has loaded them.
    const std::vector<AnimatedCharacterPtr>& packs() const { return packs_; }

    // The rank of a pack id: the index of the first of the six names that follows a "-" anywhere
    // in it (case-sensitive), or 99.
    static int order(std::string_view packID);
    // Stable by rank: packs of equal rank keep the order they came in.
    static std::vector<AnimatedCharacterPtr> inPackOrder(std::vector<AnimatedCharacterPtr> packs);

private:
    // Whether a choice is stored and names a character there is: a dog look always, a cat, a
    // custom character or an original (a built-in one or a pack) only while it exists.
    bool chosenExists() const;
    // Keeps a choice that exists; otherwise the first pack (none when there is no pack).
    void chooseCharacter();
    void applyFirstRunDefaults();

    platform::SettingsStore& defaults_;
    AppSettings& settings_;
    MotionStore& motion_;
    Services services_;
    std::vector<AnimatedCharacterPtr> packs_;
    bool launched_ = false;
    platform::Debouncer rebuildSoon_;
};

// The program's cursor friend over the shared stores and features.
namespace NubbinCursor {

// What AppDelegate's launch hook calls.
void launch();
const std::vector<AnimatedCharacterPtr>& packs();
// Gives the status item its face and menu afresh; does nothing before launch().
void rebuild();

}  // namespace NubbinCursor

}  // namespace kettlemoor
