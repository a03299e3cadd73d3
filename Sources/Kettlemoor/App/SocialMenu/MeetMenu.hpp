#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAction;

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

class RemoteMeet;

// The remote meet as the character's menu reaches it: the "원격 모임" submenu while the meet is
// on and has a room, its line dialog, and the invitation links the program is handed.
namespace MeetMenu {

// The submenu: the eight emotes, today's fortune, a line, a doodle, the group draw, today's own
// line, the collected talk and, while throwing is on and a member sent a card, the throws. No
// items while the meet is off or has no room.
std::vector<QAction*> items(RemoteMeet& meet);

// Asks for one line in a dialog and sends it; typing in the field tells the room.
void askLine(RemoteMeet& meet);

// How an invitation link talks to the user: a line of the character, and the question whether
// to join the room of a code.
struct LinkAnswers {
    std::function<void(const std::string& line)> say;
    std::function<bool(const std::string& code)> confirm;
};
// Joins the room of an invitation link after asking; a link while the meet is off only says
// where to switch it on, and the link of the room already joined does nothing.
void openLink(RemoteMeet& meet, std::string_view url, const LinkAnswers& answers);
// The same for the program's meet, with the character's bubble and an alert.
void openLink(std::string_view url);

}  // namespace MeetMenu
}  // namespace kettlemoor
