#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "Kettlemoor/UI/Meet/RoomStrip.hpp"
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

// The friend room strip: each seat in its box along the edge, each talk in a bubble over its
// seat, moved apart so that none covers another.
viewkit::View scene(const std::vector<RoomSeat>& seats, const std::vector<std::optional<SeatTalk::Show>>& talk,
                    RoomEdge edge);

// Where scene puts the seats and the bubbles: y-up rectangles on the 760 x 300 canvas.
struct Placement {
    std::vector<QRectF> seats;
    std::vector<std::optional<QRectF>> bubbles;
};
Placement place(const std::vector<RoomSeat>& seats, const std::vector<std::optional<SeatTalk::Show>>& talk,
                RoomEdge edge);

}  // namespace kettlemoor::RemoteRoomQA
