#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomScreens.hpp"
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
    void orderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    void orderBelow(const RoomPanel& other) override {
        visible = true;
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
};

class FakeRoomPanels final : public RoomPanels {
public:
    std::shared_ptr<RoomPanel> make(const desktop::Rect& frame, std::function<viewkit::View()> body,
                                    std::function<void(const RoomMouse&)> onMouse) override {
        auto panel = std::make_shared<FakeRoomPanel>();
        panel->frame_ = frame;
        panel->body = std::move(body);
        panel->onMouse = std::move(onMouse);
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
