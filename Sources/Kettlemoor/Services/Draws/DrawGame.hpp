#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The three games of the group draw, stored and sent by their raw texts.
enum class DrawGame { roulette, ladder, lots };

inline constexpr std::array<DrawGame, 3> allDrawGames{DrawGame::roulette, DrawGame::ladder, DrawGame::lots};

std::string_view rawText(DrawGame game);
// None for any text other than the three raw texts.
std::optional<DrawGame> drawGame(std::string_view raw);
// The game's Korean name, localised.
std::string label(DrawGame game);
// The emoji written before the game's name.
std::string_view mark(DrawGame game);

}  // namespace kettlemoor
