/*
 * Maps each draw game to its raw text, localised name and emoji, and raw texts back to games.
 */
#include "Kettlemoor/Services/Draws/DrawGame.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawText(DrawGame game) {
    switch (game) {
        case DrawGame::roulette: return "roulette";
        case DrawGame::ladder: return "ladder";
        case DrawGame::lots: return "lots";
    }
    // Reached only by a value outside the enum, which is then written as roulette.
    return "roulette";
}

std::optional<DrawGame> drawGame(std::string_view raw) {
    // Searches by rawText(), so reading and writing share one spelling. A new game has to be in
    // allDrawGames to be found here; "Ladder" with a capital gives none.
    for (const DrawGame game : allDrawGames) {
        if (rawText(game) == raw) return game;
    }
    return std::nullopt;
}

std::string label(DrawGame game) {
    switch (game) {
        case DrawGame::roulette: return tessel::L("룰렛");
        case DrawGame::ladder: return tessel::L("사다리");
        case DrawGame::lots: return tessel::L("제비뽑기");
    }
    return {};
}

std::string_view mark(DrawGame game) {
    switch (game) {
        case DrawGame::roulette: return "🎡";
        case DrawGame::ladder: return "🪜";
        case DrawGame::lots: return "📜";
    }
    return {};
}

}  // namespace kettlemoor
