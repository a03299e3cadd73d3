/*
 * Gives the text name of an invitation's game.
 */
#include "Kettlemoor/Social/Core/NetPlay.hpp"

namespace kettlemoor {

std::string_view rawValue(NetGame game) { return game == NetGame::play ? "play" : "starDuel"; }

}  // namespace kettlemoor
