/*
 * Draws the weather orb and its settings page into PNG files without a network or a live window. A
 * Stage supplies the store, queue, sprites, settings page and snapshot function; run builds
 * services and windows from it, sets a preview or a fixed reading, and turns the pair into a View
 * through scene. The clock and scene view behind such a View are parked in a vector, which must
 * stay filled until the snapshot is taken. renderWeather fills the Stage with the program's own
 * store, queue and settings.
 */
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/App/Weather/WeatherFrame.hpp"
#include "Kettlemoor/App/Weather/WeatherRender.hpp"
#include "Kettlemoor/App/Weather/WeatherSceneState.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherCalendar.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "Kettlemoor/UI/Weather/WeatherSceneView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace WeatherRender {
namespace {

using namespace viewkit;

// Every load fails at once, as without a connection.
void offline(const WeatherRequest&, std::function<void(WeatherResponse)> reply) { reply(WeatherResponse{}); }

// The loader is offline, so a load is answered before it returns, with an empty response; the
// weather to picture is put in by run through setPreview or setCurrent.
std::unique_ptr<WeatherService> service(const Stage& stage) {
    return std::make_unique<WeatherService>(stage.store, offline, stage.queue);
}

// A window that is only drawn: it speaks to nobody and asks nothing.
std::unique_ptr<WeatherWindow> window(const Stage& stage, WeatherService& weather) {
    return std::make_unique<WeatherWindow>(WeatherWindow::Environment{
        .defaults = stage.store,
        .queue = stage.queue,
        .service = weather,
        .reduceMotion = [] { return false; },
        .say = [](const std::string&, SpeechAnchor) {},
        .pick = [](std::size_t) { return std::size_t(0); },
        .mainVisibleFrame = [] { return std::optional<desktop::Rect>(); },
        .askCityName = [] { return std::optional<std::string>(); },
        .cityNotFound = [](const std::string&) {},
        .searchCity = [](std::string, std::function<void(std::optional<WeatherCity>)>) { return platform::Cancellable(); },
    });
}

// Reads the window's size step to choose the sprite pixel size, so it has to be called again after
// setSizeStep; otherwise the sprites would stay at the pixel size of the former step.
void dress(const Stage& stage, WeatherWindow& w) {
    const double pixelSize = 2 * WeatherFrame::scale(w.sizeStep());
    w.setCache(stage.sprites(pixelSize));
}

// The clock a picture is drawn by: the real one, but at midday, or for a night picture at
// midnight, of the real day in the city's zone. A preview follows the city's hour as the live
// orb does, so a day picture made after dark would otherwise show the night.
class PictureClock final : public platform::Clock {
public:
    // The moment is worked out once here, so now() gives the same answer however long the drawing
    // takes.
    PictureClock(const platform::Clock& real, const WeatherCity& city, bool night)
        : real_(real), now_(onTheHour(real.now(), city, night ? 0 : 12)) {}

    double now() const override { return now_; }
    // Uptime still runs with the real clock; only the time of day is held.
    double uptime() const override { return real_.uptime(); }

private:
    // The start of that hour of the day of now in the city's zone; twice more for a day whose
    // clocks were put forward or back.
    static double onTheHour(double now, const WeatherCity& city, int hour) {
        // Works by correction: cut now to a full hour, ask the calendar which hour that is in the
        // city, and move by the difference. At 20:00 with 12 wanted it goes back 8 hours and the
        // next pass stops. On a day whose clocks jump from 2 to 3, a start at 1:00 adds 11 hours,
        // shows 13, and the second pass takes one hour off.
        const WeatherCalendar calendar(city.timeZone);
        double at = std::floor(now / 3600) * 3600;
        for (int tries = 0; tries < 3; ++tries) {
            const int shown = calendar.hour(at);
            if (shown == hour) break;
            at += (hour - shown) * 3600.0;
        }
        return at;
    }

    // Held by reference, so the queue's clock has to outlive the picture clock.
    const platform::Clock& real_;
    double now_;
};

// A scene drawn by a clock of its own, which outlives it.
struct DrawnScene {
    // Declared before the view on purpose: members are destroyed in reverse order, so the view
    // goes first and never outlives the clock it was given.
    std::unique_ptr<PictureClock> clock;
    std::unique_ptr<WeatherSceneView> view;
};

// The scene of the window and the service with a walker of its own, by day or by night.
View scene(const Stage& stage, std::vector<DrawnScene>& keep, const WeatherWindow& w, const WeatherService& weather,
           bool night) {
    auto clock = std::make_unique<PictureClock>(stage.queue.clock(), weather.city().get(), night);
    auto view = std::make_unique<WeatherSceneView>(stage.queue, *clock);
    // The objects live on the heap, so moving their pointers into keep, or keep growing later,
    // leaves their addresses as they were. The caller clears keep once the snapshot is done.
    keep.push_back({std::move(clock), std::move(view)});
    return keep.back().view->body(sceneState(w), weather);
}

// Adding 0.5 before the cut rounds to the nearest whole: 0.29 * 100 comes out just below 29 in
// floating point and would otherwise be written as 28.
std::string percent(int step) { return std::to_string(int(WeatherFrame::scale(step) * 100 + 0.5)); }

// A backdrop for the orb sheet: the word used in the file name and the two ends of its vertical
// gradient.
struct Sheet {
    const char* name;
    const char* top;
    const char* bottom;
};

// Pairs a theme with the temperature shown on it.
struct ThemeSample {
    WeatherTheme theme;
    std::int64_t temperature;
};

}  // namespace

// Writes the single orbs, the sheet of all orbs, the themes and finally the settings page. The
// order matters, since the window's step is kept in the store and the service first carries its
// preview from one part to the next.
void run(const Stage& stage, const std::filesystem::path& to) {
    using tessel::EnumCases;
    const auto light = DashboardSnapshot::aqua;
    const auto first = service(stage);
    std::vector<DrawnScene> scenes;

    for (const int step : {2, 6}) {
        const auto w = window(stage, *first);
        w->setSizeStep(step);
        dress(stage, *w);
        for (const WeatherKind kind : EnumCases<WeatherKind>::values) {
            for (const bool night : {false, true}) {
                // Night is given twice and both must agree: here to the service's preview, and
                // below to scene, which picks midday or midnight for the clock.
                first->setPreview(kind);
                first->setPreviewNight(night);
                stage.snapshot(scene(stage, scenes, *w, *first, night), light,
                               to / ("weather-" + percent(step) + "-" + std::string(rawValue(kind)) + "-" +
                                     (night ? "night" : "day") + ".png"));
                scenes.clear();
            }
        }
    }

    {
        // The step comes from the store, which the sizes left at 6.
        const auto w = window(stage, *first);
        dress(stage, *w);
        // One service holds one preview at a time, while the sheet shows all kinds together, so
        // each orb gets a service of its own. They are kept here until both sheets are written.
        std::vector<std::unique_ptr<WeatherService>> services;
        std::array<std::vector<View>, 2> rows;
        for (const bool night : {false, true})
            for (const WeatherKind kind : EnumCases<WeatherKind>::values) {
                services.push_back(service(stage));
                services.back()->setPreview(kind);
                services.back()->setPreviewNight(night);
                // Row 0 is the day and row 1 the night, each in the order of the enum's values.
                rows[night ? 1 : 0].push_back(scene(stage, scenes, *w, *services.back(), night));
            }
        // Light and dark name the gradient behind the orbs; both sheets are drawn in the same
        // light appearance.
        const Sheet sheets[] = {{"light", "#C9D6E6", "#9FB3CC"}, {"dark", "#2A3142", "#151922"}};
        for (const Sheet& sheet : sheets) {
            // The rows are passed without being moved, as the second sheet needs them again.
            const View orbs = VStack(12, Alignment::center,
                                     {HStack(12, Alignment::center, rows[0]), HStack(12, Alignment::center, rows[1])})
                                  .padding(20);
            const View gradient = Shape(0, Corners::circular)
                                      .fill(ShapeStyle::linearGradient({Color::hex(sheet.top), Color::hex(sheet.bottom)},
                                                                       UnitPoint::top, UnitPoint::bottom));
            stage.snapshot(orbs.background(gradient), light, to / ("weather-orb-sheet-" + std::string(sheet.name) + ".png"));
        }
        scenes.clear();
    }

    {
        // The first loop leaves a preview on this service; it is taken off so that the readings
        // set below are what the themes are pictured with.
        first->setPreview(std::nullopt);
        first->setPreviewNight(false);
        const auto w = window(stage, *first);
        w->setSizeStep(6);
        dress(stage, *w);
        // The temperatures cover one digit, two digits and a minus sign, so the pictures also show
        // how the label fits.
        const ThemeSample samples[] = {{WeatherTheme::cream, 18},
                                       {WeatherTheme::strawberry, 31},
                                       {WeatherTheme::mint, -2},
                                       {WeatherTheme::lavender, 9},
                                       {WeatherTheme::sky, 24}};
        for (const ThemeSample& sample : samples) {
            w->setTheme(sample.theme);
            first->setCurrent(WeatherNow{.city = "서울",
                                         .kind = WeatherKind::clear,
                                         .night = false,
                                         .temperature = sample.temperature,
                                         .wind = 1.0,
                                         .today = WeatherDay{.high = 20, .low = 10},
                                         .tomorrow = std::nullopt});
            stage.snapshot(scene(stage, scenes, *w, *first, false), light,
                           to / ("weather-theme-" + std::string(WeatherThemes::rawValue(sample.theme)) + ".png"));
            scenes.clear();
        }
        // The window still has the last sample's theme and reading, sky at 24; only the size
        // changes, and with it the sprites.
        w->setSizeStep(0);
        dress(stage, *w);
        stage.snapshot(scene(stage, scenes, *w, *first, false), light, to / "weather-theme-50.png");
        scenes.clear();
    }

    stage.snapshot(stage.settingsPage(), light, to / "weather-settings-light.png");
    stage.snapshot(stage.settingsPage(), DashboardSnapshot::darkAqua, to / "weather-settings-dark.png");
}

}  // namespace WeatherRender

void DashboardSnapshot::renderWeather(AppSettings& settings, const std::filesystem::path& to) {
    // Holds the settings pages until run has returned, since a page's body is drawn after the
    // lambda that made it has ended. The lambdas may capture locals by reference because run calls
    // them before it returns.
    std::vector<std::unique_ptr<DesktopSettingsView>> pages;
    WeatherRender::run(
        {
            .store = AppDefaults::store(),
            .queue = platform::MainQueue::shared(),
            .sprites =
                [&settings](double pixelSize) {
                    return std::make_shared<const DogSpriteCache>(SpriteLook(settings), pixelSize);
                },
            .settingsPage =
                [&pages] {
                    pages.push_back(std::make_unique<DesktopSettingsView>());
                    return pages.back()->body().frame(380, std::nullopt).padding();
                },
            .snapshot = DashboardSnapshot::snapshot,
        },
        to);
}

}  // namespace kettlemoor
