#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class DogSpriteCache;

// The weather pictures of the screenshot run: the orb in every weather by day and by night at
// the middle and the largest size, two sheets of all fourteen orbs, the five stand colours, the
// smallest size, and the desktop settings page, all without the network.
namespace WeatherRender {

struct Stage {
    // Where the windows keep their settings ("weatherSize" stays at 6 afterwards) and where the
    // render's weather service reads its city.
    std::shared_ptr<platform::SettingsStore> store;
    platform::MainQueue& queue;
    // The character's frames at a pixel size, for the settings' current look.
    std::function<std::shared_ptr<const DogSpriteCache>(double pixelSize)> sprites;
    // A newly made desktop settings page, as it is drawn.
    std::function<viewkit::View()> settingsPage;
    std::function<void(const viewkit::View&, std::string_view appearance, const std::filesystem::path&)> snapshot;
};

// Writes the 38 "weather-" pictures into the folder; throws the first snapshot error.
void run(const Stage& stage, const std::filesystem::path& to);

}  // namespace WeatherRender
}  // namespace kettlemoor
