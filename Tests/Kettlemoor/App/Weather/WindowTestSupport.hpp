/*
 * Puts a real WeatherWindow into surroundings the tests control: a clock moved by hand, settings
 * in memory and a panel that is just a rectangle and two flags. The harness's fields feed the
 * callbacks given to the window or record what it does through them. Tests replace the store
 * before make(), while the other inputs may change later, since the callbacks read them when
 * called.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Weather/WeatherPanel.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace weathertest {

// A panel that is wherever the test puts it.
struct FakePanel : kettlemoor::WeatherPanel {
    // The size matches the box of step 2, the default.
    desktop::Rect at{100, 200, 160, 186};
    bool onScreen = true;
    bool seen = true;

    desktop::Rect frame() const override { return at; }
    void setOrigin(desktop::Point origin) override {
        at.x = origin.x;
        at.y = origin.y;
    }
    bool isOnScreen() const override { return onScreen; }
    bool isSeen() const override { return seen; }
};

// 2025-06-15 12:00 in Seoul, the default city.
inline constexpr double seoulNoon = 1749956400;

// A weather window over a memory store, a manual queue and a service that never loads, with
// every outside effect recorded.
struct WindowHarness {
    // Declared before the service and the window that use it, so it is destroyed after them.
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // The service has a store of its own, so choosing a city adds no keys to the window's store,
    // which tests count.
    kettlemoor::WeatherService service{std::make_shared<platform::MemorySettingsStore>(),
                                       [](const kettlemoor::WeatherRequest&, auto reply) { reply({}); }, queue};
    bool reduceMotion = false;
    std::vector<std::string> said;
    kettlemoor::SpeechAnchor anchor;
    std::size_t pickIndex = 0;
    std::optional<desktop::Rect> visibleFrame;
    std::optional<std::string> typed;
    std::vector<std::string> searched;
    std::optional<kettlemoor::WeatherCity> found;  // what every search answers
    double searchSeconds = 0.5;
    std::vector<std::string> notFound;
    std::unique_ptr<kettlemoor::WeatherWindow> window;

    WindowHarness() { queue.clock().setNow(seoulNoon); }

    kettlemoor::WeatherWindow& make() {
        // The callbacks hold this harness's address, so it has to stay in place while the window
        // lives. Calling make() again destroys the previous window, and references to that one are
        // no longer valid.
        window = std::make_unique<kettlemoor::WeatherWindow>(kettlemoor::WeatherWindow::Environment{
            .defaults = store,
            .queue = queue,
            .service = service,
            .reduceMotion = [this] { return reduceMotion; },
            .say =
                [this](const std::string& line, kettlemoor::SpeechAnchor a) {
                    said.push_back(line);
                    anchor = std::move(a);
                },
            .pick = [this](std::size_t count) { return pickIndex % count; },
            .mainVisibleFrame = [this] { return visibleFrame; },
            .askCityName = [this] { return typed; },
            .cityNotFound = [this](const std::string& text) { notFound.push_back(text); },
            .searchCity =
                [this](std::string text, std::function<void(std::optional<kettlemoor::WeatherCity>)> done) {
                    searched.push_back(text);
                    // The answer is copied when the search starts, so changing found afterwards
                    // affects later searches only.
                    return queue.after(searchSeconds, [answer = found, done = std::move(done)] { done(answer); });
                },
        });
        return *window;
    }
};

}  // namespace weathertest
