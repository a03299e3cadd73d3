#pragma once

#include <filesystem>
#include <vector>

#include "Kettlemoor/Services/Draws/Fortune.hpp"

class QAction;

namespace kettlemoor::Fortune {

// The character menu's two fortune items: "오늘 운세 보기", then the redraw, which is disabled
// once the day's redraw is used. Their actions run show() at the moment they are chosen.
std::vector<QAction*> menuItems(double now, const Teller& teller);

// Writes the bubble with today's reading, first draw and redrawn, in the season's bubble colour
// when one is chosen, each in the light and the dark appearance: fortune-0-light.png,
// fortune-0-dark.png, fortune-1-light.png, fortune-1-dark.png. Reads no redraw state and writes no
// setting. Throws the first snapshot's failure; pictures written before it stay. Main thread, with
// the Qt application made and its loop not running.
void renderQA(const std::filesystem::path& folder);

}  // namespace kettlemoor::Fortune
