#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Metrics/Weather/WeatherCity.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Kettlemoor/UI/Weather/WeatherTheme.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class WeatherService;
class WeatherWindow;

// The weather window's card: its switch and, while the orb is out, the city, the orb's size, the
// stand's colour and four switches, with the forecast's credit. Every control writes straight into
// the window's settings or the forecast's city.
class WeatherCard {
public:
    struct Services {
        WeatherWindow& window;
        WeatherService& forecast;
        // Asks for a city by name; a city found becomes the forecast's city later.
        std::function<void()> askCity;
    };

    WeatherCard(CardKit& kit, Services services);

    viewkit::View body();
    // One clickable colour swatch of the stand.
    viewkit::View themeSwatch(WeatherTheme theme) const;

    // The city picker's items, each by its whole city: the current city first when it is not one
    // of the presets (a searched city, or a preset's name at other coordinates), then the presets.
    // Items are told apart by value, so a searched city that shares a preset's name stays its own
    // item and choosing it keeps it.
    static std::vector<std::pair<std::string, WeatherCity>> cityChoices(const WeatherCity& current);

private:
    viewkit::View rows();

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
