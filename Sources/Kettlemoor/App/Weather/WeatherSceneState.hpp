#pragma once

#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/UI/Weather/WeatherSceneView.hpp"

namespace kettlemoor {

// What the weather scene reads of the window: its size step's scale, settings and state now.
WeatherSceneWindow sceneState(const WeatherWindow& window);

}  // namespace kettlemoor
