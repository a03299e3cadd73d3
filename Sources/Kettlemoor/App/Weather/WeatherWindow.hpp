#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"
#include "Kettlemoor/App/Weather/WeatherPanel.hpp"
#include "Kettlemoor/App/Weather/WeatherQuips.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherCity.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Weather/WeatherTheme.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

class QAction;

namespace kettlemoor {

class DogSpriteCache;
class WeatherService;

// The weather window's model: a small glass orb on the desktop in which the character lives in the
// chosen city's weather. It keeps the window's seven settings (each read once when made and
// stored the moment it is set, unclamped), the state the scene reads (the character's frames,
// whether to animate, the last click), the click quips, its own right-click items, the position
// reset and the city question. It does not make the desktop panel: the code that shows the window
// hands it one. Main thread only.
class WeatherWindow {
public:
    // What the window reads of the program and the desktop; shared() fills it with the real ones.
    struct Environment {
        std::shared_ptr<platform::SettingsStore> defaults;
        platform::MainQueue& queue;
        WeatherService& service;
        std::function<bool()> reduceMotion;
        // Says a line as the system, its bubble pointing at the anchor.
        std::function<void(const std::string& line, SpeechAnchor anchor)> say;
        // A uniformly random index below count (count > 0).
        std::function<std::size_t(std::size_t count)> pick;
        // The main screen's visible frame in global points; none without a screen.
        std::function<std::optional<desktop::Rect>()> mainVisibleFrame;
        // The city question: the text as typed, none when the user cancelled.
        std::function<std::optional<std::string>()> askCityName;
        // Tells the user that no city of that (typed) name was found.
        std::function<void(const std::string& typed)> cityNotFound;
        // Looks a city up by free text off the main thread; done runs on the main queue unless
        // the handle is dropped first.
        std::function<platform::Cancellable(std::string text, std::function<void(std::optional<WeatherCity>)> done)>
            searchCity;
    };

    static constexpr double heartsSeconds = 1.3;
    static constexpr double heartsKeep = 1.2;
    static constexpr double resetInset = 24;

    explicit WeatherWindow(Environment environment);
    ~WeatherWindow();
    WeatherWindow(const WeatherWindow&) = delete;
    WeatherWindow& operator=(const WeatherWindow&) = delete;

    // The program's weather window, made on first use.
    static WeatherWindow& shared();

    // The stored settings.
    bool on() const { return on_; }
    void setOn(bool on);
    int sizeStep() const { return sizeStep_; }
    void setSizeStep(int step);
    bool onTop() const { return onTop_; }
    void setOnTop(bool onTop);
    WeatherTheme theme() const { return theme_; }
    void setTheme(WeatherTheme theme);
    bool showTemp() const { return showTemp_; }
    void setShowTemp(bool show);
    bool chatter() const { return chatter_; }
    void setChatter(bool chatter);
    bool seasonal() const { return seasonal_; }
    void setSeasonal(bool seasonal);

    // What the scene reads, never stored.
    const std::shared_ptr<const DogSpriteCache>& cache() const { return cache_; }
    bool animating() const { return animating_; }
    // When the last click happened (wall seconds); cleared 1.3 s after the last click.
    std::optional<double> heartsAt() const { return heartsAt_; }

    // Announced before, and after, every change of a setting or of the state above.
    platform::Signal<> willChange;
    platform::Signal<> didChange;

    // Shows this cache, built for a look nobody named.
    void setCache(std::shared_ptr<const DogSpriteCache> cache);
    // Builds the cache of the look at that pixel size unless the one shown was built for both.
    void useLook(const SpriteLook& look, double pixelSize);

    // The seams of the code that shows the window.
    WeatherPanel* panel() const { return panel_; }
    void setPanel(WeatherPanel* panel) { panel_ = panel; }
    bool asleep() const { return asleep_; }
    void setAsleep(bool asleep) { asleep_ = asleep; }
    bool visible() const { return visible_; }
    // The panel was shown, hidden, covered or uncovered: notes whether it can be seen and
    // animates accordingly.
    void windowDidChangeOcclusionState();

    // One click on the orb: hearts, and now and then a line about the weather.
    void clicked();
    // The panel was dragged to a new place: stores its origin.
    void dragEnded();
    // The window's own right-click items; the shared menu adds the common ones after them.
    std::vector<QAction*> menuItems();
    // Puts the panel 24 points in from the right and bottom edges of the main screen's visible
    // area and stores that origin.
    void resetPosition();
    // That place for a panel of the width in a visible area.
    static desktop::Point cornerOrigin(const desktop::Rect& visible, double width);
    // Asks for a city by name and, when the search finds one, makes it the weather's city.
    void askForCity();
    static void askCity() { shared().askForCity(); }

    // The origin stored under "weatherX" and "weatherY", when both hold numbers.
    std::optional<desktop::Point> storedOrigin() const;

    // Clicks since the last line was chosen.
    int clickCount() const { return quips_.clickCount(); }

private:
    template <class T>
    void change(T& field, T value);
    void storeOrigin();
    void updateAnimating();
    void say();
    SpeechAnchor bubbleAnchor() const;
    std::vector<QAction*> cityItems();
    std::vector<QAction*> previewItems();
    std::vector<QAction*> themeItems();
    std::vector<QAction*> sizeItems();

    Environment env_;
    bool on_;
    int sizeStep_;
    bool onTop_;
    WeatherTheme theme_;
    bool showTemp_;
    bool chatter_;
    bool seasonal_;

    std::shared_ptr<const DogSpriteCache> cache_;
    bool animating_ = false;
    std::optional<double> heartsAt_;

    WeatherPanel* panel_ = nullptr;
    std::optional<std::pair<SpriteLook, double>> look_;
    bool asleep_ = false;
    bool visible_ = false;
    WeatherQuipCycle quips_;
    std::vector<platform::Cancellable> heartsClears_;
    std::vector<platform::Cancellable> searches_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kettlemoor
