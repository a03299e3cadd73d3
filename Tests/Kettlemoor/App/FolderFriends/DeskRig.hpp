/*
 * Runs a real FolderFriendsDesk against a pretend window server, with memory settings and a queue
 * whose time moves when a test advances it. A test lays out windows with window(), calls
 * switchOn(), then edits the window list and reports the edit with tell(). The desk's questions
 * are answered from the same list and counted, so a test can also prove that nothing was asked.
 * Strips made for the desk stay in the rig, where their state can be read after the desk has let
 * go of them.
 */
#pragma once

#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Kettlemoor/App/FolderFriends/FolderFriendsDesk.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "StripPanel.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor::foldertest {

using namespace std::chrono_literals;

inline const desktop::Rect kScreenFrame{0, 0, 1440, 900};

// The desk over stores of its own, windows the test lays out (front to back, each with its class)
// and strips that only remember. The window server lists the desk's shown strips in front of the
// test's windows, and tells of the list's change a moment after a strip was shown or hidden.
struct DeskRig {
    // One settings store backs both the app settings and the folder store. Members are built in
    // the order written and destroyed in reverse, so this one must stay above its users.
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{defaults, customs, std::nullopt};
    FolderStore store{defaults};
    platform::ManualQueue queue;
    // The lambdas here and in the desk hold this, and the parts hold references to each other, so
    // a rig must stay where it was built and not be copied or moved.
    FolderFriends drawing{{
        .queue = queue,
        .store = store,
        .reduceMotion = [] { return false; },
        .cache = [this](const std::optional<std::string>& character,
                        double pixelSize) { return DesktopFriendSprites::cache(character, pixelSize, settings); },
        .built = [this](BuddySize size) {
            return FolderFriends::Built{SpriteLook(settings), settings.characterColors.get(), size};
        },
        .random = [] { return 0.25; },
    }};
    double dice = 0.25;  // every draw of the dice: 0.25 walks, 0.6 sits
    std::vector<desktop::ListedWindow> shown;
    std::map<std::uint32_t, std::string> classes;
    // These three count the desk's questions: window classes, whole lists and single frames. Tests
    // take a reading, let time pass and compare.
    int classQuestions = 0;
    int lists = 0;
    int frameQuestions = 0;
    // What the window server would tell: the windows asked to be watched, and the changes.
    std::set<std::uint32_t> watched;
    platform::Signal<const desktop::WindowChanges&> changed;
    std::vector<std::shared_ptr<StripPanel>> strips;
    // The one pending report of a list change; while it waits, further strips shown or hidden add
    // no second report.
    platform::Cancellable burst;
    std::vector<desktop::ListedWindow> onScreen() const {
        std::vector<desktop::ListedWindow> listed;
        for (std::size_t i = 0; i < strips.size(); ++i) {
            // Strip ids start at 1000, clear of the small ids the tests give their windows, and
            // carry this process's own id. A hidden strip is left out, as a window off screen
            // would be.
            if (strips[i]->shown) listed.push_back({static_cast<std::uint32_t>(1000 + i), ::getpid(), 3, strips[i]->at, 1});
        }
        listed.insert(listed.end(), shown.begin(), shown.end());
        return listed;
    }
    // Declared last, so that what it refers to is built before it and outlives it.
    FolderFriendsDesk desk{{
        .queue = queue,
        .store = store,
        .drawing = drawing,
        .windows = {[this] {
                        ++lists;
                        return onScreen();
                    },
                    [this](std::uint32_t id) -> std::optional<desktop::Rect> {
                        // The count goes up even when the id is not found. A closed window or a
                        // hidden strip gives no frame.
                        ++frameQuestions;
                        for (const auto& w : onScreen()) {
                            if (w.id == id) return w.frame;
                        }
                        return std::nullopt;
                    },
                    [this](std::uint32_t id) -> std::optional<std::string> {
                        ++classQuestions;
                        const auto found = classes.find(id);
                        return found == classes.end() ? std::nullopt : std::optional(found->second);
                    },
                    [this](std::uint32_t id) { watched.insert(id); },
                    [this](std::function<void(const desktop::WindowChanges&)> told) {
                        return changed.connect(std::move(told));
                    }},
        .screens = [] { return std::vector<desktop::Rect>{kScreenFrame}; },
        .makePanel =
            [this](std::shared_ptr<SceneLayer>) {
                // The rig keeps its own share of the strip. It is set hidden before the callback
                // is attached, so its starting state is not reported as a change.
                strips.push_back(std::make_shared<StripPanel>());
                strips.back()->shown = false;
                strips.back()->onShownOrHidden = [this] {
                    // The report comes a 60th of a second later, not inside the call, so the desk
                    // has finished its own step by then. Several strips changed within that time
                    // give a single report.
                    if (!burst.pending()) burst = queue.after(1.0 / 60, [this] { tell({}, true); });
                };
                return strips.back();
            },
        .built = [this](BuddySize size) {
            return FolderFriends::Built{SpriteLook(settings), settings.characterColors.get(), size};
        },
        .random = [this] { return dice; },
        .life = DesktopSceneLife::Signals{.queue = queue, .changed = {&store.willChange}, .reduceMotion = {}, .celebrate = nullptr},
    }};

    DeskRig() { (void)qtTestApp(); }

    // Adds the window at the back, so the first call in a test makes the front window.
    void window(std::uint32_t id, const std::string& windowClass, desktop::Rect frame) {
        shown.push_back({id, 100 + static_cast<std::int32_t>(id), 0, frame, 1});
        classes[id] = windowClass;
    }
    void switchOn(bool everyWindow = false) {
        // Reads the stored settings and changes two fields, so the others keep their values. The
        // 200 ms after the start let the desk's queued work run before the test looks.
        FolderPrefs prefs = store.prefs.get();
        prefs.on = true;
        prefs.everyWindow = everyWindow;
        store.prefs.set(prefs);
        desk.start();
        queue.advance(200ms);
    }
    // Leaves out friends that are hopping down; desk.friends() still holds those.
    std::vector<std::uint32_t> sittingOn() const {
        std::vector<std::uint32_t> ids;
        for (const auto& f : desk.friends()) {
            if (!f->leaving) ids.push_back(f->window.id);
        }
        return ids;
    }
    // Also finds a friend that is leaving. The reference lasts only as long as the desk keeps that
    // friend.
    const FolderFriend& friendOn(std::uint32_t id) const {
        for (const auto& f : desk.friends()) {
            if (f->window.id == id) return *f;
        }
        throw std::out_of_range("no friend there");
    }
    // Tells the desk that the windows given changed, and the list too when asked; like the server,
    // only of windows it watches.
    void tell(std::vector<std::uint32_t> windows, bool list = false) {
        // Ids that are not watched are dropped, but the signal is still sent, even with no window
        // left in it.
        std::erase_if(windows, [this](std::uint32_t id) { return !watched.contains(id); });
        changed.emit(desktop::WindowChanges{list, windows});
    }
    // Writing to the frame tells the desk nothing, so tell() has to follow. The reference points
    // into shown and is lost once a window is added or removed.
    desktop::Rect& frameOf(std::uint32_t id) {
        for (auto& w : shown) {
            if (w.id == id) return w.frame;
        }
        throw std::out_of_range("no such window");
    }
};

}  // namespace kettlemoor::foldertest
