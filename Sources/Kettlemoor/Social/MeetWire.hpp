#pragma once

#include <string>
#include <string_view>

namespace kettlemoor::MeetWire {

// A meet line as it would be sent: each line without its invisible characters, trimmed and cut
// to 200 characters, empty lines dropped, the first three joined by line feeds, and the whole cut
// to 200 characters.
std::string chat(std::string_view text);

}  // namespace kettlemoor::MeetWire
