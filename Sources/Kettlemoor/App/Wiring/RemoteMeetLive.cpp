/*
 * Connects a remote meet to the app's shared throw centre, group draw and friend room, so that
 * what arrives in the meet shows on the desktop. wireLive only stores callbacks; the shared
 * objects are looked up when one runs.
 */
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"

#include <algorithm>

#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

namespace kettlemoor {

void RemoteMeet::wireLive(RemoteMeet& made) {
    made.hitMe = [](std::int64_t item, const std::string& name) { ThrowCenter::shared().hit(item, name); };
    // This callback and typing hold made by reference, so the meet must stay at its address while
    // they can run.
    made.drawn = [&made](const DrawShare& share, const std::string& name, const std::string& seat) {
        // The meet's own summary line tells of it, so the draw brings no bubble of its own.
        GroupDraw::shared().received(share, name, seat, false, made.clock_.now());
    };
    made.seats = {
        .say = [](const std::string& seat, const std::string& line) { return FriendRoom::shared().said(seat, line); },
        .typing =
            [&made](const std::string& id, double age) {
                FriendRoom& room = FriendRoom::shared();
                const auto seat = room.seat(id);
                // Typing from someone without a seat is ignored.
                if (!seat) return;
                seat->talk.typed(age, made.clock_.uptime());
                room.updateTalk();
            },
        .knockedOut = [](const std::string& seat, std::int64_t seconds) { FriendRoom::shared().knockedOut(seat, seconds); },
        .shown =
            [] {
                // The panel pointer is tested before isVisible, as a seat may have none.
                return std::ranges::any_of(FriendRoom::shared().seats, [](const auto& seat) {
                    return seat->isMeetMember() && seat->panel && seat->panel->isVisible();
                });
            },
    };
}

}  // namespace kettlemoor
