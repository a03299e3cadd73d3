#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor::SeasonQA {

// What the scenes draw over: the season center, the queue its board views use, the pet's coins
// (read, and given), the season the sample is made from and the moment its days count from (one
// reading of the clock, so that a midnight during the drawing cannot split the sample's days).
struct Stage {
    SeasonCenter& center;
    platform::MainQueue& queue;
    std::function<std::int64_t()> coins;
    std::function<void(std::int64_t)> receive;
    SeasonManifest season = SeasonManifest::bundled();
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// Draws the season screens into the folder over a sample season that runs from today for 20
// days: the board with a sheet chosen, a sheet part torn, a new and a repeated decoration
// revealed, the settings card and a bubble in the season colour, each in the light and then the
// dark appearance; then the fully opened board and a season that opens in 5 days, light only.
// Switches seasons on and gives the pet 64 coins. Throws the first failure; pictures written
// before it stay. A season whose board lacks three decorations and a coin cell draws nothing and
// throws.
void render(const std::filesystem::path& folder, const Stage& stage);
// Over the program's season center and pet.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::SeasonQA
