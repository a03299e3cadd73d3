#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Kettlemoor/App/FolderFriends/FolderFriendsDesk.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "StripPanel.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor::foldertest {

using namespace std::chrono_literals;

inline const desktop::Rect kScreenFrame{0, 0, 1440, 900};

// The desk over stores of its own, windows the test lays out (front to back, each with its class)
// and strips that only remember.
struct DeskRig {
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{defaults, customs, std::nullopt};
    FolderStore store{defaults};
    platform::ManualQueue queue;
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
    int classQuestions = 0;
    int lists = 0;
    std::vector<std::shared_ptr<StripPanel>> strips;
    FolderFriendsDesk desk{{
        .queue = queue,
        .store = store,
        .drawing = drawing,
        .windows = {[this] {
                        ++lists;
                        return shown;
                    },
                    [this](std::uint32_t id) -> std::optional<desktop::Rect> {
                        for (const auto& w : shown) {
                            if (w.id == id) return w.frame;
                        }
                        return std::nullopt;
                    },
                    [this](std::uint32_t id) -> std::optional<std::string> {
                        ++classQuestions;
                        const auto found = classes.find(id);
                        return found == classes.end() ? std::nullopt : std::optional(found->second);
                    }},
        .screens = [] { return std::vector<desktop::Rect>{kScreenFrame}; },
        .makePanel =
            [this](std::shared_ptr<SceneLayer>) {
                strips.push_back(std::make_shared<StripPanel>());
                strips.back()->shown = false;
                return strips.back();
            },
        .built = [this](BuddySize size) {
            return FolderFriends::Built{SpriteLook(settings), settings.characterColors.get(), size};
        },
        .random = [this] { return dice; },
        .life = DesktopSceneLife::Signals{.queue = queue, .changed = {&store.willChange}, .reduceMotion = {}, .celebrate = nullptr},
    }};

    DeskRig() { (void)qtTestApp(); }

    void window(std::uint32_t id, const std::string& windowClass, desktop::Rect frame) {
        shown.push_back({id, 100 + static_cast<std::int32_t>(id), 0, frame, 1});
        classes[id] = windowClass;
    }
    void switchOn(bool everyWindow = false) {
        FolderPrefs prefs = store.prefs.get();
        prefs.on = true;
        prefs.everyWindow = everyWindow;
        store.prefs.set(prefs);
        desk.start();
        queue.advance(200ms);
    }
    std::vector<std::uint32_t> sittingOn() const {
        std::vector<std::uint32_t> ids;
        for (const auto& f : desk.friends()) {
            if (!f->leaving) ids.push_back(f->window.id);
        }
        return ids;
    }
    const FolderFriend& friendOn(std::uint32_t id) const {
        for (const auto& f : desk.friends()) {
            if (f->window.id == id) return *f;
        }
        throw std::out_of_range("no friend there");
    }
    desktop::Rect& frameOf(std::uint32_t id) {
        for (auto& w : shown) {
            if (w.id == id) return w.frame;
        }
        throw std::out_of_range("no such window");
    }
};

}  // namespace kettlemoor::foldertest
