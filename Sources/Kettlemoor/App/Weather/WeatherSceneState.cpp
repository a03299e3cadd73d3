/*
 * Reads the window's getters into the struct handed to the scene, turning the stored size step
 * into a scale factor on the way, so the scene gets no step number.
 */
#include "Kettlemoor/App/Weather/WeatherSceneState.hpp"

#include "Kettlemoor/App/Weather/WeatherFrame.hpp"

namespace kettlemoor {

WeatherSceneWindow sceneState(const WeatherWindow& window) {
    return WeatherSceneWindow{
        .scale = WeatherFrame::scale(window.sizeStep()),
        .theme = window.theme(),
        .showTemp = window.showTemp(),
        .seasonal = window.seasonal(),
        .cache = window.cache(),
        .animating = window.animating(),
        .heartsAt = window.heartsAt(),
    };
}

}  // namespace kettlemoor
