#pragma once

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomScreens.hpp"
#include "Kettlemoor/Services/Kit/WindowSource.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor::roomtest {

// A panel that only remembers what it was told.
class FakeRoomPanel final : public RoomPanel {
public:
    desktop::Rect frame() const override { return frame_; }
    void setFrame(const desktop::Rect& frame) override {
        frame_ = frame;
        ++moves;
    }
    bool isVisible() const override { return visible; }
    void orderFront() override { show(true); }
    void orderOut() override { show(false); }
    void orderBelow(const RoomPanel& other) override {
        show(true);
        below = &other;
    }
    void setContent(std::function<viewkit::View()> content) override { body = std::move(content); }
    void redisplay() override { ++redisplays; }

    desktop::Rect frame_;
    bool visible = false;
    const RoomPanel* below = nullptr;
    std::function<viewkit::View()> body;
    std::function<void(const RoomMouse&)> onMouse;
    int moves = 0;
    int redisplays = 0;
    int shownOrHidden = 0;
    std::function<void()> onShownOrHidden;  // as the window server tells of a mapped or unmapped window

private:
    void show(bool on) {
        if (visible == on) return;
        visible = on;
        ++shownOrHidden;
        if (onShownOrHidden) onShownOrHidden();
    }
};

class FakeRoomPanels final : public RoomPanels {
public:
    std::shared_ptr<RoomPanel> make(const desktop::Rect& frame, std::function<viewkit::View()> body,
                                    std::function<void(const RoomMouse&)> onMouse) override {
        auto panel = std::make_shared<FakeRoomPanel>();
        panel->frame_ = frame;
        panel->body = std::move(body);
        panel->onMouse = std::move(onMouse);
        panel->onShownOrHidden = onShownOrHidden;
        made.push_back(panel);
        return panel;
    }
    // A panel of that frame, not made through the factory.
    static std::shared_ptr<FakeRoomPanel> at(const desktop::Rect& frame) {
        auto panel = std::make_shared<FakeRoomPanel>();
        panel->frame_ = frame;
        panel->visible = true;
        return panel;
    }

    std::vector<std::shared_ptr<FakeRoomPanel>> made;
    std::function<void()> onShownOrHidden;  // handed to the panels made from now on
};

class FakeRoomScreens final : public RoomScreens {
public:
    std::vector<RoomScreen> screens() const override { return list; }
    std::optional<std::size_t> mainScreen() const override { return main; }

    std::vector<RoomScreen> list;
    std::optional<std::size_t> main = 0;
};

// A friend's seat whose id is also its name, appended to the room; with a frame it has a
// visible panel there.
inline std::shared_ptr<RoomSeat> addSeat(FriendRoom& room, const std::string& id, std::optional<desktop::Rect> panel,
                                         double now) {
    SocialFriend buddy;
    buddy.id = id;
    buddy.nickname = id;
    auto seat = std::make_shared<RoomSeat>(buddy, now);
    if (panel) seat->panel = FakeRoomPanels::at(*panel);
    room.seats.push_back(seat);
    return seat;
}

// The windows on screen as the window server lists them, front to back: the program's own shown
// panels first (kept above the others), then other programs' windows as the test sets them. Like
// the server it tells of changes to the windows watched, and of the list's a moment after one of
// the program's panels was shown or hidden, once for a burst.
struct FakeWindows {
    std::vector<desktop::ListedWindow> shown;
    const FakeRoomPanels* own = nullptr;
    int questions = 0;  // lists and frames asked for
    std::set<std::uint32_t> watched{};
    platform::Signal<const desktop::WindowChanges&> changed{};
    platform::Cancellable burst{};

    // The panels the program makes are listed, and their showing and hiding told.
    void list(FakeRoomPanels& panels, platform::ManualQueue& queue) {
        own = &panels;
        panels.onShownOrHidden = [this, &queue] {
            if (!burst.pending()) burst = queue.after(1.0 / 60, [this] { tell({}, true); });
        };
    }
    std::vector<desktop::ListedWindow> onScreen() const {
        std::vector<desktop::ListedWindow> listed;
        if (own) {
            for (std::size_t i = 0; i < own->made.size(); ++i) {
                const FakeRoomPanel& panel = *own->made[i];
                if (panel.visible)
                    listed.push_back({static_cast<std::uint32_t>(1000 + i), ::getpid(), 3, panel.frame(), 1});
            }
        }
        listed.insert(listed.end(), shown.begin(), shown.end());
        return listed;
    }
    WindowSource source() {
        return {[this] {
                    ++questions;
                    return onScreen();
                },
                [this](std::uint32_t id) -> std::optional<desktop::Rect> {
                    ++questions;
                    for (const auto& window : onScreen()) {
                        if (window.id == id) return window.frame;
                    }
                    return std::nullopt;
                },
                {},
                [this](std::uint32_t id) { watched.insert(id); },
                [this](std::function<void(const desktop::WindowChanges&)> told) {
                    return changed.connect(std::move(told));
                }};
    }
    // Tells of the changes of the windows given, of those that are watched, and of the list's
    // when asked.
    void tell(std::vector<std::uint32_t> windows, bool list = false) {
        std::erase_if(windows, [this](std::uint32_t id) { return !watched.contains(id); });
        changed.emit(desktop::WindowChanges{list, windows});
    }
    desktop::ListedWindow& at(std::uint32_t id) {
        for (auto& window : shown) {
            if (window.id == id) return window;
        }
        throw std::out_of_range("no such window");
    }
};

// A room over fake screens and panels, beside a hub of its own, on one store and one virtual clock.
struct HubRoom {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    FakeRoomScreens screens;
    FakeRoomPanels panels;
    FriendRoom room{store, queue, screens, panels};
    std::vector<std::int64_t> sounds;  // the wires of the hits heard

    // Throws start from no character and carry the item the store chooses; hits are heard here.
    HubRoom() {
        room.emoteHooks.head = [] { return std::optional<desktop::Point>(); };
        room.emoteHooks.throwWire = [this] { return ThrowCenter::throwWire(*store, {}); };
        room.emoteHooks.hitSound = [this](std::int64_t wire) { sounds.push_back(wire); };
    }
};

}  // namespace kettlemoor::roomtest
