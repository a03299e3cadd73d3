#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "Kettlemoor/Social/FriendRoom/SeatTalk.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomEdge.hpp"
#include "ViewKit/View.hpp"

// The remote room's pictures from sample data: the friend room with meet members and their
// bubbles on the bottom and top edges, the collected talk, and the settings page with a full
// room and without a room, each in the light and the dark appearance. No network is used.
namespace kettlemoor::RemoteRoomQA {

inline constexpr std::string_view sampleCode = "KETTLEMRHQ2Y8";
inline constexpr double canvasWidth = 760, canvasHeight = 300;
inline constexpr std::string_view talkSuite = "qa.kettlemoor.remote.talk";

// Writes room-bottom-light, room-bottom-dark, room-top-light, room-top-dark, recent-light,
// recent-dark, settings-full-light, settings-noroom-light, settings-full-dark and
// settings-noroom-dark .png into the folder, in that order. Throws the first failure of a
// snapshot; the talk suite is emptied first.
void render(const std::filesystem::path& folder);

using Seats = std::vector<std::shared_ptr<RoomSeat>>;
using Talk = std::vector<std::optional<SeatTalk::Show>>;

// The friend room along the canvas's edge: each seat in its box where the room lays it out, each
// talk in a bubble over its seat, moved apart as the room moves its bubbles.
viewkit::View scene(const Seats& seats, const Talk& talk, RoomEdge edge);

// Where scene puts the seats and the bubbles: y-up rectangles on the 760 x 300 canvas.
struct Placement {
    std::vector<desktop::Rect> seats;
    std::vector<std::optional<desktop::Rect>> bubbles;
};
Placement place(const Seats& seats, const Talk& talk, RoomEdge edge);

}  // namespace kettlemoor::RemoteRoomQA
